/*
 * Pins down the conventions of the math types: angles in degrees, a left-handed frame with y up,
 * and half-to-even rounding. Expected values come from small tables worked by hand, from
 * identities such as a matrix times its inverse, or from a reference loop compared bit by bit.
 * Vector results mostly go through ExpectNear and rotations through ExpectSameRotation, while
 * EXPECT_EQ relies on each type's own operator==, which for Vector3 tolerates tiny differences.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "engine/Math.h"

using namespace engine;

namespace {

// The tolerance applies to each component, not to the distance between the vectors. Both vectors
// are printed whichever axis fails.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

// Same rotation: compares the effect on two axes, so q and -q agree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // One axis is not enough: a roll about forward leaves forward unchanged and shows only in the
    // image of up.
    ExpectNear(a * Vector3::forward(), b * Vector3::forward(), 1e-3f);
    ExpectNear(a * Vector3::up(), b * Vector3::up(), 1e-3f);
}

}  // namespace

TEST(MathQuaternion, EulerAnglesReadBackNormalisedAndRebuildTheSameRotation) {
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    // Whole turns drop out of the read-back: -400 + 720 = 320, and 720, -720 and 1080 all give 0.
    // Pitch stays within 90 degrees of level in these rows, so the triple itself comes back and
    // not its twin (180 - x, y + 180, z + 180).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, 400, -400}, {10, 40, 320}},
        {{45, 180, 90}, {45, 180, 90}},
        {{-89, 359, 1}, {271, 359, 1}},
        {{89.5f, 10, 10}, {89.5f, 10, 10}},
        {{720, -720, 1080}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.ToString());
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.eulerAngles();
        ExpectNear(e, c.expected, 2e-3f);
        // Checked apart from the tolerance above, because -0.001 would pass as near 0 yet lies
        // outside [0, 360).
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(e), q);
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so the 30 and 10 cannot be told
// apart again. The read-back puts the whole turn into yaw and leaves roll at 0, so only the pitch
// and the rebuilt rotation are compared.
TEST(MathQuaternion, EulerAnglesAtGimbalLockStillRebuildTheRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::Euler(pitch, 30, 10);
        Vector3 e = q.eulerAngles();
        // DeltaAngle is needed because a pitch of -90 reads back as 270, a full turn away from the
        // input.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, pitch), 0.0f, 1e-2f);
        EXPECT_FLOAT_EQ(e.z, 0.0f);
        ExpectSameRotation(Quaternion::Euler(e), q);
    }
}

TEST(MathQuaternion, RotationDirectionsFollowLeftHandedYUpConvention) {
    struct Case {
        Quaternion q;
        Vector3 v, expected;
    };
    // The combined rows fix the order of the turns. For Euler(90, 90, 0), pitch takes forward to
    // down and yaw leaves down alone; yaw first would give right instead. In the last row roll
    // takes right to up, then pitch takes up to forward.
    const Case cases[] = {
        {Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {Quaternion::AngleAxis(-90, Vector3::right()), Vector3::forward(), Vector3::up()},
        // Roll first, then pitch, then yaw.
        {Quaternion::Euler(90, 90, 0), Vector3::forward(), Vector3::down()},
        {Quaternion::Euler(0, 90, 90), Vector3::right(), Vector3::up()},
        {Quaternion::Euler(90, 0, 90), Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) ExpectNear(c.q * c.v, c.expected);
}

TEST(MathQuaternion, EulerMatchesYawPitchRollProduct) {
    // The rightmost factor acts on a vector first, so this product rolls, then pitches, then yaws.
    Quaternion composed =
        Quaternion::Euler(0, 40, 0) * Quaternion::Euler(25, 0, 0) * Quaternion::Euler(0, 0, -70);
    ExpectSameRotation(Quaternion::Euler(25, 40, -70), composed);
}

// Each result becomes the hint for the next step, as when an angle is tracked over time. Past 90
// the plain read-back would jump: (100, 30, 10) comes out as (80, 210, 190). At exactly 90 the
// rotation does not fix yaw and roll separately, so the expected 30 and 10 depend on the hint.
TEST(MathQuaternion, EulerNearestKeepsPitchMonotonicThroughNinety) {
    Vector3 previous(80, 30, 10);
    for (int pitch = 80; pitch <= 100; ++pitch) {
        SCOPED_TRACE(pitch);
        Vector3 e = Quaternion::EulerNearest(Quaternion::Euler(static_cast<float>(pitch), 30, 10), previous);
        ExpectNear(e, Vector3(static_cast<float>(pitch), 30, 10), 2e-2f);
        previous = e;
    }
}

// (100, 0, 0) and (80, 180, 180) are the same rotation. The hint (95, 0, 0) is 5 degrees from the
// first, and (80, 170, 190) is 10 degrees off in yaw and roll from the second, so each hint
// selects a different triple.
TEST(MathQuaternion, EulerNearestPicksTheFlippedSolutionWhenCloser) {
    Quaternion q = Quaternion::Euler(100, 0, 0);
    ExpectNear(q.eulerAngles(), Vector3(80, 180, 180), 1e-3f);
    ExpectNear(Quaternion::EulerNearest(q, Vector3(95, 0, 0)), Vector3(100, 0, 0), 1e-3f);
    ExpectNear(Quaternion::EulerNearest(q, Vector3(80, 170, 190)), Vector3(80, 180, 180), 1e-3f);
}

TEST(MathQuaternion, LookRotationPointsForwardAtTargetAndKeepsUpUpright) {
    const Vector3 eye(1, 2, 3);
    for (Vector3 target : {Vector3(4, 2, 3), Vector3(1, 7, 9), Vector3(-5, -1, 0), Vector3(1, 2, -10)}) {
        Vector3 dir = (target - eye).normalized();
        Quaternion q = Quaternion::LookRotation(target - eye);
        ExpectNear(q * Vector3::forward(), dir);
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, dir), 0.0f, 1e-5f);
        // An upside-down view would also keep right level, so the sign of up.y is what rules it
        // out.
        EXPECT_GE(up.y, 0.0f);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
    }
    // Looking along the world's up axis leaves the roll undetermined, so only the direction is
    // checked. A zero direction gives identity instead of NaN.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(MathQuaternion, InverseAngleAndInterpolation) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    // Yaw is the outermost turn, so a and b are exactly 90 degrees apart although both also pitch
    // and roll. A quarter of the way is therefore 22.5 degrees, and a step limit of 500 lands on b
    // without passing it.
    Quaternion b = Quaternion::Euler(10, 110, 30);
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), Quaternion::Angle(a, b) * 0.25f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 10.0f)), 10.0f, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 500.0f), b);
    // A factor of 2 is clamped to 1, so the result stops at b.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Lerp(a, b, 1.0f), b);

    float angle;
    Vector3 axis;
    // The axis has length 2, which must not scale the angle; it comes back as a unit vector.
    Quaternion::AngleAxis(70, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3::up());
}

TEST(MathQuaternion, FromToRotationTurnsFromOntoToIncludingOpposite) {
    // The last two pairs are opposite, where the cross product is zero and many axes would do, so
    // only the image of the first vector is checked. Lengths play no part, hence the normalising.
    const Vector3 pairs[][2] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
        {Vector3::right(), Vector3::left()},
        {Vector3::up(), Vector3::down()},
    };
    for (const auto& p : pairs)
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized());
}

TEST(MathMatrix, TrsMapsPointsAndInverseUndoesIt) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(10, 20, 30), Vector3(2, 3, 0.5f));
    Vector3 p(0.5f, 4, -1);
    Quaternion r = Quaternion::Euler(10, 20, 30);
    // Scale applies first, then rotation, then translation: p becomes (1, 12, -0.5) before it is
    // rotated and moved.
    ExpectNear(m.MultiplyPoint3x4(p), Vector3(1, -2, 3) + r * Vector3::Scale(p, Vector3(2, 3, 0.5f)));
    // A vector is a direction, so the translation must not affect it.
    ExpectNear(m.MultiplyVector(Vector3::forward()), r * Vector3(0, 0, 0.5f));
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    Matrix4x4 product = m * m.inverse();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-5f);
    // One of these two cells holds the x translation 1 and the other 0, so a transpose that
    // changed nothing would fail.
    EXPECT_EQ(m.transpose()(0, 3), m(3, 0));
    // A singular matrix yields the zero matrix, not infinities or NaN.
    EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::zero());
}

TEST(MathMatrix, AProductIsTheRowByColumnSumToTheBitNegativeZerosIncluded) {
    // The sum starts from zero and adds k = 0..3 in order: a product of -0 terms is +0, and rounding follows
    // that order. Seeded values over many magnitudes, with zeros of both signs among them.
    std::mt19937 random(12345);
    double zeros = 0.1;  // every other trial is half zeros, where the sign of a zero sum shows
    // Captures zeros by reference, so the share of zeros set at the top of each trial takes effect
    // in the draws that follow.
    auto value = [&] {
        if (std::uniform_real_distribution<double>(0, 1)(random) < zeros)
            return std::bernoulli_distribution(0.5)(random) ? -0.0f : 0.0f;
        const float mantissa = std::uniform_real_distribution<float>(-1, 1)(random);
        return std::ldexp(mantissa, std::uniform_int_distribution<int>(-20, 20)(random));
    };
    // Compares representations, because == treats -0 and +0 as equal and would hide a wrong sign.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    for (int trial = 0; trial < 200; ++trial) {
        zeros = trial % 2 ? 0.5 : 0.1;
        Matrix4x4 a, b;
        for (float& v : a.m) v = value();
        for (float& v : b.m) v = value();
        const Matrix4x4 product = a * b;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
                // ASSERT ends the test at the first differing cell; otherwise a systematic error
                // could print 200 * 16 = 3200 failures.
                ASSERT_EQ(bits(product(row, col)), bits(s)) << "trial " << trial << " at " << row << "," << col;
            }
    }
}

TEST(MathMatrix, PerspectiveMapsNearAndFarPlanesToClipDepthBounds) {
    // The view looks down -z, so the near plane lies at z = -0.5 and the far plane at -100. They
    // map to -1 and 1 after the divide by w.
    Matrix4x4 p = Matrix4x4::Perspective(60, 2, 0.5f, 100);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -0.5f)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -100)).z, 1.0f, 1e-4f);
    // 60 is the full vertical angle, so at depth 10 the half height is 10 * tan(30) = 5.77 and,
    // with aspect 2, the half width is 11.55. That point is the corner of the view, where x and y
    // are both 1.
    float halfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(2 * halfHeight, halfHeight, -10)).x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(2 * halfHeight, halfHeight, -10)).y, 1.0f, 1e-5f);
}

TEST(MathMathf, RoundIsHalfToEven) {
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2, where rounding half up would give 3
    // for 2.5.
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2},  {-0.5f, 0},   {-1.5f, -2},
                                           {-2.5f, -2}, {0.49f, 0}, {0.51f, 1}, {-0.51f, -1}, {3.0f, 3}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
        EXPECT_EQ(Mathf::Round(in), static_cast<float>(out)) << in;
    }
}

TEST(MathMathf, AngleAndWrapHelpers) {
    struct Case {
        float a, b, expected;
    };
    // The result is the shortest signed turn from a to b: 350 to 10 is -340 + 360 = 20. A half
    // turn comes out as +180, not -180.
    for (Case c : {Case{10, 30, 20}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                   Case{0, 540, 180}, Case{-720, 45, 45}})
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    // Repeat wraps into [0, b) even below zero: -0.5 gives 1.5, where fmod would keep -0.5.
    for (Case c : {Case{5.5f, 2, 1.5f}, Case{-0.5f, 2, 1.5f}, Case{4, 2, 0}, Case{-361, 360, 359}})
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a << " % " << c.b;
    // The value runs up to the length and back with period 2 * b, so 4 gives 3 - 1 = 2 and 7.5
    // gives 1.5.
    for (Case c : {Case{0, 3, 0}, Case{2, 3, 2}, Case{4, 3, 2}, Case{6, 3, 0}, Case{7.5f, 3, 1.5f}})
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-4f) << c.a << " ~ " << c.b;
    // Goes the short way through 360 and is not wrapped: 350 + 20 * 0.5 = 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
}

TEST(MathMathf, ScalarHelpersMatchEngineConventions) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // Equal ends would divide by zero, so the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    // The usual bit test (n & (n - 1)) == 0 also holds for 0, so zero needs its own case.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
    // Rounds towards negative infinity; a plain cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathMathf, SmoothDampConvergesWithoutOvershootAndSurvivesZeroStep) {
    // SmoothDamp takes velocity by reference and carries it from call to call, so each motion
    // needs its own variable starting at 0. The 200 steps cover 3.3 seconds, about eleven times
    // the smoothing time.
    float velocity = 0, value = 0;
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-2f);
    float v2 = 0;
    // A zero time step must not divide by zero: value and velocity stay as they were.
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, v2, 0.3f, Mathf::Infinity, 0), 10.0f);
    EXPECT_EQ(v2, 0.0f);
    float v3 = 0;
    // With 100 to go, the speed limit of 2 must bind from the first step.
    Mathf::SmoothDamp(0, 100, v3, 1.0f, 2.0f, 0.1f);
    EXPECT_LE(v3, 2.0f + 1e-4f);
}

TEST(MathVector, AnglesProjectionAndFormatting) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // The target axis need not be a unit vector: 8 / 4 * (0, 2, 0) = (0, 4, 0).
    ExpectNear(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    ExpectNear(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up()), Vector3(3, 0, 5));
    EXPECT_NEAR(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2).magnitude(), 2.0f, 1e-5f);
    // Slerp blends lengths as well as directions: halfway between 1 and 3 is 2.
    ExpectNear(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f),
               Vector3(1, 0, 1).normalized() * 2);
    ExpectNear(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 4), Vector3(4, 0, 0));
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.001f));
    EXPECT_EQ(Vector3(1, 0.5f, -2).ToString(), "(1.00, 0.50, -2.00)");
    EXPECT_EQ(Vector2(0.126f, 3).ToString(), "(0.13, 3.00)");
    EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2(1, 1)), 45.0f, 1e-4f);
}

TEST(MathColor, Color32RoundTripAndClamp) {
    Color32 c(Color(1.2f, 0.5f, -1, 0.2f));
    // Channels are clamped to 0..1 before scaling: 1.2 gives 255 and -1 gives 0, while 0.5 * 255 =
    // 127.5 rounds to 128.
    EXPECT_EQ(c, Color32(255, 128, 0, 51));
    EXPECT_EQ(Color32(c.ToColor()), c);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0, 0, 0.5f));
}

TEST(MathRect, ContainsIsInclusiveAtMinExclusiveAtMax) {
    // Position and size, so it covers x from 10 to 40 and y from 20 to 60.
    Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 p;
        bool inside;
    };
    for (Case c : {Case{{10, 20}, true}, Case{{25, 40}, true}, Case{{40, 30}, false}, Case{{20, 60}, false},
                   Case{{9.99f, 30}, false}, Case{{39.99f, 59.99f}, true}})
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // A negative height extends downwards from y: 20 and -5 cover 15 to 20, which includes 16.
    EXPECT_TRUE(Rect(-10, 20, 10, -5).Contains(Vector2(-5, 16)));
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    // Rectangles that only share the edge x = 40 do not overlap.
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(r.center(), Vector2(25, 40));
}

TEST(MathGeometry, PlaneRaycastReportsDistanceAndSide) {
    Plane ground(Vector3::up(), Vector3(0, 1, 0));
    float enter = -1;
    // The ray direction is normalised, so enter is the distance 5 - 1 = 4 and not 2 multiples of
    // (0, -2, 0).
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -2, 0)), enter));
    EXPECT_NEAR(enter, 4.0f, 1e-5f);
    Ray slanted(Vector3(0, 3, 0), Vector3(1, -1, 0));
    EXPECT_TRUE(ground.Raycast(slanted, enter));
    ExpectNear(slanted.GetPoint(enter), Vector3(2, 1, 0));
    // A plane behind the origin is a miss but still reports its negative distance; a parallel ray
    // reports 0. Callers must therefore test the return value, not enter.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::up()), enter));
    EXPECT_NEAR(enter, -4.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::right()), enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_NEAR(ground.GetDistanceToPoint(Vector3(3, -1, 2)), -2.0f, 1e-6f);
}

TEST(MathGeometry, BoundsEncapsulateGrowsToIncludePoints) {
    // The second argument is the full size, so the box runs from -1 to 1 on each axis, faces
    // included.
    Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(1.1f, 0, 0)));
    b.Encapsulate(Vector3(3, -2, 0));
    ExpectNear(b.min(), Vector3(-1, -2, -1));
    ExpectNear(b.max(), Vector3(3, 1, 1));
    // Encapsulating a box takes in its far corners: centre 5 plus half the size 1 gives 5.5.
    b.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(1, 1, 1)));
    ExpectNear(b.max(), Vector3(3, 1, 5.5f));
}
