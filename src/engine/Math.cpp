/*
 * Implements the vector, quaternion and matrix operations of the engine, with angles in degrees at
 * the interface. Euler angles turn about z first, then x, then y, and the conversions in both
 * directions depend on that order. Rotations are built as quaternions and become matrices in TRS;
 * LookRotation, FromToRotation and the slerps share the same few helpers and normalize their
 * results. Many steps run in double and are narrowed to float at the end, and degenerate input
 * mostly gets a fixed fallback such as identity or zero.
 */
#include "engine/Math.h"

#include <cstdio>
#include <ostream>

#ifdef __SSE2__
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// Below this cos(pitch) yaw and roll can no longer be told apart.
constexpr double kGimbalCos = 1e-4;

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. The last test is needed
// because a tiny negative angle such as -1e-9 ends just under 360 in double and rounds up to 360
// as a float.
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// Euler angles in degrees (not wrapped). At +-90 pitch the roll is `gimbalRoll` and yaw absorbs the rest.
void ToEulerDegrees(const Quaternion& qf, double gimbalRoll, double out[3]) {
    double x = qf.x, y = qf.y, z = qf.z, w = qf.w;
    double n = std::sqrt(x * x + y * y + z * z + w * w);
    // The matrix terms below hold for a unit quaternion only. A zero quaternion skips the division
    // and comes out as three zero angles.
    if (n > 0.0) x /= n, y /= n, z /= n, w /= n;
    double r00 = 1.0 - 2.0 * (y * y + z * z);
    double r02 = 2.0 * (x * z + w * y);
    double r10 = 2.0 * (x * y + w * z);
    double r11 = 1.0 - 2.0 * (x * x + z * z);
    double r12 = 2.0 * (y * z - w * x);
    double r20 = 2.0 * (x * z - w * y);
    double r22 = 1.0 - 2.0 * (x * x + y * y);
    // With the z, x, y order r10 and r11 are cos(pitch) times the sine and cosine of the roll, so
    // their length is |cos(pitch)|. Taking atan2 of both keeps the pitch exact near 90 degrees and
    // needs no clamp, as an arcsine would.
    double cx = std::hypot(r10, r11);
    double pitch = std::atan2(-r12, cx);
    if (cx < kGimbalCos) {
        // R00 = cos(y -+ z), R20 = -sin(y -+ z) for pitch +-90.
        double combined = std::atan2(-r20, r00) * kRad2Deg;
        out[0] = pitch * kRad2Deg;
        // At pitch +90 only yaw minus roll is known, at -90 only yaw plus roll. With a combined
        // angle of 30 and a gimbalRoll of 10 the yaw is 40 at +90 and 20 at -90.
        out[1] = -r12 > 0.0 ? combined + gimbalRoll : combined - gimbalRoll;
        out[2] = gimbalRoll;
        return;
    }
    out[0] = pitch * kRad2Deg;
    out[1] = std::atan2(r02, r22) * kRad2Deg;
    out[2] = std::atan2(r10, r11) * kRad2Deg;
}

// Turns three perpendicular unit axes, taken as the columns of a rotation matrix, into a
// quaternion. Each branch computes the component that is surely large first, as s is four times
// that component and divides the others. Identity has trace 3, so s is 4 and qw is 1; a half turn
// about x has trace -1, takes the m00 branch and gets qx 1 where qw would be 0.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s, qx = (m21 - m12) / s, qy = (m02 - m20) / s, qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s, qx = 0.25 * s, qy = (m01 + m10) / s, qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s, qx = (m01 + m10) / s, qy = 0.25 * s, qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s, qx = (m02 + m20) / s, qy = (m12 + m21) / s, qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy),
                                            static_cast<float>(qz), static_cast<float>(qw)));
}

// Writes n floats with two decimals, as in "(1.00, 2.50)". The longest finite float needs 45
// characters here (separator, sign, 39 digits and the decimals), so it fits the buffer.
std::string Format2(const float* v, int n) {
    std::string s = "(";
    char buf[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i == 0 ? "%.2f" : ", %.2f", static_cast<double>(v[i]));
        s += buf;
    }
    return s + ")";
}

}  // namespace

// Steps a critically damped spring towards the target; currentVelocity carries the state, so the
// caller must pass the same variable back on each step. From 0 at rest towards 10 with smoothTime
// 0.5 and a step of 0.1, omega is 4, exp about 0.670, and the result about 0.62 with a velocity of
// about 10.7.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The floor keeps the division for omega finite when the caller passes zero or a negative
    // time.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x; for x = 0.4 both give about 0.670. It stays between 0 and
    // 1 for x >= 0, so a long step cannot blow up.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot; arriving stops the motion (also for a zero time step).
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

std::string Vector2::ToString() const {
    float v[2] = {x, y};
    return Format2(v, 2);
}

std::string Vector3::ToString() const {
    float v[3] = {x, y, z};
    return Format2(v, 3);
}

// Returns the target itself once it is within reach, so repeated calls arrive exactly. From 0
// towards (10, 0, 0) a step of 3 gives (3, 0, 0) and a step of 12 gives the target. A negative
// step moves away from the target; the sq == 0 test guards the division when both points coincide.
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

// Compares squares, so the root is taken only for a vector that is too long. (3, 4, 0) limited to
// 2 has length 5 and becomes (1.2, 1.6, 0).
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 6 / 4
// = 1.5 times (2, 0, 0), so (3, 0, 0). A nearly zero onNormal gives zero.
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

// What is left after removing the part along the normal. With a nearly zero normal that part is
// zero and v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can put the cosine of parallel vectors slightly above 1, where acos gives NaN; the
    // clamp prevents that.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The size comes from Angle and the sign from the side of the axis the cross product lies on: from
// (1, 0, 0) to (0, 1, 0) is 90 about (0, 0, 1) and -90 about (0, 0, -1).
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Turns the direction along the arc and blends the length linearly. Halfway from (2, 0, 0) to (0,
// 4, 0) lies a vector of length 3 at 45 degrees. A vector of almost no length has no direction to
// turn, so that case falls back to a straight blend.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 an = a / ma;
    Quaternion turn =
        Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::FromToRotation(an, b / mb), t);
    return (turn * an) * (ma + (mb - ma) * t);
}

// The Hamilton product. The order matters: a * b applied to a vector turns it by b first and then
// by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit q. A quarter
// turn about z takes (1, 0, 0) through t = (0, 1.414, 0): t * w adds (0, 1, 0) and the last term
// removes (1, 0, 0), leaving (0, 1, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // (0,sy,0,cy) * (sx,0,0,cx) * (0,0,sz,cz)
    double qx = cy * sx * cz + sy * cx * sz;
    // The product is written out term by term, so its order must stay in step with ToEulerDegrees,
    // which undoes it.
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

// In gimbal lock the roll is reported as 0 and the yaw carries the whole turn.
Vector3 Quaternion::eulerAngles() const {
    double e[3];
    ToEulerDegrees(*this, 0.0, e);
    return {WrapDegrees(e[0]), WrapDegrees(e[1]), WrapDegrees(e[2])};
}

// Picks, of the two Euler triples that describe the same rotation, the one closer to the previous
// angles, so that angles followed over time do not jump. For Euler(100, 0, 0) the extraction
// yields (80, 180, 180); with a previous value of (100, 0, 0) the alternative wins with distance 0
// against 380. In gimbal lock the previous roll is kept.
Vector3 Quaternion::EulerNearest(const Quaternion& q, const Vector3& previous) {
    double e[3];
    ToEulerDegrees(q, previous.z, e);
    double alt[3] = {180.0 - e[0], e[1] + 180.0, e[2] + 180.0};
    auto distance = [&](const double* c) {
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) {
            // Distance around the circle, at most 180 per axis: 350 and 10 are 20 apart, not 340.
            double d = std::fmod(c[i] - previous[i], 360.0);
            if (d < 0.0) d += 360.0;
            sum += d > 180.0 ? 360.0 - d : d;
        }
        return sum;
    };
    const double* best = distance(alt) < distance(e) ? alt : e;
    return {WrapDegrees(best[0]), WrapDegrees(best[1]), WrapDegrees(best[2])};
}

// The axis may have any length, and a zero axis gives identity. The quaternion holds half the
// angle: 90 about y is (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    double half = angleDeg * kDeg2Rad * 0.5;
    float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

// The angle lies in 0 to 360, above 180 when w is negative. The vector part is the axis times the
// sine of half the angle, hence the division by s; without a turn that sine vanishes and a fixed
// axis is returned.
void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = normalized();
    double w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = static_cast<float>(2.0 * std::acos(w) * kRad2Deg);
    double s = std::sqrt(1.0 - w * w);
    if (s < 1e-6) {
        axis = Vector3::right();
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

// Builds axes with z along forward and y as near to up as possible; up need not be perpendicular
// to forward, as the second cross product straightens it. When up is parallel to forward no right
// axis exists, and the shortest turn from the z axis is used instead.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, so the general formula has
    // nothing to normalize. A half turn about an axis perpendicular to a does it; the second
    // choice serves an a that lies along the x axis itself.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); normalized, they are
    // the sine and cosine of half the angle. From x to y this is (0, 0, 1, 1), a quarter turn
    // about z.
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

// The conjugate over the squared length, so it also inverts a quaternion that is not unit. Zero
// has no inverse and is returned as it is.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return q;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// Moves at constant angular speed, and a t outside 0..1 carries on past the ends. Halfway from
// identity to a quarter turn, theta is 45 degrees and both weights are 0.541, which gives the 45
// degree turn.
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    double d = Dot(a, b);
    // q and -q are the same rotation; flipping b on a negative dot product takes the shorter way
    // round.
    if (d < 0.0) {
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        d = -d;
    }
    double wa, wb;
    // For nearly equal rotations sin(theta) nears zero and the division loses precision. Plain
    // linear weights are close enough there, and Normalize restores the length.
    if (d > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(d);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(
        Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                   static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends the components directly, without trigonometry: the path is that of Slerp, but the speed
// along it is not constant. The sign s takes the shorter way, as the flip in SlerpUnclamped does.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize(Quaternion(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                                a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t));
}

// Turns by at most maxDegreesDelta: with 90 degrees to go and a limit of 30, t is 1/3. The early
// return avoids dividing by zero, and since Angle reports 0 for very small differences, it also
// lands exactly on `to`. A negative limit turns away from it.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// The absolute value makes q and -q count as equal. Differences below about 0.16 degrees are
// reported as 0, because acos is dominated by rounding so close to 1.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float n = std::sqrt(Dot(q, q));
    if (n < 1e-20f) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Each rotation column is multiplied by the scale of its own axis, so a point is scaled first,
// then turned, then moved by pos. The bottom row is not written here and keeps the values of a
// default Matrix4x4.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Quaternion q = rot.normalized();
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r(0, 0) = (1 - 2 * (y * y + z * z)) * scale.x;
    r(1, 0) = 2 * (x * y + w * z) * scale.x;
    r(2, 0) = 2 * (x * z - w * y) * scale.x;
    r(0, 1) = 2 * (x * y - w * z) * scale.y;
    r(1, 1) = (1 - 2 * (x * x + z * z)) * scale.y;
    r(2, 1) = 2 * (y * z + w * x) * scale.y;
    r(0, 2) = 2 * (x * z + w * y) * scale.z;
    r(1, 2) = 2 * (y * z - w * x) * scale.z;
    r(2, 2) = (1 - 2 * (x * x + y * y)) * scale.z;
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

// Looks down the negative z axis and maps depth to -1..1; fovDeg is the vertical angle. With zNear
// 1 and zFar 3 the depth row is (-2, -3): z = -1 gives -1 / 1 and z = -3 gives 3 / 3. zNear and
// zFar must differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    Matrix4x4 r = zero();
    float cot = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    r(3, 2) = -1.0f;
    return r;
}

// Includes the perspective division, so projection matrices need this one. For a bottom row of 0 0
// 0 1 the divisor is 1 and MultiplyPoint3x4 gives the same result for less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    return MultiplyPoint3x4(p) / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, as a direction has no position; scale still applies.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double; the index layout is the same for either storage order.
    double a[16], inv[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row times its cofactors gives the determinant. Only an exact 0 counts as singular
    // and returns the zero matrix; a nearly singular matrix is still divided and can yield huge
    // values.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
#ifdef __SSE2__
    // The matrices are stored by column, so a column of the product is a's columns weighted by one column of
    // b: four lanes at once. Each lane sums from zero over k = 0..3, in the same order as the plain form
    // below, so the product is the same to the bit (a transform multiplies thousands of them a frame).
    const __m128 a0 = _mm_loadu_ps(a.m), a1 = _mm_loadu_ps(a.m + 4), a2 = _mm_loadu_ps(a.m + 8),
                 a3 = _mm_loadu_ps(a.m + 12);
    for (int col = 0; col < 4; ++col) {
        const float* w = b.m + col * 4;
        // Starting from zero matters for the sign of zero: a sum of negative zeros ends as +0
        // here, as it does in the plain loop.
        __m128 s = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(a0, _mm_set1_ps(w[0])));
        s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_set1_ps(w[1])));
        s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(w[2])));
        s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_set1_ps(w[3])));
        // The unaligned store, like the unaligned loads, asks no 16-byte alignment of Matrix4x4.
        _mm_storeu_ps(r.m + col * 4, s);
    }
#else
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
#endif
    return r;
}

// Returns w as computed, without dividing by it.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding NaN is not equal even to
// itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// These operators follow the precision set on the stream, unlike ToString with its fixed two
// decimals.
std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
