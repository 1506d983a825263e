// The result screen: what it grants by outcome, chest slots and entry, the texts of the fee, the pot and
// the shoot-off, the counters of the reveal, the offers after it, Again, and the video reward's answers.
#include <gtest/gtest.h>

#include <string>

#include "duel/DuelScreensTestSupport.h"
#include "duel/FinalResWindow.h"
#include "duel/OneVsOneGameWindow.h"
#include "engine/Trace.h"
#include "platform/InterstitialController.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "support/TraceCapture.h"

using Config = OneVsOneGameConfig;
using engine::PlayerPrefs;

// Opens the result screen on matches finished by hand and checks money, chests, texts, follow-up
// windows and server answers. A test sets the arena and the outcome first, then calls Show, which
// waits until the window has entered, and runs frames to let the reveal finish. Showing the screen
// does not stand for the grant: the payout test calls GrantResult itself before it opens the
// window. The network tests answer through the fake server and wait with RunUntilNet. Since coins,
// preferences and match data are shared statics, tests with several rows restore them and close
// all windows between rows.
class FinalResWindowTest : public DuelScreensTest {
protected:
    void SetUp() override {
        DuelScreensTest::SetUp();
        // The balance that the coin checks start from: 3000 plus a prize, or 3000 unchanged.
        UserData::GetInstance()->SetCoin(3000, true);
        DataCache::Instance()->newBoxes.clear();
        SDKManager::PvpWinNum = 0;
    }
    // The video coins are handed over in the Show callback, which gets a BaseWindow and hence
    // needs the cast. EXPECT is used because ASSERT cannot leave a function that returns a value,
    // so the result may be null if the window did not open.
    FinalResWindow* Show(int videoCoin = 0) {
        UI()->Show(UIWindowName::FinalRes, true, [videoCoin](BaseWindow* w) {
            if (auto* f = dynamic_cast<FinalResWindow*>(w)) f->videoCoin = videoCoin;
        });
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::FinalRes); }, 5.0f));
        return Win<FinalResWindow>(UIWindowName::FinalRes);
    }
};

TEST_F(FinalResWindowTest, AWinnerIsPaidThePlayedArenasPrizeAndAChestWhileASlotIsFree) {
    struct Case {
        const char* name;
        int own, opp;
        int boxCount;
        bool free;
        int prize;
        bool chest;
        bool full;
        bool bubble;
    };
    // A free entry still wins the full 1000. Four boxes mean that the slots are full, so a winner
    // gets the prize and the full notice but no chest. A draw pays nothing, yet it shows the
    // bubble as a win does, while a loss does not.
    const Case cases[] = {
        {"win, slot free, paid", 2, 0, 2, false, 1000, true, false, true},
        {"win, slot free, free entry", 2, 1, 3, true, 1000, true, false, true},
        {"win, slots full, paid", 2, 1, 4, false, 1000, false, true, true},
        {"win, slots full, free entry", 2, 0, 4, true, 1000, false, true, true},
        {"loss, slot free", 0, 2, 2, false, 0, false, false, false},
        {"loss, slots full, free entry", 1, 2, 4, true, 0, false, false, false},
        {"draw, slot free", 1, 1, 2, false, 0, false, false, true},
        {"draw, slots full, free entry", 1, 1, 4, true, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the match of the row before, which would otherwise leave its grades and points in
        // the static config.
        Config::Init();
        Arena(4, 500, 1000);
        // Another arena's card wrote its prize last (a free entry or a refused dearer arena).
        PlayerPrefs::SetInt("ONEVSONEPRIZE", c.free ? 0 : 4000);
        Finished(c.own, c.opp, 3, c.boxCount);
        UserData::GetInstance()->SetCoin(3000, true);
        DataCache::Instance()->newBoxes.clear();
        SDKManager::PvpWinNum = 0;
        // These counters are kept in the preferences and grow from row to row, so they are
        // compared by difference.
        const int wins = PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0);
        const int totalWins = PlayerPrefs::GetInt("M_TOTALWIN", 0);

        // The result's grant comes first; the screen shows what it granted.
        OneVsOneGameWindow::GrantResult(Config::IsWin(), Config::rewardData.value_or(PvpRewardData{}));
        FinalResWindow* w = Show();
        ASSERT_NE(w, nullptr);
        // The exact sum also shows that opening the window did not pay a second time.
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), 3000 + c.prize);
        // ASSERT, since the first chest is read just below and must exist.
        ASSERT_EQ(DataCache::Instance()->newBoxes.size(), c.chest ? 1u : 0u);
        if (c.chest) {
            EXPECT_EQ(DataCache::Instance()->newBoxes[0].box_position, 2);
            EXPECT_EQ(DataCache::Instance()->newBoxes[0].box_quality, 3);
        }
        EXPECT_EQ(w->fullObj->activeSelf(), c.full);
        EXPECT_EQ(SDKManager::PvpWinNum, c.prize ? 1 : 0);
        // The fee stands on both sides until the pot flies.
        EXPECT_EQ(w->oppCoin->text(), "500");
        // Long enough for the whole reveal. Revealed is checked first, because the texts and cups
        // below are final only then.
        RunFor(6.0f);
        EXPECT_TRUE(w->Revealed());
        EXPECT_EQ(w->bubble->activeSelf(), c.bubble);
        EXPECT_EQ(w->selfWin->activeSelf(), c.prize > 0);
        // A draw counts as the opponent's side here, because this mark depends on the prize being
        // 0.
        EXPECT_EQ(w->oppWin->activeSelf(), c.prize == 0);
        EXPECT_EQ(PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0), wins + (c.prize ? 1 : 0));
        EXPECT_EQ(PlayerPrefs::GetInt("M_TOTALWIN", 0), totalWins + (c.prize ? 1 : 0));
        // The pot went to the winner's side (a draw's to the opponent's).
        EXPECT_EQ(w->selfCoin->text(), c.prize ? "1,000" : "0");
        EXPECT_EQ(w->oppCoin->text(), c.prize ? "0" : "1,000");
        // A win writes the played arena's 1000 over the stale value. Without a win the 0 or 4000
        // written above stays untouched.
        EXPECT_EQ(PlayerPrefs::GetInt("ONEVSONEPRIZE", 0), c.prize ? 1000 : (c.free ? 0 : 4000));
        // Without this the next row could find the old window instead of a fresh one.
        UI()->CloseAllWindow(false, true);
        RunFor(0.5f);
    }
}

TEST_F(FinalResWindowTest, TheRowsShowTheSetsPlayedAndTheShootOffDistances) {
    Arena(1, 100, 200);
    // One set each out of three: the helper gives the player two tens in set 1 and two sixes in
    // sets 2 and 3, and the opponent the reverse.
    Finished(1, 1, 3, 2);
    Config::Player1Grades[3][0] = Shot(9, 0.09989992f);  // shown with two decimals, as the score line does
    // The arrow is not valid, so its distance of 0.9 must not appear as 90 cm; the row shows
    // dashes.
    Config::Player2Grades[3][0] = Shot(0, 0.9f, false);
    FinalResWindow* w = Show();
    RunFor(5.0f);
    EXPECT_TRUE(w->set3->activeSelf());
    EXPECT_TRUE(w->set4->activeSelf());
    // Set 1 is 10 + 10 against 6 + 6.
    EXPECT_EQ(w->selfScore[0]->text(), "20");
    EXPECT_EQ(w->oppScore[0]->text(), "12");
    // Metres become centimetres, rounded to two decimals: 0.09989992 is 9.989992 cm and reads
    // 9.99.
    EXPECT_EQ(w->selfScore[3]->text(), "9.99cm");
    EXPECT_EQ(w->oppScore[3]->text(), "-- cm");
    // Set 1 went to the player: the player's cup, the opponent's empty slot.
    EXPECT_TRUE(w->selfCups[0]->activeSelf());
    EXPECT_TRUE(w->oppNoCups[0]->activeSelf());
    EXPECT_FALSE(w->oppCups[0]->activeSelf());
    EXPECT_TRUE(w->oppCups[1]->activeSelf());
}

TEST_F(FinalResWindowTest, ADuelOfTwoSetsHidesRowsThreeAndFourAndCountsATwoSetVictory) {
    Arena(1, 100, 200);
    // Only two sets are filled in, both won by the player, so there is nothing to show for set 3
    // or the shoot-off.
    Finished(2, 0, 2, 2);
    const int before = PlayerPrefs::GetInt("M_TOTAL_TWO_ROUND_VICTORY", 0);
    FinalResWindow* w = Show();
    EXPECT_FALSE(w->set3->activeSelf());
    EXPECT_FALSE(w->set4->activeSelf());
    // The victory is read after the reveal has had time to run, not right after the window opened.
    RunFor(4.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("M_TOTAL_TWO_ROUND_VICTORY", 0), before + 1);
}

TEST_F(FinalResWindowTest, AfterFiveWinsTheRateWindowComesBeforeAnyOfferElseALossOffersTheLoseGift) {
    engine::LogCapture logs;
    Arena(1, 100, 200);
    Finished(0, 2, 2, 2);
    LoseGiftData offer;
    offer.popup = true;
    offer.item_id = 102;
    // The offer stays in the config for both showings, so what differs the second time is the win
    // count.
    Config::loseGift = offer;
    SDKManager::PvpWinNum = 5;
    UserData::GetInstance()->rate = true;
    Show();
    RunFor(2.0f);
    // The rate window uses up the five wins. With the count back at 0, the same loss shown again
    // gets through to the gift.
    EXPECT_EQ(SDKManager::PvpWinNum, 0);
    EXPECT_TRUE(logs.Contains("PushWindow : Rate"));
    EXPECT_FALSE(logs.Contains("PushWindow : LoseGift"));
    UI()->CloseAllWindow(false, true);
    RunFor(0.5f);

    // A new capture, so that the check covers the second showing by itself.
    engine::LogCapture second;
    Show();
    RunFor(2.0f);
    EXPECT_TRUE(second.Contains("PushWindow : LoseGift"));
}

TEST_F(FinalResWindowTest, AgainWithoutTheFeeOpensTheCoinPromptAndStays) {
    engine::LogCapture logs;
    // The fee of 8000 is above the 3000 coins from SetUp, so Again cannot be paid.
    Arena(6, 8000, 16000);
    Finished(0, 2, 2, 2);
    FinalResWindow* w = Show();
    w->OnClickAgain();
    RunFor(1.0f);
    EXPECT_TRUE(logs.Contains("PushWindow : GotoCoinShop"));
    EXPECT_TRUE(Showing(UIWindowName::FinalRes));
}

TEST_F(FinalResWindowTest, TheVideoRewardChangesCoinsOnlyOnAnAcceptedAnswer) {
    struct Case {
        const char* name;
        FakeGameServer::Reply reply;
        int64_t coins;
        bool popUp;
    };
    // An accepted answer replaces the balance with the server's 7300; the 250 on the button is not
    // added locally. The refused answer carries a balance of 0 that must not be taken over, and an
    // accepted one without a balance counts as a failure.
    const Case cases[] = {
        {"accepted", FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"current_coin":7300,"current_cash":4}})"), 7300, true},
        {"refused", FakeGameServer::Reply::Json(R"({"code":"200","success":"false","data":{"current_coin":0}})"), 3000, false},
        {"no balance", FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{}})"), 3000, false},
        {"failed", FakeGameServer::Reply::Drop(), 3000, false},
    };
    HttpNetWork::isLogin = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena(1, 100, 200);
        Finished(0, 2, 2, 2);
        UserData::GetInstance()->SetCoin(3000, true);
        // The reward takes two requests: this code is fetched first and then sent along with the
        // claim.
        server_.SetReply("verificationCode",
                         FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"code":"v-9"}})"));
        server_.SetReply("reward/match/freeCoin", c.reply);
        // Starts at another position, so the wait below ends only when this click has changed it.
        SDKManager::videoPos = "coin";
        engine::LogCapture logs;
        FinalResWindow* w = Show(250);
        EXPECT_EQ(w->videoTxt->text(), "250");
        w->OnClickVideo();
        ASSERT_TRUE(RunUntilNet([] { return SDKManager::videoPos == FinalResWindow::kVideoLose; }));
        EXPECT_FALSE(Showing(UIWindowName::Waiting));
        // Stands for the end of the video, with true for one that was watched to the end.
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_VideoOver, true);
        // The button is locked at once, so a second press cannot claim the same reward while the
        // answer is on its way.
        EXPECT_FALSE(w->video->interactable());
        ASSERT_TRUE(RunUntilNet([this] { return server_.Last("reward/match/freeCoin").has_value(); }));
        // The result is not used here; the check on Waiting further down reports a window that
        // stayed.
        RunUntilNet([] { return !Showing(UIWindowName::Waiting); }, 3.0f);
        RunFor(0.5f);
        EXPECT_NE(server_.Last("reward/match/freeCoin")->json.find("v-9"), std::string::npos);
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), c.coins);
        EXPECT_FALSE(Showing(UIWindowName::Waiting)) << "Waiting never stays over a tip or the pop-up";
        // Exactly one of the two appears: the pop-up for an accepted reward, the tip for
        // everything else.
        EXPECT_EQ(Showing(UIWindowName::TipsDoubleButton), !c.popUp);
        EXPECT_EQ(logs.Contains("PushWindow : AddCurrency"), c.popUp);
        UI()->CloseAllWindow(false, true);
        RunFor(0.5f);
        // Empties the server's list of requests. Otherwise the next row's wait for the claim would
        // be met at once by this row's request.
        server_.TakeReceived();
    }
}

TEST_F(FinalResWindowTest, SharingUploadsTheDuelAndHandsTheChallengeLinkToThePlatform) {
    // The share call is read back from the trace, so tracing has to be on before the click.
    engine::Trace::SetEnabled(true);
    TraceCapture trace;
    HttpNetWork::isLogin = true;
    UserData* user = UserData::GetInstance();
    user->challenge_deeplink = "https://play.example/duel?x=1";
    user->user_name = "Robin";
    // The queued reply is used up by the first upload and the standing one below answers the
    // retry, so the two attempts get different answers.
    server_.QueueReply("upload/challenge/info", FakeGameServer::Reply::Json(R"({"code":"500","success":"false"})"));
    server_.SetReply("upload/challenge/info",
                     FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"challenge_id":"c-77"}})"));
    Arena(1, 100, 200);
    Finished(2, 0, 2, 2);
    FinalResWindow* w = Show();
    w->OnClickShare();
    // A refused upload: Waiting gone, the tip with Cancel on the left and Retry on the right.
    ASSERT_TRUE(RunUntilNet([] { return Showing(UIWindowName::TipsDoubleButton); }));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->OnClickLeftButton);
    // ASSERT, because the handler is called next and calling an empty std::function would throw.
    ASSERT_TRUE(tip->OnClickRightButton);
    tip->OnClickRightButton();
    // The platform gets the link only after the accepted upload, since the link needs the id from
    // that answer.
    ASSERT_TRUE(RunUntilNet([&trace] { return !trace.Starting("share ").empty(); }));
    const std::string shared = trace.Starting("share ")[0];
    // The configured link already has a query, so the new parts are joined with an ampersand. The
    // race id is the server's c-77 and the user id is the 7007 from the fixture.
    EXPECT_NE(shared.find("https://play.example/duel?x=1&race_id=c-77&user_id=7007"), std::string::npos) << shared;
    EXPECT_NE(shared.find("Who will compete with me!"), std::string::npos) << shared;
    const std::string upload = server_.Last("upload/challenge/info")->json;
    EXPECT_NE(upload.find("Robin"), std::string::npos) << upload;
    RunFor(0.5f);
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    engine::Trace::SetEnabled(false);
}

TEST_F(FinalResWindowTest, TheShareRewardPaysCashOnlyOnAnAcceptedAnswer) {
    HttpNetWork::isLogin = true;
    UserData* user = UserData::GetInstance();
    user->SetCash(40, true);
    user->share_reward = 5;
    server_.SetReply("verificationCode",
                     FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"code":"v-3"}})"));
    // Refused once, then accepted: cash has to stay at 40 after the first answer and reach 40 + 5
    // = 45 after the second.
    server_.QueueReply("reward/deeplink", FakeGameServer::Reply::Json(R"({"code":"1005","success":"false"})"));
    server_.SetReply("reward/deeplink", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    Arena(1, 100, 200);
    Finished(0, 2, 2, 2);
    FinalResWindow* w = Show();
    // Started after the window is open, so it holds just what the reward itself brings up.
    engine::LogCapture logs;
    w->OnShareSuccess();
    ASSERT_TRUE(RunUntilNet([] { return Showing(UIWindowName::TipsDoubleButton); }));
    EXPECT_EQ(user->GetCash(), 40);
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    // In this tip the left button sends the claim again, whereas in the upload's tip the right one
    // retries.
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeftButton();
    ASSERT_TRUE(RunUntilNet([user] { return user->GetCash() == 45; }));
    RunFor(0.5f);
    EXPECT_TRUE(logs.Contains("PushWindow : AddCurrency"));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
}

TEST_F(FinalResWindowTest, AnArenaOutsideTheInterstitialRecordIsNotCounted) {
    InterstitialController::OpData = std::make_shared<LocalOperationData>();
    // Six counters for arenas 1 to 6, each stored at its number minus one.
    InterstitialController::OpData->joinPvpRecord = {0, 0, 0, 0, 0, 0};
    // Arena 0 would give index -1 and arena 7 index 6, both outside the vector. Arena 3 comes last
    // and shows that counting still works after them, at index 2.
    for (int arena : {0, 7, 3}) {
        Arena(arena, 100, 200);
        Finished(0, 2, 2, 2);
        Show();
        UI()->CloseAllWindow(false, true);
        RunFor(0.5f);
    }
    EXPECT_EQ(InterstitialController::OpData->joinPvpRecord, (std::vector<int>{0, 0, 1, 0, 0, 0}));
    // The record is static, so it is dropped here and does not carry over into later tests.
    InterstitialController::OpData.reset();
}
