/*
 * Plays through the two offers of one more arrow, one leading to the lose window and one to the
 * win window when given up. Each test opens an offer, presses a button or sends a message, and
 * runs frames until the offer has gone. Accepting first only sets willContinue; Msg_ContinueGame
 * and the raised HitNum are checked after the close. The fixture stands in for the video player,
 * so a test ends a video itself by sending Msg_VideoOver, and the tag in SDKManager::videoPos
 * decides which window that message belongs to.
 */
#include <string>

#include "CampaignTestSupport.h"
#include "campaign/SingleMoreArrowWindow.h"
#include "campaign/SingleWinMoreArrowWindow.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"

using M = MessageDefine;

namespace {

class MoreArrowWindowTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        Build();
        HttpNetWork::isLogin = true;
        // Reads videoReady at each call, so a test can change the flag after SetUp and the next
        // offer sees it.
        CampaignVideo::availability.Register([this] { return videoReady; });
        // Only counts the showing. No video end follows by itself, which lets a test hold the
        // offer in its waiting state as long as it likes.
        CampaignVideo::player.Register([this] { ++videosShown; });
        // Level 6 is the one being played, which is why the win tests look at the lock of level 7
        // and the star of level 6.
        SingleGameConfig::config = GameData::GetInstance()->LevelDic.at(6);
        SingleGameConfig::GetInstance()->InitCurData();
        SingleGameConfig::GetInstance()->HitNum = 0;
    }

    template <class W>
    W* Offer(UIWindowName id) {
        return OpenWindow<W>(id);
    }

    bool videoReady = true;
    int videosShown = 0;
};

struct CashCase {
    int64_t cash;
    bool buys;
};

TEST_F(MoreArrowWindowTest, TheArrowCostsThirtyCashAndTooLittleCashKeepsTheOfferOpen) {
    // Both sides of the price: 30 cash pays exactly and leaves 0, 29 is one short and stays 29.
    for (const CashCase& c : {CashCase{30, true}, CashCase{29, false}}) {
        SCOPED_TRACE(c.cash);
        UserData::GetInstance()->SetCash(c.cash, true);
        // The paid round leaves HitNum at 1, so it is set back for the refused round, which
        // expects 0.
        SingleGameConfig::GetInstance()->HitNum = 0;
        Heard& cont = Listen(M::Msg_ContinueGame);
        Heard& hits = Listen(M::Msg_HitNum);
        auto* w = Offer<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow);
        Press(w, "btnContinue");
        if (c.buys) {
            EXPECT_EQ(UserData::GetInstance()->GetCash(), 0);
            EXPECT_TRUE(w->willContinue);
            EXPECT_EQ(cont.count, 0);  // only once the offer has gone
            ASSERT_TRUE(Gone(UIWindowName::SingleMoreArrow));
            EXPECT_EQ(cont.count, 1);
            EXPECT_EQ(hits.count, 1);
            EXPECT_EQ(SingleGameConfig::GetInstance()->HitNum, 1);
            EXPECT_FALSE(Showing(UIWindowName::SingleLose));
            EXPECT_TRUE(Gone(UIWindowName::Waiting));
        } else {
            ASSERT_TRUE(Entered(UIWindowName::TipsSingleButton));
            EXPECT_EQ(TextOf(Win<BaseWindow>(UIWindowName::TipsSingleButton), "contentTxt"),
                      engine::LocalizationManager::GetTranslation("You don't have enough cash!"));
            EXPECT_EQ(UserData::GetInstance()->GetCash(), 29);
            EXPECT_TRUE(Showing(UIWindowName::SingleMoreArrow));
            EXPECT_EQ(SingleGameConfig::GetInstance()->HitNum, 0);
            // A refusal leaves both the tip and the offer open; they are closed here so that they
            // do not reach past this round.
            ui()->CloseAllWindow();
            Frame();
        }
        ForgetMessages();
    }
}

TEST_F(MoreArrowWindowTest, TheVideoArrowIsGrantedOnlyWhenItsVideoHasBeenWatched) {
    Heard& cont = Listen(M::Msg_ContinueGame);
    auto* w = Offer<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow);
    Press(w, "videoBtn");
    EXPECT_EQ(videosShown, 1);
    EXPECT_EQ(SDKManager::videoPos, "singlelose");
    EXPECT_FALSE(w->willContinue);
    // A second without any Msg_VideoOver: the offer must neither close nor grant on time alone.
    engine::Engine::RunFor(1.0f);
    EXPECT_TRUE(Showing(UIWindowName::SingleMoreArrow));

    // Left before its end: nothing, and the offer stays.
    Send(M::Msg_VideoOver, false);
    engine::Engine::RunFor(1.0f);
    EXPECT_TRUE(Showing(UIWindowName::SingleMoreArrow));
    // The broken-off video also ends the wait, so the button has to be pressed again for the next
    // try.
    EXPECT_FALSE(w->WaitingForVideo());

    // Another place's video: nothing.
    Press(w, "videoBtn");
    // The tag is shared by all places that show videos. With a foreign tag even a finished video
    // is ignored, yet the wait goes on: once the tag is put back, the same message grants the
    // arrow without another press.
    SDKManager::videoPos = "singlewin";
    Send(M::Msg_VideoOver, true);
    EXPECT_FALSE(w->willContinue);
    SDKManager::videoPos = "singlelose";
    Send(M::Msg_VideoOver, true);
    EXPECT_TRUE(w->willContinue);
    ASSERT_TRUE(Gone(UIWindowName::SingleMoreArrow));
    EXPECT_EQ(cont.count, 1);
    EXPECT_EQ(SingleGameConfig::GetInstance()->HitNum, 1);
    // The balance is still the starting 1000, so the video arrow is not charged the 30 cash as
    // well.
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 1000);
}

TEST_F(MoreArrowWindowTest, GivingUpEndsTheLevelInTheLoseWindow) {
    Heard& sounds = Listen(M::PLAY_EFFECT);
    auto* w = Offer<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow);
    // Stops the test when no sound was heard, because the any_cast on the next line throws if the
    // payload is not a MicData.
    ASSERT_GE(sounds.count, 1);
    EXPECT_EQ(std::any_cast<MicData>(sounds.last).path, "fail");
    Press(w, "btnGiveup");
    ASSERT_TRUE(Gone(UIWindowName::SingleMoreArrow));
    EXPECT_TRUE(Entered(UIWindowName::SingleLose));
    EXPECT_EQ(SingleGameConfig::GetInstance()->HitNum, 0);
}

TEST_F(MoreArrowWindowTest, TheBackKeyGivesUpOnlyAfterTheFadeIn) {
    ui()->Show(UIWindowName::SingleMoreArrow, true);
    // Stops at the first frame in the Enter state, so that the back key below falls into the
    // fade-in.
    ASSERT_TRUE(RunUntil([&] {
        auto* w = Win<BaseWindow>(UIWindowName::SingleMoreArrow);
        return w && w->CurState() == UIWindowState::Enter;
    }));
    ui()->OnBackPress();
    Frames(2);
    EXPECT_TRUE(Showing(UIWindowName::SingleMoreArrow));
    ASSERT_TRUE(Entered(UIWindowName::SingleMoreArrow));
    // The same key works once the window has entered and a further 0.6 seconds have run.
    engine::Engine::RunFor(0.6f);
    ui()->OnBackPress();
    ASSERT_TRUE(Gone(UIWindowName::SingleMoreArrow));
    EXPECT_TRUE(Entered(UIWindowName::SingleLose));
}

TEST_F(MoreArrowWindowTest, TheVideoOptionFollowsTheVideosAvailability) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        videoReady = ready;
        for (UIWindowName id : {UIWindowName::SingleMoreArrow, UIWindowName::SingleWinMoreArrow}) {
            auto* w = Offer<MoreArrowWindow>(id);
            // Without a video the button stays visible and merely cannot be pressed; only its
            // effect is hidden.
            EXPECT_TRUE(w->videoBtn->gameObject()->activeSelf());
            EXPECT_EQ(w->videoBtn->interactable(), ready);
            EXPECT_EQ(w->videoEff->activeSelf(), ready);
            EXPECT_FALSE(w->willContinue);
            // Closed without a choice, so each of the four openings starts with willContinue
            // unset.
            ui()->Close(id, false, false);
            Frame();
        }
    }
}

TEST_F(MoreArrowWindowTest, GivingUpAfterAWinBooksTheWinAndShowsTheWinWindow) {
    Heard& sounds = Listen(M::PLAY_EFFECT);
    // The game window has to be open beforehand, or the check after the press that giving up
    // closes it would prove nothing.
    OpenWindow<BaseWindow>(UIWindowName::SingleGame);
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    rules->CurData.OneComplete = true;
    rules->TotalBull = 40;
    auto* w = Offer<SingleWinMoreArrowWindow>(UIWindowName::SingleWinMoreArrow);
    // Opening this offer plays no effect, unlike the lose offer, which starts with "fail".
    EXPECT_EQ(sounds.count, 0);
    Press(w, "btnGiveup");
    // Checked without running a frame in between: the game window goes with the press itself,
    // before the offer has faded.
    EXPECT_FALSE(Showing(UIWindowName::SingleGame));
    ASSERT_TRUE(Gone(UIWindowName::SingleWinMoreArrow));
    EXPECT_TRUE(Entered(UIWindowName::SingleWin));
    EXPECT_FALSE(Showing(UIWindowName::SingleLose));
    EXPECT_TRUE(GameData::GetInstance()->IsLevelUnlock(7));
    EXPECT_EQ(GameData::GetInstance()->GetLevelData(6).Star, 1);
}

TEST_F(MoreArrowWindowTest, TheAfterWinVideoArrowUsesItsOwnTag) {
    Heard& cont = Listen(M::Msg_ContinueGame);
    auto* w = Offer<SingleWinMoreArrowWindow>(UIWindowName::SingleWinMoreArrow);
    Press(w, "videoBtn");
    EXPECT_EQ(SDKManager::videoPos, "singlewin");
    Send(M::Msg_VideoOver, true);
    ASSERT_TRUE(Gone(UIWindowName::SingleWinMoreArrow));
    EXPECT_EQ(cont.count, 1);
    EXPECT_FALSE(Showing(UIWindowName::SingleWin));
    // Going on playing must not book the win yet, so level 7 stays locked; giving up in the test
    // before unlocks it.
    EXPECT_FALSE(GameData::GetInstance()->IsLevelUnlock(7));
}

}  // namespace
