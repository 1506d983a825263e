// The aiming ray at release: its wind shift, and what a touch over the user interface does.
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "gameplay/GameShare.h"

using engine::Vector2;
using engine::Vector3;

// Checks two things that act on a shot from outside the aim: the wind and the user interface. The
// wind test compares where otherwise equal shots hit, each fired in a scene of its own after an
// engine reset. The touch test runs the same press, slide and release on two platforms, starting
// once on a blocker and once on the play area, and reads the outcome from the recorded messages
// and the shooter's state.
class ShotRayTest : public ShotTest {};

TEST_F(ShotRayTest, TheRayOriginMovesSidewaysByTheWindLessTheArrowsResistance) {
    auto hitPointOfOneShot = [this](const ShotSceneOptions& options) {
        engine::Engine::Reset();
        ShotScene& s = Scene(options);
        ShotScene::Frame();
        EXPECT_TRUE(s.ShootOnce().has_value());
        return s.lastHitPos();
    };
    // The reference shot uses the default options. Later hits are measured against it, so the
    // point the aim itself leads to cancels out.
    Vector3 still = hitPointOfOneShot({});
    struct Case {
        float wind;
        double defend;
        int side;
        // Wind times the part not resisted times 0.06, with the sign taken from side. For wind 3
        // and defend 5 that is 3 * (1 - 0.05) * 0.06 = 0.171; from defend 100 upwards it stays 0.
        float shift;  // world units along x
    };
    const Case cases[] = {
        {5, 40, 1, 5 * 0.6f * 0.06f},   // 0.18
        {5, 40, 0, -5 * 0.6f * 0.06f},  // side 0 pushes to -x
        {3, 5, 1, 3 * 0.95f * 0.06f},
        {5, 100, 1, 0},  // full resistance
        {5, 130, 1, 0},  // more than full: no shift the other way
        {0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wind) + " " + std::to_string(c.defend) + " " + std::to_string(c.side));
        ShotSceneOptions o;
        o.wind = c.wind;
        o.windDir = c.side;
        o.arrowLevel.id = 20101;
        o.arrowLevel.cate_id = 201;
        o.arrowLevel.defend = c.defend;
        Vector3 hit = hitPointOfOneShot(o);
        EXPECT_NEAR(hit.x - still.x, c.shift, 1e-4f);
        // Only x may differ: the shift is purely sideways and leaves height and depth alone.
        EXPECT_NEAR(hit.y, still.y, 1e-5f);
        EXPECT_NEAR(hit.z, still.z, 1e-5f);
    }
}

TEST_F(ShotRayTest, ATouchThatBeginsOverTheUserInterfaceNeverReachesTheShooter) {
    const Vector2 button(150, 150);
    struct Case {
        engine::RuntimePlatform platform;
        Vector2 press;
        bool draws;
    };
    const Case cases[] = {
        {engine::RuntimePlatform::LinuxPlayer, button, false},
        {engine::RuntimePlatform::Android, button, false},
        {engine::RuntimePlatform::LinuxPlayer, ShotScene::kPlayPoint, true},
        {engine::RuntimePlatform::Android, ShotScene::kPlayPoint, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + " " + c.press.ToString());
        engine::Engine::Reset();
        ShotScene& s = Scene();
        // Set before the first frame, so the whole touch is handled under one platform.
        engine::Application::SetPlatform(c.platform);
        s.AddUiBlocker(button, {200, 200});
        ShotScene::Frame();
        ProtocolRecorder rec;
        s.Press(c.press);
        ShotScene::Frames(10);
        // The finger slides onto the play area and lifts there after the draw would have locked.
        s.MoveTo(ShotScene::kPlayPoint + Vector2(10, 0));
        ShotScene::Frames(150);
        s.Release();
        ShotScene::Frames(5);
        if (c.draws) {
            ASSERT_FALSE(rec.log.empty());
            EXPECT_EQ(rec.log.front(), "Msg_EnablePasue(false)");
            EXPECT_EQ(s.rules().arrowsUsed, 1);
        } else {
            // The log must stay empty even though the finger spent 150 frames over the play area:
            // where the touch began decides.
            EXPECT_EQ(rec.log, std::vector<std::string>{});
            EXPECT_EQ(s.breath()->handAnim->GetCurrentAnimatorStateInfo().name, "idle");
            EXPECT_FLOAT_EQ(s.camera()->fieldOfView(), 60.0f);
            // Together with canOp this shows that the ignored touch left no half-started shot
            // which would block the next one.
            EXPECT_FALSE(s.shooter()->validTouch);
            EXPECT_TRUE(s.shooter()->canOp);
        }
    }
}
