#pragma once
// Sounds made up for a desktop run without recorded audio, from the recipe of the clip's table row
// (SoundRecipe.h): music becomes a soft arpeggio loop, effects short tones, note runs, sweeps and noise
// bursts. Mono samples in -1..1.
#include <memory>
#include <string>
#include <vector>

#include "engine/SoundRecipe.h"

namespace engine {

struct SynthSound {
    int rate = 22050;
    std::vector<float> samples;  // one pattern; music repeats it
    bool repeats = false;        // the pattern repeats to the clip's length
};

class Synth {
public:
    static constexpr int kRate = 22050;
    // The sound of a recipe for a clip of that length in seconds. Effects are at most a few seconds long
    // (silence after); music is a pattern of whole bars. The default recipe picks its key or note by the
    // clip's name.
    static std::shared_ptr<const SynthSound> Make(const std::string& clipName, float length,
                                                  const SoundRecipe& recipe = {});
    static bool IsMusic(float length, const SoundRecipe& recipe);
};

}  // namespace engine
