// The tutorial: two coached arrows at 12 m, the wind step, the end dialog and leaving.
#include <string>

#include "engine/Localization.h"
#include "CampaignLevelSupport.h"
#include "campaign/GuidePanel.h"
#include "campaign/LobbyStandIn.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "gameplay/Target.h"
#include "shell/LayerOderManager.h"
#include "shell/MSGCenter.h"
#include "shell/MsgDefine.h"
#include "shell/TipsDoubleButtonWindow.h"

namespace {

// Tests steer by the static GuideWindow::step, waiting until it holds the value they need before
// they shoot or tap. An arrow is shot in step 1 and again in step 4. Reaching full draw moves
// those on to 2 and 5, and step 3 is the wind step between the arrows.
class GuideGameTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // Recording starts before a guide is entered, so Count covers the first run as well as a
        // replay.
        Record(MessageDefine::Msg_ShowGuideOver);
    }
    // A failing ASSERT_TRUE ends only this helper, not the calling test, which then goes on to its
    // own checks.
    static void EnterGuide() {
        ManagerScene::EnterGameMode(ManagerScene::GuideTemplate, false);
        ASSERT_TRUE(StepUntil([] { return GuideWindow::step == 1; })) << "step 1 never came";
    }
    static GuideWindow* Window() { return Win<GuideWindow>(UIWindowName::Guide); }
    // Tests the guide and its control before shooting, so a guide that has already gone gives
    // false and fails the caller's assertion instead of dereferencing null.
    bool ShootGuide() { return Guide() && Guide()->contrl.Get() && Shoot(Guide()->contrl.Get()); }
    // The wind step waits for a tap anywhere; the player may draw once the banner has moved away.
    static void TapThroughWind() {
        // Press and release get a frame each, so that the game can see Began before Ended arrives.
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, kPlayPoint);
        Frame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, kPlayPoint);
        Frame();
    }
    // Both arrows, up to the end dialog.
    void PlayBothArrows() {
        ASSERT_TRUE(ShootGuide());
        // There is no waiting here: step 3 and its wind must already be set when the first shot
        // returns.
        ASSERT_EQ(GuideWindow::step, 3);
        EXPECT_FLOAT_EQ(Rules().Wind, 2.0f);
        EXPECT_EQ(Rules().WindDir, 1);
        TapThroughWind();
        ASSERT_TRUE(StepUntil([] { return GuideWindow::step == 4; }));
        ASSERT_TRUE(ShootGuide());
        ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::TipsDoubleButton); }));
    }
    // Gives null while the scene has no controller or one without a LobbyStandIn, so StepUntil can
    // poll it to learn when the guide has given way to the lobby.
    static engine::GameObject* MenuController() {
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go && go->GetComponent<LobbyStandIn>() ? go : nullptr;
    }
};

TEST_F(GuideGameTest, TwoArrowsAtTwelveMetresReachTheEndDialog) {
    EnterGuide();
    ASSERT_NE(Guide()->JianBa(), nullptr);
    // The object's z and the config's TargetDistance are separate values, and both must say 12 m.
    EXPECT_FLOAT_EQ(Guide()->JianBa()->transform()->position().z, GuideGame::kDistance);
    EXPECT_FLOAT_EQ(SingleGameConfig::config->TargetDistance, 12.0f);
    EXPECT_FLOAT_EQ(Rules().Wind, 0.0f) << "the first arrow has no wind";

    std::vector<int> stepsSeen;
    // Reading the step inside the handler captures its value at the moment of the aim message; by
    // the end of the shot it has moved on.
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_AimPos, funmsg(this, "aim", [&](const MsgData&) {
                                             stepsSeen.push_back(GuideWindow::step);
                                         }));
    PlayBothArrows();
    EXPECT_EQ(Count(MessageDefine::Msg_ShowGuideOver), 1);
    EXPECT_GE(Rules().CurBull, 1) << "the second arrow hit the target";
    // Full draw moved step 1 to 2 and step 4 to 5.
    EXPECT_EQ(stepsSeen, (std::vector<int>{2, 5}));
    // The handler refers to the local stepsSeen, so it must be removed before the test body ends.
    // The lambda given here is only a filler: the owner and the name "aim" are what match the
    // registration.
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_AimPos, funmsg(this, "aim", [](const MsgData&) {}));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    EXPECT_EQ(tip->contentTxt->text(), engine::LocalizationManager::GetTranslation("Perfect!Now you finished the tutorial"));
}

TEST_F(GuideGameTest, GoToMatchMarksTheTutorialDoneAndOpensHome) {
    EnterGuide();
    PlayBothArrows();
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();
    ASSERT_TRUE(StepUntil([] { return MenuController() != nullptr; }));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CompleteGuide", 0), 1);
    EXPECT_EQ(MenuController()->GetComponent<LobbyStandIn>()->GoToView, UIWindowName::Home);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_FALSE(Showing(UIWindowName::Guide));
}

TEST_F(GuideGameTest, TryAgainRunsBothArrowsAgainFromStepOne) {
    EnterGuide();
    PlayBothArrows();
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickRight();
    ASSERT_TRUE(StepUntil([] { return GuideWindow::step == 1; }));
    EXPECT_FLOAT_EQ(Rules().Wind, 0.0f);
    // The flag is already true before the first arrow of the replay, so it cannot be used to tell
    // which arrow is due.
    EXPECT_TRUE(Guide()->secondArrow);
    EXPECT_FALSE(Window()->windAnimObj->activeSelf());
    PlayBothArrows();
    // One message per completed run, counted over both. Finishing the arrows does not set
    // CompleteGuide, which stays 0 until the player leaves.
    EXPECT_EQ(Count(MessageDefine::Msg_ShowGuideOver), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CompleteGuide", 0), 0);
}

TEST_F(GuideGameTest, TheTutorialSetsItsOwnModeWindAndAimItem) {
    // These starting values differ from the ones expected below, so the mode, wind and aim checks
    // cannot pass on leftovers.
    GameShare::CurMode = 3;
    Rules().Wind = 4.5f;
    Rules().WindDir = 0;
    Rules().HaveAim = true;
    EnterGuide();
    EXPECT_EQ(GameShare::CurMode, 1);
    EXPECT_FLOAT_EQ(Rules().Wind, 0.0f);
    EXPECT_FALSE(Rules().HaveAim);
    EXPECT_EQ(ShotRules::Current().TargetDistance(), 12.0f);
}

TEST_F(GuideGameTest, TheBackKeyQuitsOnlyOnceTheWindowIsInteractable) {
    ManagerScene::EnterGameMode(ManagerScene::GuideTemplate, false);
    // EnterGuide would wait until step 1, which is too late here: the first back press has to
    // arrive while the window is still in its Enter state.
    ASSERT_TRUE(StepUntil(
        [] { return Showing(UIWindowName::Guide) && Window()->CurState() == UIWindowState::Enter; }));
    RunFor(0.5f);
    UI()->OnBackPress();
    // Gives a wrongly accepted quit time to show, and keeps the two back presses more than half a
    // second apart.
    RunFor(0.6f);
    EXPECT_NE(Guide(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CompleteGuide", 0), 0);
    ASSERT_TRUE(StepUntil([] { return GuideWindow::step == 1; }));
    UI()->OnBackPress();
    ASSERT_TRUE(StepUntil([] { return MenuController() != nullptr; }));
    // Leaving by the back key marks the tutorial done too, just as the dialog's left button does.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CompleteGuide", 0), 1);
}

TEST_F(GuideGameTest, AGuidePanelShowsItsHintSwallowsTheBackKeyAndGoesOnRequest) {
    struct Case {
        int mode;
        bool sight;
    };
    // The two hints exclude each other: mode 1 shows the bow sight and hides the wind, mode 2 does
    // the reverse.
    for (Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.mode);
        engine::GameObject* go = engine::GameObject::Create("GuidePanel");
        auto* panel = go->AddComponent<GuidePanel>();
        panel->bowsight = engine::GameObject::Create("bowsight", go->transform());
        panel->wind = engine::GameObject::Create("wind", go->transform());
        panel->mode = c.mode;
        Frame();
        EXPECT_EQ(panel->bowsight->activeSelf(), c.sight);
        EXPECT_EQ(panel->wind->activeSelf(), !c.sight);
        // Exactly one panel also holds in the second pass, because the first pass ends by checking
        // that its panel has left the list.
        ASSERT_EQ(LayerOderManager::GetInstance().Panels().size(), 1u);
        EXPECT_EQ(LayerOderManager::GetInstance().Panels().back(), panel);
        MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_KeyBack);
        Frame();
        EXPECT_TRUE(go->IsAlive()) << "the back key does nothing to it";

        MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_RemoveGuide);
        Frame();
        // Removal is delayed: the panel outlives the request by at least a frame and is off the
        // layer list 0.15 s later.
        EXPECT_TRUE(go->IsAlive());
        RunFor(0.15f);
        EXPECT_TRUE(LayerOderManager::GetInstance().Panels().empty());
    }
}

}  // namespace
