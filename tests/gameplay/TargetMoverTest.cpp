/*
 * Drives the target movers with a fixed time step and compares the resulting positions and angles
 * with values worked out by hand. Small targets are built in code or spawned by name, and their
 * speed comes from GameShare::moveSpeed, which each test sets first where it matters. One frame
 * has to run before a test reads a target's surfaces, mounts or rotating part. The last tests
 * cover the pause message, which reaches the movers through the message center, and the end of
 * listening when a target is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TargetTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "gameplay/TargetLRMove.h"
#include "gameplay/TargetRotate.h"
#include "gameplay/TargetSurface.h"
#include "gameplay/TargetYeg.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using FT = Target::FrameType;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Stands in for the sender of the message: false halts the movers, true lets them go on.
void EnableTargetMove(bool on) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableTargetMove, on);
}

// A bare target with one mount at the origin and the given way points.
Target* MakeWalker(FT type, const std::vector<Vector3>& ways) {
    GameObject* root = GameObject::Create("walker");
    auto* target = root->AddComponent<Target>();
    // The type, the mount and the way points are all filled in after AddComponent, so callers run
    // a frame before they use what the target sets up from them.
    target->SelfType = type;
    GameObject* mount = GameObject::Create("mount_0", root->transform());
    if (Target::HasMovingMount(type)) mount->AddComponent<TargetSurface>();
    GameObject* group = GameObject::Create("waypoint", root->transform());
    for (size_t i = 0; i < ways.size(); ++i)
        GameObject::Create("wp" + std::to_string(i), group->transform())->transform()->SetPosition(ways[i]);
    return target;
}

// Records the index of every way point a walker arrives at.
void RecordArrivals(TargetSurface* walker, std::vector<int>& arrivals) {
    // The walker's own handler is kept and called after the index is noted, since it may change
    // nextWayIndex. Dropping it would take away the step that follows an arrival. The vector is
    // held by reference and must outlive the frames that are run.
    auto step = walker->OnReached;
    walker->OnReached = [&arrivals, step](TargetSurface* s) {
        arrivals.push_back(s->nextWayIndex);
        step(s);
    };
}

// Everything a target's movers can change.
std::vector<float> PoseOf(Target* target) {
    std::vector<float> pose;
    for (Transform* t : target->gameObject()->transform()->GetComponentsInChildren<Transform>()) {
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // Seven floats per transform. Tests compare the lists exactly, so even a tiny movement
        // counts.
        pose.insert(pose.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return pose;
}

}  // namespace

class TargetMoverTest : public EngineTest {};

TEST_F(TargetMoverTest, LoopWalkVisitsTheWayPointsInOrderAndStartsAgainAtZero) {
    GameShare::moveSpeed = 3;
    Target* target = MakeWalker(FT::Flower, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Frame(kDt);
    ASSERT_EQ(target->surfaces.size(), 1u);
    std::vector<int> arrivals;
    RecordArrivals(target->surfaces[0], arrivals);
    // Five seconds at speed 3 cover 15 units. One loop is 1 + 1 + 1.41 units long, so there is
    // ample time for the seven arrivals compared below.
    Frames(300, kDt);
    ASSERT_GE(arrivals.size(), 7u);
    std::vector<int> expected = {1, 2, 0, 1, 2, 0, 1};
    EXPECT_EQ(std::vector<int>(arrivals.begin(), arrivals.begin() + 7), expected);
}

TEST_F(TargetMoverTest, PingPongWalkNeverReturnsToItsStartingPoint) {
    GameShare::moveSpeed = 4;
    Target* target = MakeWalker(FT::Vertical, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    Frame(kDt);
    std::vector<int> arrivals;
    RecordArrivals(target->surfaces[0], arrivals);
    Frames(300, kDt);
    ASSERT_GE(arrivals.size(), 9u);
    // After 1, 2, 1 the index 1 comes up a second time: the walker is back at point 1 and takes it
    // as the next goal once more before it heads for 2.
    std::vector<int> expected = {1, 2, 1, 1, 2, 1, 1, 2, 1};
    EXPECT_EQ(std::vector<int>(arrivals.begin(), arrivals.begin() + 9), expected);
    // Looks at every arrival, not just the first nine.
    for (int a : arrivals) EXPECT_NE(a, 0);
}

TEST_F(TargetMoverTest, WalkingFacesUseTheAbsoluteSpeedAlongAFixedLeg) {
    for (float speed : {1.5f, -1.5f}) {
        GameShare::moveSpeed = speed;
        // The first leg from (0,0) to (3,4) is 5 long and points along (0.6, 0.8). Thirty frames
        // at 1.5 cover 0.75, so the face is still on that leg when it is measured.
        Target* target = MakeWalker(FT::Star, {{0, 0, 0}, {3, 4, 0}, {0, 8, 0}});
        Frame(kDt);
        Transform* face = target->TargetSurfaceTrans[0];
        Vector3 before = face->position();
        Frames(30, kDt);
        Vector3 moved = face->position() - before;
        EXPECT_NEAR(moved.magnitude(), 1.5f * 30 * kDt, 1e-4f) << speed;
        EXPECT_NEAR(moved.normalized().x, 0.6f, 1e-4f) << speed;
        EXPECT_NEAR(moved.normalized().y, 0.8f, 1e-4f) << speed;
        engine::Object::Destroy(target->gameObject());
        // Gives the destruction a frame to take effect before the next target is made.
        Frame(kDt);
    }
}

TEST_F(TargetMoverTest, MountMovingFramesWalkTheMountAndCarryTheFace) {
    GameShare::moveSpeed = 2;
    Target* target = MakeWalker(FT::DoubleTH, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    Frame(kDt);
    ASSERT_NE(target->moveBase, nullptr);
    Transform* mount = target->TargetMountTrans[0];
    Frames(30, kDt);
    // 2 * 31 / 60 is about 1.03, counting the first frame, and still within the first leg of
    // length 2. The tolerance is one frame's travel.
    EXPECT_NEAR(mount->position().x, 2 * 31 * kDt, 2 * kDt);
    // The face keeps its offset from the mount, so its movement comes from the mount alone.
    EXPECT_EQ(target->TargetSurfaceTrans[0]->localPosition(), Vector3(0, 0, 1.5f));
    EXPECT_TRUE(target->surfaces[0]->reached);
}

TEST_F(TargetMoverTest, WindmillTurnsAboutItsOwnUpAxisAndNegativeSpeedTurnsBack) {
    for (float speed : {30.0f, -30.0f}) {
        GameShare::moveSpeed = speed;
        Target* target = SpawnTarget("Target_Windmill");
        Frame(kDt);
        ASSERT_NE(target->rotate, nullptr);
        Transform* part = target->rotate->transform();
        Quaternion start = part->localRotation();
        Frames(60, kDt);
        // 30 degrees per second for 60 frames make 30 degrees. Multiplying on the right of start
        // turns the part about its own up axis, not the world's.
        Quaternion expected = start * Quaternion::AngleAxis(speed * 60 * kDt, Vector3::up());
        EXPECT_LT(Quaternion::Angle(part->localRotation(), expected), 0.01f) << speed;
        // Seen from the archer the faces circle about the hub.
        Vector3 top = target->GetTargetCenter(0)->position();
        EXPECT_NEAR(top.z, 0.0f, 1e-4f);
        // The first frame, run before start was taken, turns the part as well: 61 frames of 0.5
        // degrees give 30.5. At radius 1.3 the face is then about 0.66 to the side, towards -x for
        // a positive speed.
        EXPECT_NEAR(speed > 0 ? -top.x : top.x, 1.3f * std::sin(30.5f * engine::Mathf::Deg2Rad), 1e-3f)
            << speed;
        engine::Object::Destroy(target->gameObject());
        Frame(kDt);
    }
}

TEST_F(TargetMoverTest, SideSwingTurnsBetweenSixtyAndThreeHundredDegrees) {
    GameShare::moveSpeed = 90;
    GameObject* part = GameObject::Create("rotate");
    auto* yeg = part->AddComponent<TargetYeg>();
    yeg->CurrentYegType = TargetYeg::YegType::LR;
    bool sawUpper = false, sawLower = false;
    for (int i = 0; i < 400; ++i) {
        Frame(kDt);
        float y = part->transform()->localEulerAngles().y;
        // Angles are read from 0 to 360, so a swing of 60 either way shows as 0 to 60 or 300 to
        // 360.
        EXPECT_TRUE(y <= 60.0001f || y >= 299.9999f) << y;
        // Compared exactly: the swing has to stop on the limit itself. At 1.5 degrees a frame, 400
        // frames are enough to reach both ends.
        sawUpper |= y == 60.0f;
        sawLower |= y == 300.0f;
    }
    EXPECT_TRUE(sawUpper);
    EXPECT_TRUE(sawLower);
    EXPECT_NEAR(part->transform()->localEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(TargetMoverTest, FrontBackSwingStaysWithinThirtyOfNinetyAndKeepsTheOtherAngles) {
    GameShare::moveSpeed = 90;
    GameObject* part = GameObject::Create("rotate");
    part->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));
    auto* yeg = part->AddComponent<TargetYeg>();
    yeg->CurrentYegType = TargetYeg::YegType::FB;
    float lowest = 360, highest = 0;
    for (int i = 0; i < 300; ++i) {
        Frame(kDt);
        Vector3 e = part->transform()->localEulerAngles();
        lowest = std::min(lowest, e.x);
        highest = std::max(highest, e.x);
        // The smaller of the angle and its distance to 360, so that 359.995 counts as 0.005 away
        // from zero.
        EXPECT_LT(std::min(e.y, 360 - e.y), 1e-2f) << e.y;
        EXPECT_LT(std::min(e.z, 360 - e.z), 1e-2f) << e.z;
    }
    // The limits lie 60 degrees on either side of the starting angle of 90.
    EXPECT_FLOAT_EQ(highest, 150.0f);
    EXPECT_FLOAT_EQ(lowest, 30.0f);
}

TEST_F(TargetMoverTest, SlidingBarTurnsBackAtFourPointOne) {
    const struct {
        // flag is a factor that flips at a limit, not a mark of the side. With speed 2 a bar
        // starting at -6 is put on -4.1 and its flag goes from 1 to -1, just as for one starting
        // at 5. A negative speed moves left while flag is still 1.
        float speed, startX, afterFirstFrame, flag;
    } cases[] = {
        {2, 0, 2 * kDt, 1},
        {-2, 0, -2 * kDt, 1},
        {2, 5, 4.1f, -1},
        {2, -6, -4.1f, -1},
    };
    for (const auto& k : cases) {
        GameShare::moveSpeed = k.speed;
        GameObject* bar = GameObject::Create("rotate");
        bar->transform()->SetLocalPosition(Vector3(k.startX, 1, 0));
        auto* move = bar->AddComponent<TargetLRMove>();
        Frame(kDt);
        EXPECT_NEAR(bar->transform()->localPosition().x, k.afterFirstFrame, 1e-5f) << k.startX;
        EXPECT_FLOAT_EQ(bar->transform()->localPosition().y, 1.0f);
        EXPECT_FLOAT_EQ(move->flag, k.flag) << k.startX;
        // 600 frames at speed 2 add up to 20 units, enough to meet both limits.
        for (int i = 0; i < 600; ++i) {
            Frame(kDt);
            // No tolerance for overshoot: a step past the limit must be corrected within the same
            // frame.
            EXPECT_LE(std::abs(bar->transform()->localPosition().x), 4.1f);
        }
        engine::Object::Destroy(bar);
        Frame(kDt);
    }
}

TEST_F(TargetMoverTest, StandAloneSliderKeepsItsTemplateSpeed) {
    // Deliberately unlike the slider's own 0.5. If this value were used, the first second would
    // cover 7 units instead of half a unit.
    GameShare::moveSpeed = 7;
    GameObject* part = GameObject::Create("slider");
    auto* slider = part->AddComponent<TargetShezhun>();
    slider->speed = 0.5f;
    Frames(60, kDt);
    EXPECT_NEAR(part->transform()->localPosition().x, 0.5f, 1e-4f);
    EnableTargetMove(false);
    Frames(60, kDt);
    EXPECT_NEAR(part->transform()->localPosition().x, 0.5f, 1e-4f);
    EnableTargetMove(true);
    Frames(60, kDt);
    // Half a unit more, not a whole one: the paused second is not made up for.
    EXPECT_NEAR(part->transform()->localPosition().x, 1.0f, 1e-4f);
}

TEST_F(TargetMoverTest, EveryMoverStandsStillFromTheReleaseUntilTheCameraIsBack) {
    const char* kinds[] = {"Target_Circle",   "Target_Vertical",    "Target_FiveSquareH",
                           "Target_Windmill", "Target_TriangleYeg", "Target_BarMove"};
    GameShare::moveSpeed = 1.5f;
    for (const char* name : kinds) {
        Target* target = SpawnTarget(name);
        ASSERT_NE(target, nullptr);
        Frames(5, kDt);
        std::vector<float> moving = PoseOf(target);
        Frame(kDt);
        // Proves that one frame is enough to change the pose. Without that, standing still while
        // paused would mean nothing.
        EXPECT_NE(PoseOf(target), moving) << name << " moves";

        EnableTargetMove(false);
        std::vector<float> paused = PoseOf(target);
        Frames(90, kDt);
        EXPECT_EQ(PoseOf(target), paused) << name << " stands still while paused";

        EnableTargetMove(true);
        Frame(kDt);
        EXPECT_NE(PoseOf(target), paused) << name << " moves on";
        engine::Object::Destroy(target->gameObject());
        Frame(kDt);
    }
}

TEST_F(TargetMoverTest, StillTargetsIgnoreThePauseMessages) {
    Target* target = SpawnTarget("Target_Basic");
    Frame(kDt);
    std::vector<float> pose = PoseOf(target);
    EnableTargetMove(false);
    Frames(10, kDt);
    EnableTargetMove(true);
    Frames(10, kDt);
    EXPECT_EQ(PoseOf(target), pose);
    // Being of the Fix type is what sets this target apart from the moving kinds.
    EXPECT_EQ(target->MoveType, Target::TargetMoveType::Fix);
}

TEST_F(TargetMoverTest, DestroyedTargetStopsListening) {
    Target* target = SpawnTarget("Target_Circle");
    Frame(kDt);
    // Counted after the first frame, when the target is already listening, so the drop of exactly
    // one below is its own entry.
    size_t listening = UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::Msg_EnableTargetMove);
    engine::Object::Destroy(target->gameObject());
    Frame(kDt);
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::Msg_EnableTargetMove), listening - 1);
    // Both messages are sent once more with the target gone, to exercise the center without that
    // listener.
    EnableTargetMove(false);
    EnableTargetMove(true);
}
