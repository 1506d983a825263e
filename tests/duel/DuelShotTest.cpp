// The duel branches of the shooter and the arrow, with the duel rules as plain fields.
#include <memory>

#include "gameplay/ShotTestSupport.h"
#include "gameplay/GameShare.h"
#include "shell/MessageDefine.h"

using engine::Vector3;

class DuelShotTest : public ShotTest {};

TEST_F(DuelShotTest, InADuelTheZoomSideFollowsTheTurnAndTheShooterStoresTheGrade) {
    struct Case {
        bool myTurn;
        Vector3 zoom;
    };
    const Case cases[] = {{true, {-6.95f, 1.71f, 0.1f}}, {false, {7.05f, 1.71f, 0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myTurn);
        engine::Engine::Reset();
        ShotScene& s = Scene();
        auto duel = std::make_shared<BasicDuelRules>();
        duel->turnIndex = c.myTurn ? 1 : 2;
        duel->target1 = s.target();
        ShotRules::SetDuel(duel);
        GameShare::CurMode = 3;
        ShotScene::Frame();
        s.Press();
        ASSERT_TRUE(ShotScene::StepUntil([&] { return s.shooter()->cameraFollowPos; }));
        EXPECT_EQ(s.camera()->transform()->localPosition(), c.zoom);
        s.Release();
        ShotScene::Frame();
        // Seen from either side of the duel range the aim misses the test target; the shooter grades the
        // end of the ray on the local player's target all the same.
        auto stored = c.myTurn ? duel->GetSelfCurrentGrade() : duel->GetOppCurrentGradeLocal();
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(stored->valid);
        EXPECT_EQ(stored->result, -1);
        EXPECT_EQ(s.rules().arrowsUsed, 0);
    }
}

TEST_F(DuelShotTest, InADuelOnlyTheArrowOfThePlayerOnTurnTakesTheShot) {
    ShotScene& s = Scene();
    auto duel = std::make_shared<BasicDuelRules>();
    duel->target1 = s.target();
    ShotRules::SetDuel(duel);
    GameShare::CurMode = 3;
    ShotScene::Frame();
    ArrowCotrl* arrow = s.arrow();
    Vector3 aimed = s.target()->GetTargetCenter(0)->position();
    auto& centre = UnsafeMsgCenter::Instance();

    duel->turnIndex = 2;
    centre.RunListener(MessageDefine::Msg_HitPos, aimed);
    centre.RunListener(MessageDefine::Msg_Shoot);
    EXPECT_FALSE(arrow->shoot);
    EXPECT_EQ(arrow->transform()->localPosition(), Vector3(0, -5, 0));

    duel->turnIndex = 1;
    auto grade = std::make_shared<OneShotData>();
    grade->valid = true;
    grade->result = 9;
    duel->SetCurrentGrade(grade);
    centre.RunListener(MessageDefine::Msg_HitPos, aimed);
    centre.RunListener(MessageDefine::Msg_Shoot);
    EXPECT_TRUE(arrow->shoot);
    EXPECT_EQ(arrow->result, 9);
    EXPECT_EQ(duel->curGrade, 9);
    EXPECT_EQ(arrow->mode, 1);
    ASSERT_TRUE(ShotScene::StepUntil([&] { return arrow->stay; }, 300));
    EXPECT_NEAR(arrow->Head->position().z, aimed.z, 1e-4f);
}
