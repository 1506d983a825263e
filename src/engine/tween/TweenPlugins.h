/*
 * Turns a tween's position in time into a value and hands it to a setter, with one plugin class
 * per kind of motion. Startup reads the start value through the getter, or MakeFrom swaps the two
 * ends; after that Apply eases the position and writes the result. ValuePlugin leaves arithmetic
 * to TweenMath, which is specialised for types that round or combine in their own way. EulerPlugin
 * changes how the end is worked out, while ArrayPlugin and PathPlugin follow offsets or a path.
 */
#pragma once
// Internals of the tweening library: how each kind of tween reads and writes its value.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::detail {

// The arithmetic ValuePlugin needs from a type. This general form serves types with +, - and a
// product with float, and its Snap changes nothing. The fraction e is not clamped, so an ease that
// overshoots carries the value past the end.
template <class T>
struct TweenMath {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Lerp(const T& start, const T&, const T& change, float e) { return start + change * e; }
    static T Times(const T& change, int n) { return change * static_cast<float>(n); }
    static T Snap(const T& v) { return v; }
    static constexpr bool kIncremental = true;
};

template <>
struct TweenMath<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Lerp(float start, float, float change, float e) { return start + change * e; }
    static float Times(float change, int n) { return change * static_cast<float>(n); }
    static float Snap(float v) { return Mathf::Round(v); }
    static constexpr bool kIncremental = true;
};

template <>
struct TweenMath<int> {
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    // Works in double, since float stops holding whole numbers exactly above 2^24, then rounds.
    // Ties go to the even number in the default rounding mode: from 0 with a change of 5, e = 0.5
    // gives 2.5 and so 2.
    static int Lerp(int start, int, int change, float e) {
        return static_cast<int>(std::nearbyint(static_cast<double>(start) + static_cast<double>(change) * e));
    }
    static int Times(int change, int n) { return change * n; }
    static int Snap(int v) { return v; }
    static constexpr bool kIncremental = true;
};

template <>
struct TweenMath<Vector2> {
    static Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
    static Vector2 Sub(const Vector2& a, const Vector2& b) { return a - b; }
    static Vector2 Lerp(const Vector2& s, const Vector2&, const Vector2& c, float e) { return s + c * e; }
    static Vector2 Times(const Vector2& c, int n) { return c * static_cast<float>(n); }
    static Vector2 Snap(const Vector2& v) { return {Mathf::Round(v.x), Mathf::Round(v.y)}; }
    static constexpr bool kIncremental = true;
};

template <>
struct TweenMath<Vector3> {
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
    static Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
    static Vector3 Lerp(const Vector3& s, const Vector3&, const Vector3& c, float e) { return s + c * e; }
    static Vector3 Times(const Vector3& c, int n) { return c * static_cast<float>(n); }
    static Vector3 Snap(const Vector3& v) {
        return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)};
    }
    static constexpr bool kIncremental = true;
};

// Lerp slerps between the two ends and ignores the change, so Sub and Times merely satisfy the
// interface. kIncremental = false keeps ValuePlugin from adding loop offsets.
template <>
struct TweenMath<Quaternion> {
    // Relative rotations compose.
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    static Quaternion Sub(const Quaternion& a, const Quaternion&) { return a; }
    static Quaternion Lerp(const Quaternion& s, const Quaternion& end, const Quaternion&, float e) {
        return Quaternion::SlerpUnclamped(s, end, e);
    }
    static Quaternion Times(const Quaternion&, int) { return Quaternion::identity(); }
    static Quaternion Snap(const Quaternion& v) { return v; }
    static constexpr bool kIncremental = false;
};

template <class T>
class ValuePlugin : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), final_(end) {}

    // Without a getter the start stays at T{}. A relative end is an amount on top of the start: 2
    // and 3 give 5. The sum replaces end_, so a second relative call would add the start again.
    void Startup(bool relative) override {
        if (getter_) start_ = getter_();
        if (relative) end_ = TweenMath<T>::Add(start_, end_);
        SetChange();
    }
    // The current value becomes the end and the given one the start. With a current value of 10
    // and an end of 3 the tween runs from 3 to 10, or from 13 to 10 when relative. The start is
    // written at once, before the first Apply. Without a getter nothing changes and the result is
    // false.
    bool MakeFrom(bool relative) override {
        if (!getter_) return false;
        T current = getter_();
        start_ = relative ? TweenMath<T>::Add(current, end_) : end_;
        end_ = current;
        SetChange();
        Set(start_);
        return true;
    }
    void Apply(float position, float duration, const EaseSettings& ease, int loopOffset) override {
        float e = ease.Evaluate(position, duration);
        T v;
        // At exactly 0 and 1 the stored ends are used, so start + change * e leaves no rounding
        // error there.
        if (e == 1.0f)
            v = final_;
        else if (e == 0.0f)
            v = start_;
        else
            v = TweenMath<T>::Lerp(start_, final_, change_, e);
        // Shifts the value by whole changes: start 0, change 5, loopOffset 2 and e = 0.5 give 2.5
        // + 10 = 12.5.
        if (loopOffset != 0 && TweenMath<T>::kIncremental)
            v = TweenMath<T>::Add(v, TweenMath<T>::Times(change_, loopOffset));
        Set(v);
    }

protected:
    // Has to run after start_ or end_ changes, since Apply reads change_ and final_ but not end_.
    virtual void SetChange() {
        change_ = TweenMath<T>::Sub(end_, start_);
        final_ = end_;
    }
    void Set(T v) {
        // Rounds last, after easing and loop offset, so the stored ends keep their fractions.
        if (snapping_) v = TweenMath<T>::Snap(v);
        if (setter_) setter_(v);
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    T change_{};
    T final_;  // the value applied at the end
};

// Euler angles; in Fast mode each axis turns the shorter way.
class EulerPlugin : public ValuePlugin<Vector3> {
public:
    EulerPlugin(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                RotateMode mode)
        : ValuePlugin<Vector3>(std::move(getter), std::move(setter), end), mode_(mode) {}

protected:
    // From 350 to 10 the plain change is -340; Fast makes it 20 and final_ 370. Because final_ is
    // start_ + change_, the last Apply agrees with the steps before it instead of jumping to 10.
    // Other modes keep the full difference.
    void SetChange() override {
        change_ = end_ - start_;
        if (mode_ == RotateMode::Fast)
            for (int i = 0; i < 3; ++i) change_[i] = Mathf::DeltaAngle(0.0f, change_[i]);
        final_ = start_ + change_;
    }

private:
    RotateMode mode_;
};

// Moves through offsets from the start value, one segment after the other, each with its own
// duration and the tween's ease (shakes and punches).
class ArrayPlugin : public TweenPlugin {
public:
    ArrayPlugin(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                std::vector<Vector3> offsets, std::vector<float> durations)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          offsets_(std::move(offsets)),
          durations_(std::move(durations)) {}
    // The flag is ignored because the offsets are measured from the start value anyway.
    void Startup(bool) override {
        if (getter_) start_ = getter_();
    }
    void Apply(float position, float duration, const EaseSettings& ease, int loopOffset) override;

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    std::vector<Vector3> offsets_;
    std::vector<float> durations_;
    Vector3 start_;
};

// The constructor just stores its arguments. path_ begins as an empty default, because its
// waypoints include the start point and the getter has not been called yet.
class PathPlugin : public TweenPlugin {
public:
    PathPlugin(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               std::vector<Vector3> points, PathType type, int resolution)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          points_(std::move(points)),
          type_(type),
          resolution_(resolution) {}
    void Startup(bool relative) override;
    void Apply(float position, float duration, const EaseSettings& ease, int loopOffset) override;

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    std::vector<Vector3> points_;
    PathType type_;
    int resolution_;
    TweenPath path_;
};

std::shared_ptr<Tweener> MakeEulerTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                        const Vector3& endEuler, float duration, RotateMode mode);
std::shared_ptr<Tweener> MakePathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                       std::vector<Vector3> points, float duration, PathType type,
                                       int resolution);

}  // namespace engine::detail
