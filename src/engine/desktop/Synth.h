#pragma once
// Sounds made up from a clip's name, for a desktop run without recorded audio: music becomes a soft
// arpeggio loop, effects short tones, sweeps and noise bursts chosen by what the name says (a tap, a pull,
// a flight, a hit, a success, a failure, a number). Mono samples in -1..1.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SynthSound {
    int rate = 22050;
    std::vector<float> samples;  // one pattern; music repeats it
    bool repeats = false;        // the pattern repeats to the clip's length
};

class Synth {
public:
    static constexpr int kRate = 22050;
    // The sound for a clip of that name and length in seconds. Effects are at most a few seconds long
    // (silence after); music is a pattern of whole bars.
    static std::shared_ptr<const SynthSound> Make(const std::string& clipName, float length);
    static bool IsMusic(const std::string& clipName, float length);
};

}  // namespace engine
