/*
 * Turns elapsed time within a duration into eased progress, nominally from 0 at the start to 1 at
 * the end. EaseManager::Evaluate settles the ends first, then a switch picks the curve; the
 * bounce, elastic and flash curves lean on the helpers above it. Those formulas count on the early
 * returns having left a time strictly between 0 and a positive duration. No state is kept between
 * calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of the same steepness, each centred by shifting t and lifted so that it joins its
// neighbours. After the first test t holds the fraction t / d. At half time, t - 1.5 / 2.75 is
// about -0.045, which gives 0.0156 + 0.75 = 0.7656.
float OutBounce(float t, float d) {
    if ((t /= d) < (1 / 2.75f)) return 7.5625f * t * t;
    if (t < (2 / 2.75f)) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < (2.5f / 2.75f)) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// OutBounce run backwards and upside down, so half time gives 1 - 0.7656 = 0.2344.
float InBounce(float t, float d) {
    return 1 - OutBounce(d - t, d);
}

float InOutBounce(float t, float d) {
    if (t < d * 0.5f) return InBounce(t * 2, d) * 0.5f;
    return OutBounce(t * 2 - d, d) * 0.5f + 0.5f;
}

// Phase shift that makes amplitude * sin(shift * 2 pi / period) equal 1, so the swing meets the
// curve's resting end. An amplitude below 1 has no such angle, so it is raised to 1 in the
// caller's variable too. An amplitude of 2 gives period / 12.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

// Cuts the duration into n equal steps, rising on odd ones and falling on even ones. With 4
// flashes at t / d = 0.3, steps is 1.2, so step 2 is 0.2 along and returns 0.8.
float Flash(float t, float d, float flashes) {
    int n = static_cast<int>(std::lround(flashes));
    if (n < 1) n = 1;
    float steps = t / d * static_cast<float>(n);
    int step = static_cast<int>(std::ceil(steps));
    if (step < 1) step = 1;
    if (step > n) step = n;
    float local = steps - static_cast<float>(step - 1);
    return (step % 2 != 0) ? local : 1 - local;
}

}  // namespace

float EaseManager::Evaluate(Ease ease, float t, float d, float s, float period) {
    // Comes before anything else because the curves divide by d; a tween without length counts as
    // finished.
    if (d <= 0) return 1.0f;
    if (t <= 0) return 0.0f;
    if (t >= d) {
        // An even count ends on a falling step, so it finishes at 0. A count below 1 is taken as
        // 1, as in Flash().
        if (ease == Ease::Flash) {
            int n = static_cast<int>(std::lround(s));
            return (n < 1 || n % 2 != 0) ? 1.0f : 0.0f;
        }
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t / d;
        case Ease::InSine:
            return -std::cos(t / d * kHalfPi) + 1;
        case Ease::OutSine:
            return std::sin(t / d * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t / d) - 1);
        case Ease::InQuad:
            t /= d;
            return t * t;
        case Ease::Unset:
        case Ease::INTERNAL_Custom:
        case Ease::OutQuad:
            t /= d;
            return -t * (t - 2);
        case Ease::InOutQuad:
            // The in-out curves rescale t to 0..2 and switch halves at 1, where both give 0.5.
            // Here t / d = 0.75 becomes 1.5, then 0.5, and returns 0.875.
            if ((t /= d * 0.5f) < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic:
            t /= d;
            return t * t * t;
        case Ease::OutCubic:
            t = t / d - 1;
            return t * t * t + 1;
        case Ease::InOutCubic:
            if ((t /= d * 0.5f) < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart:
            t /= d;
            return t * t * t * t;
        case Ease::OutQuart:
            t = t / d - 1;
            // An even power drops the sign of the negative t, hence the negation that OutCubic
            // does without.
            return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            if ((t /= d * 0.5f) < 1) return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint:
            t /= d;
            return t * t * t * t * t;
        case Ease::OutQuint:
            t = t / d - 1;
            return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            if ((t /= d * 0.5f) < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case Ease::InExpo:
            // Never reaches 0 by itself (about 0.001 near the start); the early return for t <= 0
            // supplies the exact value.
            return std::pow(2.0f, 10 * (t / d - 1));
        case Ease::OutExpo:
            return -std::pow(2.0f, -10 * t / d) + 1;
        case Ease::InOutExpo:
            if ((t /= d * 0.5f) < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            t -= 1;
            return 0.5f * (-std::pow(2.0f, -10 * t) + 2);
        case Ease::InCirc:
            t /= d;
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc:
            t = t / d - 1;
            return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            if ((t /= d * 0.5f) < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic: {
            t /= d;
            if (period == 0) period = d * 0.3f;
            // Must run before s is used below, as it may raise s. The period is in the units of d,
            // which is why the sine takes t * d.
            float shift = ElasticShift(s, period);
            t -= 1;
            return -(s * std::pow(2.0f, 10 * t) * std::sin((t * d - shift) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            t /= d;
            if (period == 0) period = d * 0.3f;
            float shift = ElasticShift(s, period);
            return s * std::pow(2.0f, -10 * t) * std::sin((t * d - shift) * kTwoPi / period) + 1;
        }
        case Ease::InOutElastic: {
            if ((t /= d * 0.5f) == 2) return 1;
            if (period == 0) period = d * (0.3f * 1.5f);
            float shift = ElasticShift(s, period);
            if (t < 1) {
                t -= 1;
                return -0.5f * (s * std::pow(2.0f, 10 * t) * std::sin((t * d - shift) * kTwoPi / period));
            }
            t -= 1;
            return s * std::pow(2.0f, -10 * t) * std::sin((t * d - shift) * kTwoPi / period) * 0.5f + 1;
        }
        case Ease::InBack:
            t /= d;
            // Goes below 0 early on when s is positive: s = 2 at half time gives 0.25 * (1.5 - 2)
            // = -0.125.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack:
            t = t / d - 1;
            return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack:
            // Scaled before the split so that both halves use the same overshoot.
            s *= 1.525f;
            if ((t /= d * 0.5f) < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        case Ease::InBounce:
            return InBounce(t, d);
        case Ease::OutBounce:
            return OutBounce(t, d);
        case Ease::InOutBounce:
            return InOutBounce(t, d);
        case Ease::Flash:
            return Flash(t, d, s);
    }
    // Reached by an ease value with no case above, which then runs linearly.
    return t / d;
}

}  // namespace engine
