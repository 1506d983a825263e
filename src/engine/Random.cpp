/*
 * Two independent sources of random numbers. The static functions all draw from one xorshift state
 * behind a mutex, so every draw, from whichever thread, shifts what later callers get.
 * SystemRandom keeps its own lag table and takes no lock; made without a seed, it uses up one
 * shared draw. Its public methods all reduce to InternalSample, so the order and kind of calls fix
 * the sequence.
 */
#include "engine/Random.h"

#include <climits>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

struct XorShift128 {
    uint32_t s[4];

    void Seed(int seed) {
        s[0] = static_cast<uint32_t>(seed);
        // The +1 keeps the state from being all zero, which Next could never leave: seed 0 gives
        // 0, 1, 1812433254 and so on.
        for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * 1812433253u + 1u;
    }

    uint32_t Next() {
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
};

std::mutex g_mutex;
XorShift128 g_gen = [] {
    XorShift128 g{};
    g.Seed(0);
    return g;
}();

constexpr int kMBig = INT_MAX;
constexpr int kMSeed = 161803398;

// Two's-complement wrapping, as the method's int arithmetic expects.
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

void Random::InitState(int seed) {
    std::lock_guard lock(g_mutex);
    g_gen.Seed(seed);
}

uint32_t Random::NextUInt() {
    std::lock_guard lock(g_mutex);
    return g_gen.Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since INT_MIN to INT_MAX spans 4294967295, too much for an int.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps reach both 0 and 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must not step past the upper end.
    if (minInclusive <= maxInclusive)
        return r < minInclusive ? minInclusive : (r > maxInclusive ? maxInclusive : r);
    return r;
}

SystemRandom::SystemRandom() : SystemRandom(static_cast<int>(Random::NextUInt() & INT_MAX)) {}

SystemRandom::SystemRandom(int seed) {
    // INT_MIN has no positive counterpart in int. A seed and its negative give the same sequence.
    int subtraction = (seed == INT_MIN) ? INT_MAX : std::abs(seed);
    int mj = WrapSub(kMSeed, subtraction);
    seeds_[0] = 0;
    seeds_[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1, 2, 3 fills slots 21, 42, 8 and each of 1 to 54
        // once. Slot 0 stays unused.
        int ii = (21 * i) % 55;
        seeds_[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk += kMBig;
        mj = seeds_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seeds_[i] = WrapSub(seeds_[i], seeds_[1 + (i + 30) % 55]);
            if (seeds_[i] < 0) seeds_[i] += kMBig;
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int SystemRandom::InternalSample() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int r = WrapSub(seeds_[inext_], seeds_[inextp_]);
    // Keeps results in [0, INT_MAX), so Sample stays below 1.
    if (r == kMBig) --r;
    if (r < 0) r += kMBig;
    seeds_[inext_] = r;
    return r;
}

double SystemRandom::Sample() {
    return InternalSample() * (1.0 / kMBig);
}

double SystemRandom::SampleForLargeRange() {
    int result = InternalSample();
    // The second draw only picks the sign, so a wide range consumes two draws.
    if (InternalSample() % 2 == 0) result = -result;
    double d = result;
    d += (INT_MAX - 1);
    // The shifted value is at most 4294967292 and the divisor 4294967293, so the result stays
    // below 1.
    d /= 2.0 * static_cast<uint32_t>(INT_MAX) - 1;
    return d;
}

int SystemRandom::Next() {
    return InternalSample();
}

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    return static_cast<int>(Sample() * maxExclusive);
}

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    int64_t range = static_cast<int64_t>(maxExclusive) - minInclusive;
    if (range <= INT_MAX) return static_cast<int>(Sample() * static_cast<double>(range)) + minInclusive;
    // Added in 64 bits, as the offset alone can exceed INT_MAX.
    return static_cast<int>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) +
                            minInclusive);
}

double SystemRandom::NextDouble() {
    return Sample();
}

}  // namespace engine
