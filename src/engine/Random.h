#pragma once
// The engine-wide generator: xorshift128 (Marsaglia) over four 32-bit words, seeded as
// s0 = seed, s[i+1] = s[i] * 1812433253 + 1, so a seed gives the same sequence on every machine.
// Until InitState is called the generator is in the state of InitState(0).
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(int seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float value();
    // The next raw 32-bit output.
    static uint32_t NextUInt();
};

// An independent generator for code that makes its own: Knuth's subtractive method with 55 lagged values,
// seeded from one int, giving the C# runtime's seeded System.Random sequence. Made without a seed it takes
// one from the engine-wide generator, so a seeded run draws the same numbers again.
class SystemRandom {
public:
    explicit SystemRandom(int seed);
    // Seeded from the engine-wide generator.
    SystemRandom();

    // [0, 2147483647)
    int Next();
    // [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Next(int minInclusive, int maxExclusive);
    // [0, 1)
    double NextDouble();

private:
    int InternalSample();
    double Sample();
    double SampleForLargeRange();

    int seeds_[56];
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace engine
