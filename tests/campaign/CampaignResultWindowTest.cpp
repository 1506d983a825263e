// The level win and lose windows: stars, Next, the level-star text and the video coins.
#include <memory>

#include "CampaignLevelSupport.h"
#include "campaign/LobbyStandIn.h"
#include "campaign/SingleGameWindow.h"
#include "campaign/SingleLoseWindow.h"
#include "campaign/SingleWinWindow.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "platform/AdsManager.h"
#include "platform/AdsService.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "support/FakeGameServer.h"
#include "support/HostileAnswers.h"

namespace {

// Puts runs of a campaign level through the rules and then checks the window that reports them.
// Each test loads a progress text, sets the run's outcome straight on the SingleGameConfig
// singleton, has the rules settle it and steps frames until the window has entered. After that the
// tests call the window's click handlers directly and look at the effects: lit stars, open
// windows, the scene, the stored text and the requests a fake server received. The chosen level,
// the progress and the ad service are shared static state, so every test starts by loading the
// same progress and resetting the ads.
class CampaignResultWindowTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        AdsService::Reset();
        ASSERT_TRUE(GameData::GetInstance()->ConvertStringToLevels(kProgress));
    }
    void TearDown() override {
        AdsService::Reset();
        LevelPlayTest::TearDown();
    }
    // Newest level 5; levels 1 to 4 won with 3, 2, 1 and 3 stars.
    static constexpr const char* kProgress = "5!1,3;2,2;3,1;4,3;5,0";

    // A run of the level ended with these tasks done, settled by the rules, and its win window entered.
    SingleWinWindow* Won(int level, bool one, bool two, bool three, int score = 30) {
        // The level has to be chosen before InitCurData, which prepares the run from it. The task
        // flags come after that call because it clears the run, so flags set earlier would be
        // lost.
        SingleGameConfig::config = GameData::GetInstance()->LevelDic[level];
        Rules().InitCurData();
        Rules().CurData.OneComplete = one;
        Rules().CurData.TwoComplete = two;
        Rules().CurData.ThreeComplete = three;
        // No arrow is shot here: score and task flags are set independently, so a score of 30 does
        // not imply that any task is done.
        Rules().TotalBull = score;
        // Settling comes before the window is shown, so the window finds the stars, the saved
        // progress and the unlocked level in their final state.
        Rules().CalResult();
        UI()->Show(UIWindowName::SingleWin);
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
        // value. A window that never enters is therefore recorded as a failure, and the test goes
        // on.
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleWin); }));
        return Win<SingleWinWindow>(UIWindowName::SingleWin);
    }
    // Gives null until the current scene's controller carries a LobbyStandIn, so a test can poll
    // it while the scene change is still under way.
    static engine::GameObject* MenuController() {
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go && go->GetComponent<LobbyStandIn>() ? go : nullptr;
    }
};

TEST_F(CampaignResultWindowTest, TheStarsShownAreTheTasksDone) {
    struct Case {
        bool one, two, three;
        bool star1, star2, star3;
    };
    // The stars are not a plain count. Tasks one and three light the first and third star and
    // leave the middle one dark, yet task three alone lights the first star.
    for (Case c : {Case{true, false, false, true, false, false}, Case{true, false, true, true, false, true},
                   Case{true, true, false, true, true, false}, Case{true, true, true, true, true, true},
                   Case{false, false, true, true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.one << c.two << c.three);
        SingleWinWindow* win = Won(3, c.one, c.two, c.three);
        // The stars are read 1.5 seconds after the window entered, when the first one must have
        // come to rest at its normal scale of 1.
        RunFor(1.5f);
        EXPECT_EQ(win->star1->gameObject()->activeSelf(), c.star1);
        EXPECT_EQ(win->star2->gameObject()->activeSelf(), c.star2);
        EXPECT_EQ(win->star3->gameObject()->activeSelf(), c.star3);
        EXPECT_FLOAT_EQ(win->star1->localScale().x, 1.0f);
        // Without closing the window between cases, the wait in Won could be satisfied by the
        // window of the case before.
        UI()->Close(UIWindowName::SingleWin, false, true);
        Frame();
    }
}

TEST_F(CampaignResultWindowTest, NextIsOfferedOnlyWhenThereIsANextLevel) {
    EXPECT_TRUE(Won(5, true, false, false)->next->activeSelf());
    UI()->Close(UIWindowName::SingleWin, false, true);
    Frame();
    // The number before the exclamation mark is the newest level, followed by pairs of level and
    // stars. This makes 240, the last level, the newest one.
    ASSERT_TRUE(GameData::GetInstance()->ConvertStringToLevels("240!1,3;239,3;240,0"));
    EXPECT_FALSE(Won(240, true, false, false)->next->activeSelf());
    UI()->Close(UIWindowName::SingleWin, false, true);
    Frame();
    // A next level whose record is missing is no next level.
    GameData::GetInstance()->LevelDic[8] = nullptr;
    EXPECT_FALSE(Won(7, true, false, false)->next->activeSelf());
}

TEST_F(CampaignResultWindowTest, NextGoesToTheMapOpeningTheNextLevel) {
    SingleWinWindow* win = Won(5, true, true, false);
    win->OnClickNext();
    // Checked before another frame runs, so the click itself must have emptied the layer and not
    // the later scene change.
    EXPECT_EQ(UI()->LayerWindows(UIWindowLayer::Pop).size(), 0u);
    ASSERT_TRUE(StepUntil([] { return MenuController() != nullptr; }));
    EXPECT_EQ(MenuController()->GetComponent<LobbyStandIn>()->GoToView, UIWindowName::Map);
    // Level 5 was won, so the map is told to go to 5 + 1 = 6. The value waits in a static field
    // across the scene change.
    EXPECT_EQ(MapWindow::GotoLevel, 6);
}

TEST_F(CampaignResultWindowTest, TheLevelStarTextIsKeptWhenTheWindowClosesAtOnce) {
    SingleWinWindow* win = Won(5, true, true, false);
    // The click comes right after entering, with no time given to the stars. The text must still
    // show the win: 5,0 has become 5,2 and 6,0 is added as the new newest level.
    win->OnClickMenu();
    RunFor(2.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), "6!1,3;2,2;3,1;4,3;5,2;6,0");
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""),
              GameData::GetInstance()->ConvertLevelsToString());
}

TEST_F(CampaignResultWindowTest, TheVideoCoinsAreClaimedWithAFreshVerificationCode) {
    FakeGameServer server;
    engine::Settings::Set("server_base_url", server.baseUrl());
    server.SetReply(
        "verificationCode",
        FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"code":"one-time-7"}})"));
    server.SetReply(
        "reward/freeCoin",
        FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"current_coin":5400}})"));
    HttpNetWork::isLogin = true;
    // An old code is planted so that a claim reusing it can be told from one that carries the code
    // just fetched.
    HttpNetWork::vertificationCode = "stale";
    AdsManager::Build();
    Frame();
    // The ad is made ready before the window opens, since the video button is expected to be
    // usable as soon as the window has entered.
    AdsService::MakeReady(AdsManager::RewardedPlacementId);

    SingleWinWindow* win = Won(5, true, false, false);
    ASSERT_TRUE(win->video->interactable());
    win->OnClickSingleVideo();
    ASSERT_TRUE(AdsService::Finish(ShowResult::Finished));
    EXPECT_FALSE(win->video->interactable()) << "one reward per window";
    ASSERT_TRUE(RunUntilNet([] { return UserData::GetInstance()->GetCoin() == 5400; }));

    std::vector<std::string> paths;
    for (const auto& r : server.Received()) paths.push_back(r.path);
    // Comparing the whole list checks the order and also that nothing else was requested.
    ASSERT_EQ(paths, (std::vector<std::string>{"/Vantoril/verificationCode", "/Vantoril/reward/freeCoin"}));
    const std::string claim = server.Last("reward/freeCoin")->json;
    EXPECT_NE(claim.find("one-time-7"), std::string::npos) << claim;
    EXPECT_EQ(claim.find("stale"), std::string::npos) << claim;
}

TEST_F(CampaignResultWindowTest, AFailedClaimTouchesNoBalanceAndRetryAsksForANewCode) {
    FakeGameServer server;
    engine::Settings::Set("server_base_url", server.baseUrl());
    server.SetReply("verificationCode", FakeGameServer::Reply::Json(R"({"code":"500","success":"false"})"));
    HttpNetWork::isLogin = true;
    UserData::GetInstance()->SetCoin(70, true);
    SingleWinWindow* win = Won(5, true, false, false);
    // The reward handler is called directly, so this test needs no ad. The code request is
    // answered with an error, and the claim must then never be sent.
    win->OnRewardSuccessOnClickSingleVideo();
    ASSERT_TRUE(RunUntilNet([] { return Entered(UIWindowName::TipsDoubleButton); }));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(server.Last("reward/freeCoin"));
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 70);

    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();
    // Retry starts again from the code request instead of going straight to the claim, which makes
    // the second request another verificationCode.
    ASSERT_TRUE(RunUntilNet([&] { return server.RequestCount() == 2u; }));
    EXPECT_EQ(server.Received().back().path, "/Vantoril/verificationCode");
}

TEST_F(CampaignResultWindowTest, NoHostileAnswerToTheVideoCoinClaimTouchesTheBalance) {
    FakeGameServer server;
    engine::Settings::Set("server_base_url", server.baseUrl());
    // The code request succeeds in every case, so each bad answer meets the claim step and not the
    // one before it.
    server.SetReply(
        "verificationCode",
        FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"code":"one-time-7"}})"));
    HttpNetWork::isLogin = true;
    std::vector<HostileAnswer> answers = HostileAnswers(R"({"current_coin":5400})");
    // This answer has a valid success envelope and is wrong only in the type of the coin value, so
    // checking the envelope alone would not catch it.
    answers.push_back(
        {"mistyped coins",
         FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"current_coin":"lots"}})")});
    for (const HostileAnswer& h : answers) {
        SCOPED_TRACE(h.name);
        server.SetReply("reward/freeCoin", h.reply);
        UserData::GetInstance()->SetCoin(8765, true);
        // The server keeps counting across the cases, so each one is measured from its own
        // starting count.
        const size_t before = server.RequestCount();
        SingleWinWindow* win = Won(5, true, false, false);
        win->OnRewardSuccessOnClickSingleVideo();
        ASSERT_TRUE(RunUntilNet([] { return Entered(UIWindowName::TipsDoubleButton); }));
        EXPECT_EQ(server.RequestCount(), before + 2) << "the code, then the claim";
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), 8765);
        EXPECT_FALSE(Showing(UIWindowName::AddCurrency));
        // The error dialog must be gone before the next case, whose wait for that same dialog
        // would otherwise end at once.
        UI()->CloseAllWindow(false, true);
        Frame();
    }
}

TEST_F(CampaignResultWindowTest, TheLoseWindowListsTheTasksAndRetryClosesTheHud) {
    SingleGameConfig::config = GameData::GetInstance()->LevelDic[1];
    Rules().InitCurData();
    Rules().TotalBull = 7;
    UI()->Show(UIWindowName::SingleGame);
    UI()->Show(UIWindowName::SingleLose);
    ASSERT_TRUE(
        StepUntil([] { return Entered(UIWindowName::SingleLose) && Entered(UIWindowName::SingleGame); }));
    auto* lose = Win<SingleLoseWindow>(UIWindowName::SingleLose);
    EXPECT_EQ(lose->score->text(), "7");
    EXPECT_EQ(lose->task1Num->text(), "25");
    EXPECT_EQ(lose->task2->text(), GameData::GetInstance()->GetTaskDesc(2));
    EXPECT_EQ(lose->task3Num->text(), "1");
    lose->OnClickRetry();
    // Looked at straight after the click: retry closes both windows without having sent Msg_Ready
    // itself.
    EXPECT_EQ(Count(MessageDefine::Msg_Ready), 0);
    EXPECT_FALSE(Showing(UIWindowName::SingleGame));
    EXPECT_FALSE(Showing(UIWindowName::SingleLose));
}

}  // namespace
