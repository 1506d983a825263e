// The give-up and duel reward windows over a finished match state: the pot's side, the chest card, the
// full-slots notice, the back key and the give-up upload's answers.
#include <gtest/gtest.h>

#include "duel/DuelScreensTestSupport.h"
#include "duel/PvpResultWindows.h"

using Config = OneVsOneGameConfig;

class PvpResultWindowsTest : public DuelScreensTest {
protected:
    // Returns the window only after it has entered, waiting up to 5 seconds, so tests do not read
    // a window that is still coming in. The check is an EXPECT because a fatal assertion cannot be
    // used in a function that returns a value.
    template <class W>
    W* Show(UIWindowName id) {
        UI()->Show(id);
        EXPECT_TRUE(StepUntil([id] { return Entered(id); }, 5.0f));
        return Win<W>(id);
    }
};

TEST_F(PvpResultWindowsTest, TheRewardWindowPutsThePotOnTheWinnersSideAndColoursTheChest) {
    struct Case {
        int own, opp, quality, boxes;
        bool won;
        const char* card;
        bool full;
    };
    // Equal scores, as in 1:1, do not count as won, so the pot goes to the opponent's side. The
    // notice about full slots starts at 4 boxes: the row with 3 expects none, the rows with 4 and
    // 5 do.
    const Case cases[] = {
        {2, 1, 1, 2, true, "card_green", false},
        {2, 0, 2, 3, true, "card_blue", false},
        {1, 1, 3, 4, false, "card_yellow", true},
        {0, 2, 7, 5, false, "card_red", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        Arena(2, 300, 600);
        Finished(c.own, c.opp, 3, c.boxes);
        // Has to be set before the window is shown, because the card's colour is checked as soon
        // as it has entered.
        Config::rewardData->box_quality = c.quality;
        auto* w = Show<PvpRewardWindow>(UIWindowName::PvpReward);
        EXPECT_EQ(w->selfWin, c.won);
        EXPECT_EQ(w->oppName->text(), "Kestrel");
        // The pot of 600 appears under the winner alone; the other label must be empty, not "0".
        EXPECT_EQ((c.won ? w->selfCoin : w->oppCoin)->text(), "600");
        EXPECT_EQ((c.won ? w->oppCoin : w->selfCoin)->text(), "");
        EXPECT_EQ(w->card->sprite()->name(), c.card);
        EXPECT_EQ(w->fullObj->activeSelf(), c.full);
        EXPECT_EQ(w->packBtn->gameObject()->activeSelf(), c.full);
        EXPECT_NEAR(w->cardTrans->anchoredPosition().y, c.won ? 0.0f : -1200.0f, 1.0f);
        if (c.full) {
            // The click hides the notice only for the moment: the message that follows brings back
            // both the notice and its button.
            w->OnClickPack();
            EXPECT_FALSE(w->fullObj->activeSelf());
            UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableQuikOpen);
            EXPECT_TRUE(w->fullObj->activeSelf());
            EXPECT_TRUE(w->packBtn->gameObject()->activeSelf());
        }
        // Closes this case's window and gives it time to go, so that the next Show cannot return
        // it with the old result.
        UI()->CloseAllWindow(false, true);
        RunFor(0.5f);
    }
}

TEST_F(PvpResultWindowsTest, TheGiveUpWindowIgnoresBackAndShowsWaitingOnlyWhileItsUploadRuns) {
    Arena(1, 100, 200);
    Finished(0, 1, 1, 2);
    auto* w = Show<PvpGiveupWindow>(UIWindowName::PvpGiveup);
    EXPECT_EQ(w->oppCoin->text(), "200");
    EXPECT_FALSE(Showing(UIWindowName::Waiting)) << "no upload, no Waiting";
    // The half second that follows would be enough for a close to show, so the window still
    // standing afterwards means the key was ignored.
    UI()->OnBackPress();
    RunFor(0.5f);
    EXPECT_TRUE(Showing(UIWindowName::PvpGiveup));

    struct Case {
        const char* name;
        NetResponse answer;
        bool uploaded;
        bool tip;
    };
    NetResponse failed;
    failed.IsError = true;
    failed.NetWorkError = true;
    NetResponse accepted;
    // Both this answer and the refused one carry code 200. Only the success field differs, so the
    // code alone must not count as an upload.
    accepted.Data = R"({"code":"200","success":"true"})";
    NetResponse refused;
    refused.Data = R"({"code":"200","success":"false"})";
    refused.Error = "refused";
    const Case cases[] = {{"failed", failed, false, true}, {"refused", refused, false, true}, {"accepted", accepted, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three cases run on the same window, so the flag is cleared to keep one answer from
        // deciding the next case.
        w->uploaded = false;
        w->ExpectUpload();
        RunFor(0.2f);
        EXPECT_TRUE(Showing(UIWindowName::Waiting));
        // The answer is handed over directly, without a server, so each case controls exactly when
        // Waiting has to disappear.
        w->OnUpload(c.answer);
        RunFor(0.5f);
        EXPECT_FALSE(Showing(UIWindowName::Waiting));
        EXPECT_EQ(w->uploaded, c.uploaded);
        EXPECT_EQ(Showing(UIWindowName::TipsSingleButton), c.tip);
        // Removes the tip of a failed or refused upload; left open, it would break the accepted
        // case, which expects none.
        UI()->CloseAllPopWindow(false, true);
        RunFor(0.3f);
    }
}
