// The shot camera's slow motion on an X and the arrow's stick shake.
#include <algorithm>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

// Fires one shot per case in a full shot scene and watches the frames after the release, while the
// camera's slow motion and the arrow's shake run. Both tests press, wait until cameraFollowPos
// turns true and only then release. They sample inside the StepUntil predicate, because the values
// of interest last just a few frames. Engine::Reset and a newly built scene open each loop pass,
// so no case builds on the shot before it.
class ShotCameraTest : public ShotTest {};

TEST_F(ShotCameraTest, SlowMotionOnAnXAlwaysEndsAtTimeScaleOne) {
    struct Case {
        float distance;
        bool sticksInSlowMotion;  // short ranges: the arrow arrives while the close-up still runs
    };
    const Case cases[] = {{10, false}, {18, false}, {5, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        engine::Engine::Reset();
        ShotSceneOptions o;
        o.distance = c.distance;
        ShotScene& s = Scene(o);
        ShotScene::Frame();
        s.Press();
        ASSERT_TRUE(ShotScene::StepUntil([&] { return s.shooter()->cameraFollowPos; }));
        s.Release();
        ShotScene::Frame();
        ASSERT_EQ(s.arrows()[0]->result, 11);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
        EXPECT_FLOAT_EQ(s.camera()->fieldOfView(), 44.0f);

        float slowest = 1.0f;
        // -1 stands for "not stuck yet". The first sample that finds stay set replaces it, and
        // later samples leave that value alone.
        float scaleWhenStuck = -1.0f;
        ASSERT_TRUE(ShotScene::StepUntil(
            [&] {
                slowest = std::min(slowest, Time::timeScale());
                if (scaleWhenStuck < 0 && s.arrows()[0]->stay) scaleWhenStuck = Time::timeScale();
                return s.readyCount() == 1;
            },
            1200));
        // At 10 and 18 the scale must come down to about 0.01, with a little room for rounding. At
        // 5 and 3 the arrow lands sooner, so anything below the 0.4 seen at the release is enough.
        EXPECT_LT(slowest, c.sticksInSlowMotion ? 0.4f : 0.0101f);
        EXPECT_EQ(scaleWhenStuck, 1.0f);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(s.camera()->fieldOfView(), 60.0f);
        EXPECT_EQ(s.rules().booked, std::vector<int>{11});
    }
}

TEST_F(ShotCameraTest, TheStuckArrowShakesAboutItsHeadAndEndsInThePoseItStuckIn) {
    for (int seed : {1, 7, 42}) {
        SCOPED_TRACE(seed);
        engine::Engine::Reset();
        engine::Random::InitState(seed);
        ShotScene& s = Scene();
        ShotScene::Frame();
        ArrowCotrl* arrow = s.arrow();
        Vector3 stuckPosition, stuckHead;
        Quaternion stuckRotation;
        bool stuck = false;
        // The pose is copied inside the listener, as the message goes out. A copy taken after
        // StepUntil returns could already contain part of the shake.
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_ShowScoreAnim,
                                             funmsg(&stuck, "stuck", [&](const MsgData&) {
                                                 stuck = true;
                                                 stuckPosition = arrow->transform()->position();
                                                 stuckRotation = arrow->transform()->rotation();
                                                 stuckHead = arrow->Head->position();
                                             }));
        s.Press();
        ASSERT_TRUE(ShotScene::StepUntil([&] { return s.shooter()->cameraFollowPos; }));
        s.Release();
        ASSERT_TRUE(ShotScene::StepUntil([&] { return stuck; }, 600));
        // The handler passed here is a different, empty lambda, so the owner and the name have to
        // identify the entry. It must go before the pass ends because the registered handler
        // writes to locals of this pass.
        UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_ShowScoreAnim,
                                           funmsg(&stuck, "stuck", [](const MsgData&) {}));

        // The head sits in the face's plane and stays put while the tail wiggles.
        EXPECT_NEAR(stuckHead.z, s.target()->GetTargetCenter(0)->position().z, 1e-4f);
        float widest = 0.0f;
        ASSERT_TRUE(arrow->shake);
        ASSERT_TRUE(ShotScene::StepUntil(
            [&] {
                widest = std::max(widest, Quaternion::Angle(arrow->transform()->rotation(), stuckRotation));
                EXPECT_NEAR(Vector3::Distance(arrow->Head->position(), stuckHead), 0.0f, 1e-4f);
                return !arrow->shake;
            },
            120));
        // An arrow that never moved would satisfy the head, position and final rotation checks, so
        // a visible swing is demanded as well.
        EXPECT_GT(widest, 0.5f);
        EXPECT_NEAR(Vector3::Distance(arrow->transform()->position(), stuckPosition), 0.0f, 1e-5f);
        EXPECT_LT(Quaternion::Angle(arrow->transform()->rotation(), stuckRotation), 1e-2f);
        // Thirty more frames show that nothing moves the arrow once the shake is over.
        ShotScene::Frames(30);
        EXPECT_NEAR(Vector3::Distance(arrow->transform()->position(), stuckPosition), 0.0f, 1e-5f);
    }
}
