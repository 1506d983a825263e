/*
 * Checks how a target turns a hit point into a grade: the offset within the face's plane gives a
 * distance and an angle, and the distance is looked up in fixed ring bounds. Most tests spawn a
 * target, step a frame and place points relative to its centre, so the results do not depend on
 * where it stands. What lies beyond the rings also depends on the static GameShare::HitCollider,
 * and in a duel on HitTarget, so these are set before grading. The later tests check replay
 * points, and the built faces through real ray casts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gameplay/TargetTestSupport.h"
#include "data/TargetRecord.h"
#include "duel/DuelShotRules.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "gameplay/TargetLRMove.h"
#include "gameplay/TargetRotate.h"
#include "gameplay/TargetSurface.h"
#include "gameplay/TargetYeg.h"
#include "support/EngineFixture.h"

using engine::Vector3;
using FT = Target::FrameType;

namespace {

// The next larger float. It shows that a bound still belongs to its ring: 0.058f grades 11, and
// the very next value grades 10.
float After(float f) {
    return std::nextafter(f, std::numeric_limits<float>::infinity());
}

struct Bound {
    float upTo;
    int grade;
};
// Ordered from the centre outwards with grades falling by one, which the tests rely on when they
// expect the following row just past a bound. A distance of 0.2 lies above 0.155 and not above
// 0.229, so it grades 8.
const Bound kTable[] = {{0.058f, 11}, {0.09f, 10}, {0.155f, 9}, {0.229f, 8}, {0.318f, 7}, {0.399f, 6},
                        {0.491f, 5},  {0.566f, 4}, {0.654f, 3}, {0.732f, 2}, {0.814f, 1}};

}  // namespace

class TargetGradingTest : public EngineTest {
protected:
    // Player 1's and player 2's targets side by side, as a duel places them, after one frame.
    static void SpawnDuel(Target*& mine, Target*& theirs) {
        // The two centres end up 14 apart along x, the distance expected when a shot lands on the
        // wrong target.
        mine = SpawnTarget("Target_Basic", Vector3(-7, 0, 20));
        theirs = SpawnTarget("Target_Basic", Vector3(7, 0, 20));
        // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(mine && theirs);
        mine->PlayerIndex = 1;
        theirs->PlayerIndex = 2;
        OneVsOneGameConfig::CurTarget1 = mine;
        OneVsOneGameConfig::CurTarget2 = theirs;
        ShotRules::Use(std::make_shared<DuelShotRules>());
        Frame();
    }
};

TEST_F(TargetGradingTest, EachRingEndsExactlyAtItsSinglePrecisionBound) {
    for (int frame = 0; frame <= static_cast<int>(FT::BarMove); ++frame) {
        // A bare component without faces is enough here, because this lookup is given the distance
        // and needs just the frame type and the collider flag.
        auto* target = engine::GameObject::Create("t")->AddComponent<Target>();
        target->SelfType = static_cast<FT>(frame);
        for (bool collider : {false, true}) {
            GameShare::HitCollider = collider;
            // Past the last ring, a ray that hit something scores 0 on the basic frame; every
            // other combination is a miss, -1.
            int beyond = collider && frame == static_cast<int>(FT::Basic) ? 0 : -1;
            for (size_t i = 0; i < std::size(kTable); ++i) {
                // After the last row there is no next ring, so just past 0.814 the value for
                // beyond the rings is expected.
                int next = i + 1 < std::size(kTable) ? kTable[i + 1].grade : beyond;
                EXPECT_EQ(target->GetGradeByDistance(kTable[i].upTo), kTable[i].grade)
                    << "frame " << frame << " at " << kTable[i].upTo;
                EXPECT_EQ(target->GetGradeByDistance(After(kTable[i].upTo)), next)
                    << "frame " << frame << " just past " << kTable[i].upTo;
            }
            EXPECT_EQ(target->GetGradeByDistance(0.0f), 11);
            EXPECT_EQ(target->GetGradeByDistance(0.0581f), 10);
            EXPECT_EQ(target->GetGradeByDistance(0.8141f), beyond);
            EXPECT_EQ(target->GetGradeByDistance(50.0f), beyond);
        }
    }
}

TEST_F(TargetGradingTest, HitPointsGradeByTheirDistanceWithinTheFacePlane) {
    // Standing at x = 0 keeps the sums exact: added to a large coordinate, the tiny step past a
    // bound would be lost in rounding.
    Target* target = SpawnTarget("Target_Basic", Vector3(0, 0, 18));
    ASSERT_NE(target, nullptr);
    Frame();
    ASSERT_EQ(target->TargetCenterTrans.size(), 1u);
    Vector3 c = target->GetTargetCenter(0)->position();
    GameShare::HitCollider = true;
    for (const Bound& b : kTable) {
        // The point's depth does not count: only its offset in the face's plane.
        EXPECT_EQ(target->GetGradeByHitPos(Vector3(c.x + b.upTo, c.y, c.z - 0.4f)), b.grade) << b.upTo;
        // Grading leaves the distance both in the shared state and on the target. It is checked
        // here, before the next call overwrites it.
        EXPECT_FLOAT_EQ(GameShare::HitDistance, b.upTo);
        EXPECT_FLOAT_EQ(target->distance, b.upTo);
        EXPECT_EQ(target->GetGradeByHitPos(Vector3(c.x + After(b.upTo), c.y, c.z)),
                  b.grade == 1 ? 0 : b.grade - 1)
            << b.upTo;
    }
    EXPECT_EQ(target->HitSurface, target->TargetSurfaceTrans[0]);
}

TEST_F(TargetGradingTest, AngleRunsCounterClockwiseFromTheRightInAllFourQuadrants) {
    Target* target = SpawnTarget("Target_Basic", Vector3(3, 0, 10));
    ASSERT_NE(target, nullptr);
    Frame();
    Vector3 c = target->GetTargetCenter(0)->position();
    // The angle wraps into the range from 0 up to but not including 360, so a point to the lower
    // left gives 225 and not -135.
    const struct {
        float dx, dy, angle;
    } cases[] = {{0.3f, 0, 0},    {0.2f, 0.2f, 45},    {0, 0.3f, 90},   {-0.2f, 0.2f, 135},
                 {-0.3f, 0, 180}, {-0.2f, -0.2f, 225}, {0, -0.3f, 270}, {0.2f, -0.2f, 315}};
    for (const auto& k : cases) {
        // The grade is of no interest here; the call is made for the angle it stores on the
        // target.
        target->GetGradeByHitPos(Vector3(c.x + k.dx, c.y + k.dy, c.z));
        EXPECT_NEAR(target->angle, k.angle, 1e-3f) << k.dx << "," << k.dy;
        EXPECT_GE(target->angle, 0.0f);
        EXPECT_LT(target->angle, 360.0f);
    }
}

TEST_F(TargetGradingTest, WindmillGradesAgainstItsNearestFaceAndMeasuresTheAngleAroundIt) {
    // Set before spawning so that the windmill stands still and a centre read in one line is still
    // valid in the next.
    GameShare::moveSpeed = 0;
    Target* target = SpawnTarget("Target_Windmill", Vector3(0, 0, 12));
    ASSERT_NE(target, nullptr);
    Frame();
    ASSERT_EQ(target->mountNum, 4);
    ASSERT_EQ(target->TargetCenterTrans.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        Vector3 c = target->GetTargetCenter(i)->position();
        // The point lies 0.2 below this face's own centre, so grade 8 and an angle of 270 come out
        // only if this face, and not one of the other three, was chosen.
        EXPECT_EQ(target->GetGradeByHitPos(Vector3(c.x, c.y - 0.2f, c.z)), 8) << "face " << i;
        EXPECT_EQ(target->HitSurface, target->TargetSurfaceTrans[static_cast<size_t>(i)]);
        EXPECT_NEAR(target->angle, 270.0f, 1e-3f);
        EXPECT_NEAR(target->distance, 0.2f, 1e-5f);
    }
}

TEST_F(TargetGradingTest, DuelRayOnTheOtherPlayersTargetGradesMinusOneAndMarksBothFaces) {
    Target* mine = nullptr;
    Target* theirs = nullptr;
    ASSERT_NO_FATAL_FAILURE(SpawnDuel(mine, theirs));
    Vector3 theirCenter = theirs->GetTargetCenter(0)->position();

    GameShare::HitCollider = true;
    // The ray struck the other player's target while player 1's own target is the one that grades.
    GameShare::HitTarget = theirs;
    auto shot = mine->GetGradeByHitPosPvp(theirCenter, 1);
    EXPECT_TRUE(shot->valid);
    // By distance alone a basic frame with a collider hit would give 0, so -1 can come only from
    // the rule about the wrong target.
    EXPECT_EQ(shot->result, -1);
    EXPECT_EQ(theirs->HitSurface, theirs->TargetSurfaceTrans[0]);
    EXPECT_EQ(mine->HitSurface, mine->TargetSurfaceTrans[0]);
    // Distance and angle are still measured from the shooter's own centre: from x = -7 to x = 7 is
    // 14, straight to the right.
    EXPECT_NEAR(shot->distance, 14.0f, 1e-4f);
    EXPECT_FLOAT_EQ(shot->distance, mine->distance);
    EXPECT_NEAR(shot->angle, 0.0f, 1e-3f);
}

TEST_F(TargetGradingTest, DuelGradeByDistanceOtherwise) {
    Target* mine = nullptr;
    Target* theirs = nullptr;
    ASSERT_NO_FATAL_FAILURE(SpawnDuel(mine, theirs));
    Vector3 c = mine->GetTargetCenter(0)->position();
    // A point 0.1 above the centre falls between 0.09 and 0.155, which is grade 9 at 90 degrees.
    Vector3 point(c.x, c.y + 0.1f, c.z);
    // Each row takes away one condition of the wrong-target rule: the target hit is the own one,
    // the ray hit nothing so the remembered target does not count, or the shooter is the player
    // the hit target belongs to. In all three the distance decides.
    const struct {
        const char* why;
        bool collider;
        Target* hit;
        int shooter;
        int grade;
    } cases[] = {
        {"own target hit", true, mine, 1, 9},
        {"nothing hit, stale target", false, theirs, 1, 9},
        {"graded for the other shooter", true, theirs, 2, 9},
    };
    for (const auto& k : cases) {
        GameShare::HitCollider = k.collider;
        GameShare::HitTarget = k.hit;
        auto shot = mine->GetGradeByHitPosPvp(point, k.shooter);
        EXPECT_TRUE(shot->valid) << k.why;
        EXPECT_EQ(shot->result, k.grade) << k.why;
        EXPECT_NEAR(shot->distance, 0.1f, 1e-5f) << k.why;
        EXPECT_NEAR(shot->angle, 90.0f, 1e-3f) << k.why;
    }
    GameShare::HitCollider = true;
    GameShare::HitTarget = mine;
    // Past the last bound of 0.814 on the own target, a hit on the frame scores 0 rather than -1.
    EXPECT_EQ(mine->GetGradeByHitPosPvp(Vector3(c.x + 0.9f, c.y, c.z), 1)->result, 0);
}

TEST_F(TargetGradingTest, ReplayHitPointsLieAtTheAskedDistanceInTheCentrePlane) {
    Target* target = SpawnTarget("Target_Basic", Vector3(-7, 0, 15));
    ASSERT_NE(target, nullptr);
    Frame();
    Vector3 c = target->GetTargetCenter(0)->position();
    engine::LogCapture cap;
    // An angle of 90 puts the point straight above the centre, matching the direction in which
    // grading measures angles.
    Vector3 above = target->GetHitPosByDistance(0.3f, 90);
    EXPECT_NEAR(above.x, c.x, 1e-5f);
    EXPECT_NEAR(above.y, c.y + 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(above.z, c.z);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "--Angle :90 0.3 :pos:"));
    for (int i = 0; i < 20; ++i) {
        // No angle is given, so the loop checks only what must hold in any direction: the plane,
        // the distance and the grade.
        Vector3 p = target->GetHitPosByDistance(0.2f);
        EXPECT_FLOAT_EQ(p.z, c.z);
        // The shared hitPos holds the offset from the centre, not a world position, so its length
        // is the distance asked for.
        EXPECT_NEAR(GameShare::hitPos.magnitude(), 0.2f, 1e-5f);
        EXPECT_EQ(target->GetGradeByHitPos(p), 8);
        EXPECT_NEAR(target->distance, 0.2f, 1e-5f);
    }
}

TEST_F(TargetGradingTest, EveryTargetTypeBuildsFacesOnTheTargetLayerThatTheRayFinds) {
    const int targetMask = engine::LayerMask::GetMask("Target");
    // With an empty mask the ray casts below could find nothing, so a missing layer is reported
    // here first.
    ASSERT_NE(targetMask, 0);
    float x = -60;
    for (const auto& [id, name] : TargetRecord::TargetMapper) {
        Target* target = SpawnTarget(name, Vector3(x, 0, 20));
        // The targets stay in the scene, so each gets its own place; the ray sent at one must not
        // meet another.
        x += 12;
        ASSERT_NE(target, nullptr) << name;
        Frame();
        EXPECT_EQ(static_cast<int>(target->TargetCenterTrans.size()), Target::MountCountOf(target->SelfType))
            << name;
        EXPECT_EQ(target->gameObject()->name(), name + "(Clone)");
        EXPECT_FALSE(target->GetComponentsInChildren<engine::MeshRenderer>().empty()) << name;
        for (engine::Transform* face : target->TargetSurfaceTrans) {
            auto* disc = face->gameObject()->GetComponent<engine::CylinderCollider>();
            ASSERT_NE(disc, nullptr) << name;
            // The collider has to reach at least the outermost ring bound, or a ray through the
            // last ring would pass the face by.
            EXPECT_GE(disc->radius, 0.814f);
            EXPECT_EQ(face->gameObject()->layer(), engine::LayerMask::NameToLayer("Target"));
            EXPECT_NE(face->Find(Target::centerName), nullptr);
        }
        // The ray is aimed 0.3 beside the centre, between the bounds 0.229 and 0.318, so the hit
        // has to grade 7. This ties the collider's position to the centre used for grading.
        Vector3 c = target->GetTargetCenter(0)->position();
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(Vector3(c.x + 0.3f, c.y, 0), Vector3::forward(), hit, 40, targetMask))
            << name;
        EXPECT_EQ(hit.collider->GetComponentInParent<Target>(), target) << name;
        EXPECT_NEAR(hit.point.z, c.z, 0.02f) << name;
        EXPECT_EQ(target->GetGradeByHitPos(hit.point), 7) << name;

        // Each way of moving depends on its own helper, which has to be there after the first
        // frame. A fixed target needs none.
        switch (target->MoveType) {
            case Target::TargetMoveType::RepeatMove:
            case Target::TargetMoveType::PingpongMove:
                EXPECT_GE(target->WayPoints.size(), 3u) << name;
                for (auto* wp : target->WayPoints) EXPECT_NE(wp, nullptr) << name;
                break;
            case Target::TargetMoveType::Rotate:
                EXPECT_NE(target->rotate, nullptr) << name;
                break;
            case Target::TargetMoveType::LRYeg:
            case Target::TargetMoveType::FBYeg:
                EXPECT_NE(target->yeg, nullptr) << name;
                break;
            case Target::TargetMoveType::LRMove:
                EXPECT_NE(target->move, nullptr) << name;
                break;
            case Target::TargetMoveType::Fix:
                break;
        }
        if (Target::HasMovingMount(target->SelfType)) {
            EXPECT_NE(target->moveBase, nullptr) << name;
        }
    }
}

TEST_F(TargetGradingTest, FrameBoardOutsideTheRingsScoresZeroOnlyOnThePlainFrame) {
    const int targetMask = engine::LayerMask::GetMask("Target");
    Target* plain = SpawnTarget("Target_Basic", Vector3(-3, 0, 20));
    Target* snow = SpawnTarget("Target_Snow", Vector3(3, 0, 20));
    Frame();
    for (Target* t : {plain, snow}) {
        // At 0.88 the ray is outside the last ring but still meets the collider, so both targets
        // are really hit and only their frame types explain the different grades.
        Vector3 c = t->GetTargetCenter(0)->position();
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(Vector3(c.x + 0.88f, c.y, 0), Vector3::forward(), hit, 40, targetMask));
        GameShare::HitCollider = true;
        GameShare::HitTarget = hit.collider->GetComponentInParent<Target>();
        EXPECT_EQ(GameShare::HitTarget.Get(), t);
        EXPECT_EQ(t->GetGradeByHitPos(hit.point), t == plain ? 0 : -1);
    }
}

TEST_F(TargetGradingTest, CircleFaceIsTurnedOverAndMountMovingFacesSitBehindTheirMount) {
    Target* circle = SpawnTarget("Target_Circle");
    Target* cross = SpawnTarget("Target_CrossH", Vector3(8, 0, 0));
    Frame();
    EXPECT_NEAR(circle->TargetSurfaceTrans[0]->localEulerAngles().z, 180.0f, 1e-3f);
    engine::Transform* face = cross->TargetSurfaceTrans[0];
    EXPECT_EQ(face->parent(), cross->TargetMountTrans[0]);
    // The position is relative to the mount, the face's parent, so the offset of 1.5 holds while
    // the mount moves.
    EXPECT_EQ(face->localPosition(), Vector3(0, 0, 1.5f));
    // The component that moves sits on the mount, and the face follows as its child.
    EXPECT_EQ(cross->moveBase, cross->TargetMountTrans[0]->gameObject()->GetComponent<TargetSurface>());
}
