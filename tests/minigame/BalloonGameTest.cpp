// The balloon game through its real controller, pools, archer and arrows: the game set up by Play, one
// arrow per shot whatever the replays before it, an arrow's path bursting every balloon it crosses once,
// the end of a game putting the view and the hand at rest, and nothing growing over replays.
#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "data/PlayerDataTestSupport.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/tween/TweenExtensions.h"
#include "gameplay/Breath.h"
#include "minigame/ARArrowCotrl.h"
#include "minigame/ARGame.h"
#include "minigame/ARGameConfig.h"
#include "minigame/ARHeroContrl.h"
#include "minigame/ArrowPool.h"
#include "minigame/Qiqiu.h"
#include "minigame/QiqiuPool.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Instance().RunListener(id, data);
}

}  // namespace

class BalloonGameTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        ManagerScene::ResetForTests();
        GameData::GetInstance()->GetData();
        UIManager::BuildUIRoot();
        ManagerScene::SetCurScene(engine::GameObject::Create("Scene")->transform());
        engine::Random::InitState(11);
        engine::GameObject* root = ManagerScene::CreateSceneController(ARGame::TemplatePath, true);
        ASSERT_NE(root, nullptr);
        game_ = root->GetComponent<ARGame>();
        ASSERT_NE(game_, nullptr);
    }
    void TearDown() override {
        ManagerScene::ResetForTests();
        PlayerDataTest::TearDown();
    }
    static void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine::Engine::Step(kStep);
    }
    // The shot the archer sends at full draw and release, aimed at `point`.
    static void Fire(const engine::Vector3& point) {
        Send(MessageDefine::Msg_HitPos, point);
        Send(MessageDefine::Msg_Shoot);
    }
    int Flying() const {
        int n = 0;
        for (ARArrowCotrl* a : game_->aPool->usingList) n += a->shoot ? 1 : 0;
        return n;
    }
    ARGame* game_ = nullptr;
};

TEST_F(BalloonGameTest, PlaySetsUpNineBalloonsAndTheArcherAndEachShotFiresOneArrowAfterAnyReplays) {
    Send(MessageDefine::Msg_ARStart);
    Run(2.0f);
    EXPECT_TRUE(game_->canStart);
    EXPECT_EQ(game_->qPool->usingList.size(), 9u);
    ASSERT_TRUE(ARGameConfig::Hand1.Get());
    EXPECT_TRUE(ARGameConfig::Hand1->gameObject()->activeSelf());
    ASSERT_TRUE(game_->contrl1.Get());
    EXPECT_TRUE(game_->contrl1->canOp);
    // Every balloon floats in front of the camera.
    for (Qiqiu* q : game_->qPool->usingList) EXPECT_GT(q->transform()->position().z, 3.9f);

    for (int replays : {0, 1, 3}) {
        SCOPED_TRACE(replays);
        for (int i = 0; i < replays; ++i) {
            Send(MessageDefine::Msg_Retry);
            Run(0.3f);
        }
        Fire(engine::Vector3(0, 1.6f, 30));
        EXPECT_EQ(Flying(), 1);
        Run(3.0f);
        EXPECT_EQ(Flying(), 0);
        Send(MessageDefine::Msg_Ready);
    }
    // Ten replays later nothing has grown: the balloons in play stay nine and the pools make no more.
    const int balloonsMade = game_->qPool->made;
    const int arrowsMade = game_->aPool->made;
    for (int i = 0; i < 10; ++i) {
        Send(MessageDefine::Msg_GameOver);
        Send(MessageDefine::Msg_Retry);
        Run(0.5f);
    }
    EXPECT_EQ(game_->qPool->usingList.size(), 9u);
    EXPECT_EQ(game_->qPool->made, balloonsMade);
    EXPECT_EQ(game_->aPool->made, arrowsMade);
}

TEST_F(BalloonGameTest, AnArrowBurstsEveryBalloonOnItsPathOnceAndEachCountsItsValue) {
    Send(MessageDefine::Msg_ARStart);
    Run(2.0f);
    game_->qPool->UnuseAll();
    Run(0.1f);
    // Two balloons on one line ahead, one beside it.
    const engine::Vector3 from = ARGameConfig::HandBreath1->GetHandArrowPos();
    Qiqiu* a = game_->qPool->GetQiqiu();
    Qiqiu* b = game_->qPool->GetQiqiu();
    Qiqiu* c = game_->qPool->GetQiqiu();
    a->Begin();
    b->Begin();
    c->Begin();
    a->speed = b->speed = c->speed = 0.0f;
    a->SetScore(2);
    b->SetScore(3);
    c->SetScore(1);
    a->transform()->SetPosition(from + engine::Vector3(0, 0, 6));
    b->transform()->SetPosition(from + engine::Vector3(0, 0, 14));
    c->transform()->SetPosition(from + engine::Vector3(3, 0, 10));
    ARGameConfig::TotalScore = 0;
    int bursts = 0;
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_ShowScoreAnim,
                                         funmsg(this, "burst", [&bursts](const MsgData&) { ++bursts; }));
    Fire(from + engine::Vector3(0, 0, 30));
    Run(3.0f);
    EXPECT_EQ(ARGameConfig::TotalScore, 5);
    EXPECT_EQ(bursts, 2);
    EXPECT_TRUE(a->die);
    EXPECT_TRUE(b->die);
    EXPECT_FALSE(c->die);
    // A burst balloon is hit by nothing more.
    EXPECT_FALSE(a->HitBy(from, from + engine::Vector3(0, 0, 30)));
}

TEST_F(BalloonGameTest, TheEndOfAGamePutsTheViewAndTheHandAtRest) {
    Send(MessageDefine::Msg_ARStart);
    Run(2.0f);
    ARHeroContrl* archer = game_->contrl1.Get();
    ASSERT_NE(archer, nullptr);
    archer->ShootCamera->SetFieldOfView(40.0f);
    archer->CameraViewTween = engine::DOFieldOfView(archer->ShootCamera, 30.0f, 5.0f);
    ARGameConfig::Hand1->SetLocalPosition(archer->ZoomPos);
    Send(MessageDefine::Msg_GameOver);
    Run(0.5f);
    EXPECT_FLOAT_EQ(archer->ShootCamera->fieldOfView(), 60.0f);
    EXPECT_FALSE(archer->canOp);
    EXPECT_EQ(game_->qPool->usingList.size(), 0u);
    Send(MessageDefine::Msg_Retry);
    Run(0.5f);
    EXPECT_EQ(ARGameConfig::Hand1->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(ARGameConfig::TotalScore, 0);
    EXPECT_FLOAT_EQ(ARGameConfig::TimeRemain, 60.0f);
}
