// The aiming controller driven by injected touches: draw and zoom, the finger-offset rate, the limits,
// the sway of a still aim and the early release.
#include <cmath>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/Animator.h"
#include "engine/Time.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Pitch and yaw as signed degrees (up is negative pitch).
Vector2 Aim(const ShotScene& s) {
    Vector3 e = s.shooter()->transform()->localEulerAngles();
    return {Mathf::DeltaAngle(0.0f, e.x), Mathf::DeltaAngle(0.0f, e.y)};
}

// Press on the play area and run until the view is locked to the sight; the frames it took.
int DrawToAimView(ShotScene& s) {
    s.Press();
    int frames = 0;
    bool locked = ShotScene::StepUntil([&] {
        ++frames;
        return s.shooter()->cameraFollowPos;
    });
    EXPECT_TRUE(locked);
    return frames;
}

}  // namespace

class AimControlTest : public ShotTest {};

TEST_F(AimControlTest, TheDrawRunsAtThePullSpeedAndZoomsToSixtyMinusTheSightZoom) {
    struct Case {
        int bow;
        int sight;
        float lockSeconds;  // 2 s of draw clip at the bow's pull speed
        float fov;
    };
    const Case cases[] = {{101, 301, 2.0f, 58.0f}, {121, 305, 1.0f, 53.0f}, {111, 319, 2.0f / 1.5f, 37.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bow);
        engine::Engine::Reset();
        ShotSceneOptions o;
        o.bow = c.bow;
        o.sight = c.sight;
        ShotScene& s = Scene(o);
        ShotScene::Frame();
        int frames = DrawToAimView(s);
        EXPECT_NEAR(frames * ShotScene::kStep, c.lockSeconds, 2.5f * ShotScene::kStep);
        EXPECT_NEAR(s.camera()->fieldOfView(), c.fov, 0.05f);
        EXPECT_EQ(s.camera()->transform()->position(), s.breath()->GetCamera()->position());
        EXPECT_EQ(s.breath()->handAnim->GetCurrentAnimatorStateInfo().name, "lakai");
    }
}

TEST_F(AimControlTest, TheAimTurnsAtARateSetByTheFingersOffsetFromWhereItWentDown) {
    struct Case {
        Vector2 offset;  // pixels from the start point
        Vector2 rate;    // degrees per second of pitch and yaw
    };
    const Case cases[] = {
        {{64, 0}, {0, 64 * 6.565f * 0.01f}},           // constant gain below 65 px
        {{65, 0}, {0, 65 * 65 * 0.101f * 0.01f}},      // gain grows with the offset
        {{-64, 0}, {0, -64 * 6.565f * 0.01f}},         // finger left, aim left
        {{300, 0}, {0, 150 * 300 * 0.101f * 0.01f}},   // the cap applies to one factor only
        {{0, 100}, {-100 * 100 * 0.101f * 0.01f, 0}},  // finger up, aim up
        {{0, -30}, {30 * 6.565f * 0.01f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.ToString());
        engine::Engine::Reset();
        ShotScene& s = Scene();
        ShotScene::Frame();
        DrawToAimView(s);
        s.MoveTo(ShotScene::kPlayPoint + c.offset);
        ShotScene::Frame();
        Vector2 before = Aim(s);
        constexpr int kFrames = 20;  // a still finger sways from its 30th frame on
        ShotScene::Frames(kFrames);
        Vector2 turned = (Aim(s) - before) / (kFrames * ShotScene::kStep);
        EXPECT_NEAR(turned.x, c.rate.x, 1e-3f * (1 + std::fabs(c.rate.x)));
        EXPECT_NEAR(turned.y, c.rate.y, 1e-3f * (1 + std::fabs(c.rate.y)));
    }
}

TEST_F(AimControlTest, TheAimStopsAtItsLimitsAndMovingTheFingerBackTurnsItBackAtOnce) {
    struct Case {
        const char* what;
        Vector2 drag;
        int axis;     // 0 pitch, 1 yaw
        float limit;  // signed degrees
    };
    const Case cases[] = {
        {"right", {300, 0}, 1, 32.0f},
        {"left", {-300, 0}, 1, -32.0f},
        {"up", {0, 300}, 0, -25.6f},
        {"down", {0, -300}, 0, 32.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Reset();
        ShotScene& s = Scene();
        ShotScene::Frame();
        DrawToAimView(s);
        s.MoveTo(ShotScene::kPlayPoint + c.drag);
        float extreme = 0.0f;
        for (int i = 0; i < 120; ++i) {
            ShotScene::Frame();
            float a = Aim(s)[c.axis];
            if (std::fabs(a) > std::fabs(extreme)) extreme = a;
        }
        EXPECT_NEAR(extreme, c.limit, 1e-3f);
        // The sway may carry a still aim a little way back from the limit.
        EXPECT_NEAR(Aim(s)[c.axis], c.limit, 0.5f);
        EXPECT_EQ(s.shooter()->curTouchPos, ShotScene::kPlayPoint + c.drag);

        float atLimit = Aim(s)[c.axis];
        s.MoveTo(ShotScene::kPlayPoint + c.drag * 0.9f);
        ShotScene::Frame();
        EXPECT_LT(std::fabs(Aim(s)[c.axis]), std::fabs(atLimit) - 0.01f);
    }
}

TEST_F(AimControlTest, AStillAimSwaysFromItsThirtiethStillFrameAndAnyMoveRestartsTheCount) {
    ShotScene& s = Scene();
    ShotScene::Frame();
    DrawToAimView(s);
    Vector3 start = s.shooter()->transform()->localEulerAngles();
    int firstSwayFrame = 0;
    for (int frame = 1; frame <= 40 && !firstSwayFrame; ++frame) {
        ShotScene::Frame();
        if (s.shooter()->transform()->localEulerAngles() != start) firstSwayFrame = frame;
    }
    EXPECT_EQ(firstSwayFrame, 30);
    EXPECT_EQ(s.shooter()->miniBreathCount, 30);

    s.MoveTo(ShotScene::kPlayPoint + Vector2(0.02f, 0));
    ShotScene::Frame();
    EXPECT_EQ(s.shooter()->miniBreathCount, 0);
    s.MoveTo(ShotScene::kPlayPoint + Vector2(0.025f, 0));  // at most 0.01 px counts as still
    ShotScene::Frame();
    EXPECT_EQ(s.shooter()->miniBreathCount, 1);
}

TEST_F(AimControlTest, ReleasingBeforeTheAimViewCancelsTheDrawAndTheCameraReturns) {
    ShotScene& s = Scene();
    ShotScene::Frame();
    ProtocolRecorder rec;
    Vector3 origin = s.camera()->transform()->position();
    s.Press();
    ShotScene::Frames(90);  // the draw and the zoom are under way, the view not locked
    ASSERT_FALSE(s.shooter()->cameraFollowPos);
    EXPECT_NE(s.camera()->transform()->position(), origin);
    s.Release();
    ShotScene::Frames(2);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"Msg_EnablePasue(false)", "Msg_OnVertical", "Msg_DisableAim",
                                                 "Msg_EnablePasue(true)"}));
    EXPECT_FALSE(s.shooter()->canOp);
    EXPECT_EQ(s.breath()->handAnim->GetCurrentAnimatorStateInfo().name, "idle");

    // A touch during the way back is not taken.
    s.Press();
    ShotScene::Frames(2);
    s.Release();
    ShotScene::Frames(30);
    EXPECT_TRUE(s.shooter()->canOp);
    EXPECT_EQ(s.camera()->transform()->position(), origin);
    EXPECT_FLOAT_EQ(s.camera()->fieldOfView(), 60.0f);
    EXPECT_EQ(s.rules().arrowsUsed, 0);
    EXPECT_FALSE(s.arrow()->shoot);
    EXPECT_EQ(rec.log.size(), 4u);

    // The next touch draws afresh.
    DrawToAimView(s);
    EXPECT_EQ(s.shooter()->curTouchPos, ShotScene::kPlayPoint);
}
