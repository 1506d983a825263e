// One arrow from touch to "Msg_Ready" in the test range, through the shooter, the arrow and the camera.
#include <algorithm>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/GameShare.h"

using engine::Vector2;

namespace {

// Plays whole shots in the shot scene and checks their messages, their score and the state they
// leave behind. The first test joins the two lists below and compares them with the recorder's
// complete log, so a missing, repeated or swapped message fails; bool payloads are part of each
// entry's text. The second fires three arrows in one scene, where state left over from one shot
// would spoil the next.
const std::vector<std::string> kUntilRelease = {"Msg_EnablePasue(false)",
                                                "Msg_OnVertical",
                                                "Msg_AimPos",
                                                "Msg_DisableAim",
                                                "Msg_HitPos",
                                                "Msg_EnableTargetMove(false)",
                                                "Msg_Shoot",
                                                "Msg_ScreenBlink(false)"};
const std::vector<std::string> kAfterLanding = {"Msg_ShowScoreAnim", "Msg_CameraGoBack", "Msg_Ready",
                                                "Msg_EnableTargetMove(true)"};

}  // namespace

class ShotCycleTest : public ShotTest {};

TEST_F(ShotCycleTest, OneArrowFollowsTheShotProtocolFromTouchToReadyAndIsBookedOnce) {
    // The aim view looks straight at the target 5 cm right of and 1 cm above its centre (an X); dragging
    // right turns the aim for as long as the finger is held out.
    struct Case {
        const char* what;
        Vector2 drag;
        // Frames between the drag and the release. The aim keeps turning meanwhile, so the grade
        // depends on this count as much as on the drag: 64 to the right for 17 frames ends in the
        // 7 ring.
        int holdFrames;
        int grade;
        bool colliderHit;
    };
    const Case cases[] = {
        {"centre", {0, 0}, 1, 11, true},
        {"a ring", {64, 0}, 17, 7, true},
        {"off the target", {300, 0}, 60, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Reset();
        ShotScene& s = Scene();
        // Listens from before the scene's first frame, so a protocol message sent during that
        // frame would also show up in the comparison.
        ProtocolRecorder rec;
        engine::LogCapture cap;
        ShotScene::Frame();

        // Starts far behind the range so that the first sampled camera position replaces it.
        float farthestCamera = -100.0f;
        s.Press();
        ASSERT_TRUE(ShotScene::StepUntil([&] { return s.shooter()->cameraFollowPos; }));
        if (c.drag != Vector2::zero()) s.MoveTo(ShotScene::kPlayPoint + c.drag);
        ShotScene::Frames(c.holdFrames);
        s.Release();
        ASSERT_TRUE(ShotScene::StepUntil([&] {
            farthestCamera = std::max(farthestCamera, s.camera()->transform()->position().z);
            return s.readyCount() == 1;
        }));
        // Msg_EnableTargetMove(true) comes after Msg_Ready in the expected order. The wait above
        // may end before it is sent, and these frames let it arrive.
        ShotScene::Frames(2);

        std::vector<std::string> expected = kUntilRelease;
        expected.insert(expected.end(), kAfterLanding.begin(), kAfterLanding.end());
        EXPECT_EQ(rec.log, expected);
        // A miss is booked too, as a single 0; an empty list or a second entry fails.
        EXPECT_EQ(s.rules().booked, std::vector<int>{c.grade});
        EXPECT_EQ(s.rules().arrowsUsed, 1);
        EXPECT_EQ(GameShare::HitCollider, c.colliderHit);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_LE(farthestCamera, s.options().distance - 1.0f);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);

        // Ready for the next arrow: camera, aim and a fresh arrow back in place.
        EXPECT_TRUE(s.shooter()->canOp);
        EXPECT_EQ(s.camera()->transform()->position(), s.shotCamera()->ReadyPos);
        EXPECT_FLOAT_EQ(s.camera()->fieldOfView(), 60.0f);
        EXPECT_EQ(s.shooter()->transform()->localEulerAngles(), engine::Vector3::zero());
        // One arrow is the one just shot, which has stay set even after a miss, and the other is
        // the fresh one that arrow() returns.
        ASSERT_EQ(s.arrows().size(), 2u);
        EXPECT_TRUE(s.arrows()[0]->stay);
        EXPECT_FALSE(s.arrow()->shoot || s.arrow()->stay);
    }
}

TEST_F(ShotCycleTest, TheNextArrowShootsLikeTheFirst) {
    ShotScene& s = Scene();
    ShotScene::Frame();
    EXPECT_EQ(s.ShootOnce(), 11);
    // The same drag and hold as the "a ring" case above, so the second arrow must score the same 7
    // as a first one does.
    EXPECT_EQ(s.ShootOnce({64, 0}, 17), 7);
    EXPECT_EQ(s.ShootOnce(), 11);
    EXPECT_EQ(s.rules().booked, (std::vector<int>{11, 7, 11}));
    // Three arrows shot and one waiting, which is why the loop below stops before the last.
    EXPECT_EQ(s.arrows().size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.arrows()[static_cast<size_t>(i)]->stay) << i;
}
