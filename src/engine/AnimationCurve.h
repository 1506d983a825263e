#pragma once
// A curve of keyframes evaluated by time: cubic Hermite segments through the keys (each key's
// out-tangent and the next key's in-tangent), or straight lines between keys. Outside the keys
// the curve holds its first or last value.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

enum class CurveInterpolation { Hermite, Linear };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys,
                            CurveInterpolation mode = CurveInterpolation::Hermite);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A straight line: both tangents equal the slope.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    // Inserts in time order; returns the key's index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }

    CurveInterpolation interpolation() const { return mode_; }
    void SetInterpolation(CurveInterpolation mode) { mode_ = mode; }

private:
    std::vector<Keyframe> keys_;
    CurveInterpolation mode_ = CurveInterpolation::Hermite;
};

}  // namespace engine
