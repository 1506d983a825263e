/*
 * Small value types with public fields, passed by const reference and returned by value; no static
 * mutable state is declared, so results depend only on the arguments. The scalar helpers in Mathf
 * sit at the bottom: vector and colour interpolation goes through its clamps, and Vector3 in turn
 * carries Ray, Bounds and Plane. Equality differs by type: vectors, Color and Quaternion compare
 * with a tolerance, while Color32, Rect and Matrix4x4 compare exactly. Short operations are inline
 * here; the longer ones are only declared. Angles in the public interface are in degrees, apart
 * from the thin trigonometric wrappers, which take and return radians.
 */
#pragma once
// Engine maths: vectors, colours, quaternions, matrices and geometric helpers.
// Left-handed, y up, z forward. Euler order: q = yaw(y) * pitch(x) * roll(z).
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive subnormal float, not the rounding step near 1, so 1 + Epsilon is still 1.
    // It suits tests around zero, not as a general tolerance; Approximately scales its own.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Half to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
    static float Round(float f) {
        // Floor rather than truncation keeps diff in [0, 1) for negative input too. Only an exact
        // half reaches the parity test: 3.5 gives fl 3, which is odd, so 4; -1.5 gives fl -2,
        // which is even, so -2.
        float fl = std::floor(f);
        float diff = f - fl;
        if (diff > 0.5f) return fl + 1.0f;
        if (diff < 0.5f) return fl;
        return std::fmod(fl, 2.0f) == 0.0f ? fl : fl + 1.0f;
    }
    // Inherits half-to-even from Round, so 2.5 becomes 2 and 3.5 becomes 4. The rounded value must
    // fit in an int, because an out-of-range float conversion is undefined; the same holds for the
    // floor and ceil versions.
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // 1 for zero, as game code expects.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // The lower bound is tested first, so it wins for a low v even if min > max. A NaN fails both
    // comparisons and comes back unchanged.
    static float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // Because t is clamped, the result cannot run past either end; use LerpUnclamped to
    // extrapolate. At t = 1 the sum a + (b - a) can differ from b by rounding, so don't test for
    // arrival with ==.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // The a != b test avoids dividing by zero; an empty range yields 0. A reversed range works, as
    // both differences change sign: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float Repeat(float t, float length) {
        // Floor makes negative input wrap upwards, where fmod would keep its sign: t = -30 with
        // length 360 gives -30 + 360 = 330. The clamp absorbs rounding that would land just
        // outside the range, so a result equal to length is possible.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        // Wrapping over twice the length gives one rise and one fall per period. With length 3, t
        // = 4 stays 4 and gives 3 - |4 - 3| = 2, already on the way back down.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // Wrapping first means the inputs may be any number of turns apart, and the subtraction
        // then picks the shorter way. From 350 to 10, -340 wraps to 20; from 10 to 350, 340
        // becomes -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        // The result is not wrapped back into one turn: from 350 to 10 at t = 0.5 it is 360.
        // Adding to a, rather than wrapping, keeps the output continuous as t changes.
        return a + delta * Clamp01(t);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning target itself when it is within reach prevents overshoot and gives an exact
        // final value that callers can compare against. A negative maxDelta never passes this test
        // and so moves current away from target.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        // Within reach the caller's own target comes back, otherwise the step is taken on the
        // unwrapped scale. From 350 towards 10, a step of 5 gives 355, while a step of 30 gives 10
        // rather than 370, so the value may jump by a full turn on arrival.
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t^2 - 2t^3 has zero slope at both ends, so motion eases in and out. At t =
        // 0.25 it is 0.1875 - 0.03125 = 0.15625. Without the clamp above, it would turn back
        // beyond the ends.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static bool Approximately(float a, float b) {
        // The tolerance is a millionth of the larger magnitude, about 0.001 for values near 1000.
        // The tiny floor lets 0 equal 0 under the strict comparison. Against 0 the relative part
        // is always smaller than the other value, so only values next to zero count as equal: 1e-7
        // does not match 0.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // A power of two has a single bit set, and value - 1 flips that bit and all below it, so the
    // AND is zero: 8 & 7 is 0, but 6 & 5 is 4. The sign test excludes 0, which would otherwise
    // pass.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // 0 for 0; the smallest power of two >= value otherwise.
    static int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        // Subtracting 1 first makes exact powers map to themselves. The shifts then copy the
        // highest set bit into every lower position, and adding 1 carries into the next power: 5
        // becomes 4, then 7, then 8, while 8 becomes 7, then 8. Unsigned arithmetic keeps the
        // shifts free of sign bits.
        uint32_t v = static_cast<uint32_t>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
};

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index");
    }
    // Casting away const reuses the range check of the mutable overload. Nothing is written
    // through the reference, and returning by value keeps callers from changing a const vector.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors no longer than 1e-5 become zero instead of being divided by a tiny or zero
        // length. The result therefore has length about 1 or exactly 0, and callers needing a
        // direction must handle the zero case.
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        Vector2 d(target.x - current.x, target.y - current.y);
        float sq = d.sqrMagnitude();
        // The zero test prevents a 0/0 further down when both points coincide. The sign test is
        // needed because squaring would hide a negative step, which is meant to fall through and
        // move away from target. From (0, 0) to (3, 4) with step 2, 25 exceeds 4, so the result is
        // (1.2, 1.6).
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sq);
        return {current.x + d.x / dist * maxDistanceDelta, current.y + d.y / dist * maxDistanceDelta};
    }
    // Unsigned, degrees in [0, 180].
    static float Angle(const Vector2& from, const Vector2& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        // A zero or nearly zero vector has no direction, so the angle is reported as 0 rather than
        // dividing by almost nothing.
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly beyond 1, where acos returns
        // NaN; the clamp keeps it in the domain.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    Vector2& operator+=(const Vector2& o) {
        x += o.x, y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
inline Vector2 operator*(const Vector2& a, float s) {
    return {a.x * s, a.y * s};
}
inline Vector2 operator*(float s, const Vector2& a) {
    return {a.x * s, a.y * s};
}
inline Vector2 operator/(const Vector2& a, float s) {
    return {a.x / s, a.y / s};
}
inline bool operator==(const Vector2& a, const Vector2& b) {
    // Equal means closer than 1e-5 in distance, since the threshold is squared. This is not
    // transitive, so it suits neither hashing nor sorted keys, and a vector holding NaN is unequal
    // even to itself.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

struct Quaternion;

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    // With z defaulting to 0, two coordinates are enough. Conversion from Vector2 is explicit, so
    // a 2D value never turns into a 3D one unnoticed.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 FromVector2(const Vector2& v) { return {v.x, v.y, 0.0f}; }
    constexpr Vector2 ToVector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index");
    }
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& s) { x *= s.x, y *= s.y, z *= s.z; }
    // "(x, y, z)" with two decimals.
    std::string ToString() const;

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order sets the sign: Cross(right, up) is forward, Cross(up, right) is back.
    // Likewise Cross(forward, right) is up, which makes a turn from forward to right positive in
    // SignedAngle about the up axis.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    // Shares its name with the member that normalises in place; this one leaves v alone and
    // returns the result. Scale has the same pair, so a bare v.Scale(s) changes v while
    // Vector3::Scale(a, b) does not.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works on each axis separately, so the result may equal neither input: (1, 5, 0) and (2, 3,
    // 4) give (1, 3, 0). Bounds relies on this to grow its corners.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned, degrees in [0, 180].
    static float Angle(const Vector3& from, const Vector3& to);
    // Degrees in [-180, 180], signed by Dot(axis, Cross(from, to)).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Rotates direction and interpolates length (t clamped to [0, 1]).
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

    Vector3& operator+=(const Vector3& o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s, y *= s, z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s, y /= s, z /= s;
        return *this;
    }
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(const Vector3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vector3 operator*(float s, const Vector3& a) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vector3 operator/(const Vector3& a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it, so a homogeneous point must be divided by the caller first.
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Vector4 index");
        }
    }
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
inline Vector4 operator*(const Vector4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline Vector4 operator*(float s, const Vector4& a) {
    return a * s;
}
inline Vector4 operator/(const Vector4& a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
inline bool operator==(const Vector4& a, const Vector4& b) {
    // The same 1e-5 distance rule as the smaller vectors, now over four components; Color equality
    // also depends on this threshold.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

struct Color {
    // A default Color is transparent black, equal to clear(), whereas building one from three
    // channels gives alpha 1. Channels are not limited to [0, 1], so sums and scaled colours may
    // leave that range until converted to Color32.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
};

inline Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
inline Color operator*(const Color& x, const Color& y) {
    // Multiplies channel by channel, as for tinting: white leaves the other colour unchanged.
    // Alpha takes part here and in the scalar versions, so halving a colour also halves its
    // opacity.
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Color operator*(const Color& x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
inline Color operator*(float s, const Color& x) {
    return x * s;
}
inline Color operator/(const Color& x, float s) {
    return {x.r / s, x.g / s, x.b / s, x.a / s};
}
inline bool operator==(const Color& x, const Color& y) {
    // Borrows the Vector4 tolerance, which is far finer than one 8-bit step (1/255, about 0.0039),
    // so colours from neighbouring byte values still compare unequal.
    return Vector4(x.r, x.g, x.b, x.a) == Vector4(y.r, y.g, y.b, y.a);
}
inline bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Channels are clamped to [0, 1] and rounded to the nearest step.
    explicit Color32(const Color& c) : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    static Color32 FromColor(const Color& c) { return Color32(c); }
    // Dividing by a float avoids integer division, which would give 0 for every value below 255.
    // Byte to float and back restores the same byte, but the other direction loses precision: 0.5
    // is stored as 128 and returns as about 0.502.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    explicit operator Color() const { return ToColor(); }

private:
    // The clamp must precede the cast, because converting a float outside the byte range is
    // undefined. Ties follow Round: 0.5 gives 127.5, whose floor 127 is odd, so the result is 128.
    static uint8_t Channel(float v) { return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.0f)); }
};

inline bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    // Default is the identity rotation.
    constexpr Quaternion() = default;
    // Stores the components as given, without normalising. Rotation code that assumes unit length,
    // including the equality test, needs normalized() to be applied first to hand-built values.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees; q = Euler(0,y,0) * Euler(x,0,0) * Euler(0,0,z).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    // Degrees, each in [0, 360); inverts Euler for pitch in (-90, 90). At +-90 pitch, roll reads 0.
    Vector3 eulerAngles() const;
    // Of (x, y, z) and (180 - x, y + 180, z + 180), the one nearest `previous` per axis, in [0, 360).
    // At +-90 pitch, keeps previous roll and folds the rest into yaw.
    static Vector3 EulerNearest(const Quaternion& q, const Vector3& previous);

    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose forward (+z) is `forward` and whose up lies in the plane of `forward` and `up`.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Degrees in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // For unit quaternions this is the cosine of half the angle between the two rotations, with a
    // negative sign when they lie in opposite hemispheres.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Same rotation within float noise (q and -q are not equal, as in the C#-style engine).
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    // Both operands should have unit length, as longer ones inflate the dot product. The threshold
    // puts the half angle near 0.0014 rad, so rotations less than about 0.16 degrees apart count
    // as equal.
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

// Column-major: m[col * 4 + row]. Default is identity.
struct Matrix4x4 {
    // Identity reads the same by rows or columns, but any other literal must be written column by
    // column: element (0, 3) is m[12], not m[3].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Arguments come in row, column order although storage runs by column. There is no range
    // check, unlike the vector indexers, so both must lie in 0 to 3.
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero() {
        Matrix4x4 r;
        // A default-constructed matrix is the identity, so its diagonal has to be cleared
        // explicitly.
        for (float& v : r.m) v = 0.0f;
        return r;
    }
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    // Camera-space (looking down -z) to clip space with z in [-1, 1].
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);

    Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    // Elements of one row lie four apart: row 1 is m[1], m[5], m[9], m[13]. A column is four
    // adjacent elements.
    Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    void SetColumn(int i, const Vector4& c) {
        m[i * 4] = c.x, m[i * 4 + 1] = c.y, m[i * 4 + 2] = c.z, m[i * 4 + 3] = c.w;
    }

    Vector3 MultiplyPoint(const Vector3& p) const;     // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;  // affine part only
    Vector3 MultiplyVector(const Vector3& v) const;    // 3x3 part only
    // All zeros when the matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);  // exact
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

struct Rect {
    // Width and height may be negative. x and y then hold the stored corner rather than the
    // smallest one, so use xMin() and its siblings for edges; position() and size() return the raw
    // values.
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // Taking the smaller of the two edges handles negative sizes: x = 10 with width -4 gives xMin
    // 6 and xMax 10.
    float xMin() const { return Mathf::Min(x, x + width); }
    float xMax() const { return Mathf::Max(x, x + width); }
    float yMin() const { return Mathf::Min(y, y + height); }
    float yMax() const { return Mathf::Max(y, y + height); }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 size() const { return {width, height}; }
    Vector2 position() const { return {x, y}; }

    // Min edges inclusive, max edges exclusive.
    bool Contains(const Vector2& p) const {
        // Half-open edges mean a point on the border shared by two adjacent rectangles belongs to
        // just one of them. A rectangle with zero width or height contains no point.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons mean rectangles that merely touch do not overlap: for x ranges 0 to 2
        // and 2 to 4, the test 2 < 2 fails. A zero-size rectangle strictly inside another does
        // overlap it, even though it contains nothing.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    // Compares stored fields, so a rectangle with negative width differs from the positive one
    // that covers the same area.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

struct Ray {
    Vector3 origin;
    // The constructor normalises this, which makes distances in GetPoint and Plane::Raycast real
    // lengths. Assigning the field directly skips that step, so assign a unit vector. A zero
    // direction stays zero, and GetPoint then returns the origin for every finite distance.
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center;
    // Half the size on each axis, while the constructor takes the full size. A default Bounds is a
    // single point at the origin, so growing it keeps the origin inside; to enclose a set of
    // points, start from the first one.
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        // Extents must be set first, because center is derived from them. Corners (0, 0, 0) and
        // (4, 2, 2) give extents (2, 1, 1) and center (2, 1, 1). Each component of mn should not
        // exceed that of mx, or the extents turn negative and Contains fails for every point.
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Inclusive of the faces.
    bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Both new corners are computed into temporaries before SetMinMax writes any field, so min()
    // and max() read the old box. A point already inside changes nothing beyond rounding.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        // Two opposite corners are enough for an axis-aligned box, as they hold the extremes of
        // every axis.
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
};

// Points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    // Only the normal is rescaled; d is kept as given and must already be measured along the unit
    // normal. Normal (0, 2, 0) with d = 6 describes y = -6.
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // The distance uses the member normal, already normalised, and so depends on normal being
    // declared before distance. Normal (0, 2, 0) through (5, 3, 1) gives (0, 1, 0) and -3.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    // A point exactly on the plane counts as not on the positive side.
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    // True when the ray hits in front of its origin; `enter` is the distance along the ray (negative
    // when the plane lies behind, 0 when the ray is parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        // Solves Dot(normal, origin + direction * t) + distance = 0 for t. From (0, 5, 0) looking
        // down at the plane y = 2, vdot is -1 and ndot is -5 + 2 = -3, so enter is 3. The plane
        // can be hit from either side.
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        // Guards the division below. Approximately against 0 accepts only values next to zero, so
        // a ray at a grazing angle still counts as a hit and may give a very large enter.
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        // A ray that starts on the plane gives enter 0 and returns false, the same pair as a
        // parallel ray, so callers can't tell the two apart from the outputs.
        return enter > 0.0f;
    }
};

// The header includes only <iosfwd>, which declares std::ostream without defining it, so code that
// prints these types must include <ostream> or another header that defines the stream.
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);
std::ostream& operator<<(std::ostream& os, const Quaternion& q);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace engine
