#pragma once
// Easing functions of the tweening library. Every ease maps time 0 to 0 and time == duration
// to exactly 1 (Flash with an even number of flashes ends at 0).
#include <functional>

namespace engine {

enum class Ease {
    Unset,  // the library default (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Blinks between 0 and 1: overshootOrAmplitude is the number of flashes (rounded, at least 1).
    Flash,
    INTERNAL_Custom,  // set by SetEase with a curve or a function
};

// (time, duration, overshootOrAmplitude, period) -> eased fraction.
using EaseFunction =
    std::function<float(float time, float duration, float overshootOrAmplitude, float period)>;

struct EaseManager {
    static constexpr float DefaultOvershoot = 1.70158f;
    static constexpr float DefaultPeriod = 0.0f;
    static constexpr Ease DefaultEase = Ease::OutQuad;

    // time is clamped to [0, duration]; a duration <= 0 gives 1.
    static float Evaluate(Ease ease, float time, float duration,
                          float overshootOrAmplitude = DefaultOvershoot, float period = DefaultPeriod);
    // Normalised form: t in [0, 1].
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, 1.0f); }
};

}  // namespace engine
