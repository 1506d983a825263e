// The emoji picker and bubble, and the exchange with the recorded opponent on the duel HUD with its draws
// forced: the 20 s gate, the drawing archer, the 69 in 100 answer and the opponent's own emoji.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "duel/DuelScreensTestSupport.h"
#include "duel/Emoji.h"
#include "duel/EmojiWindow.h"

using Config = OneVsOneGameConfig;

// Drives the emoji picker, the bubble and the opponent's replies with chance taken out. ShowHud
// replaces the HUD's two random sources: whole numbers come from the queue whole_, and waiting
// times are the shortest allowed. A test fills the queue, sends the message that starts an
// exchange, runs past the wait and then checks that the queue is empty, which shows that exactly
// the planned draws were made. The picker's choices are collected in sent_ by a listener on
// Msg_SendEmoji. Time gates run on the real clock, which Pass moves on without stepping frames.
class EmojiTest : public DuelScreensTest {
protected:
    void SetUp() override {
        DuelScreensTest::SetUp();
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_SendEmoji, funmsg(this, "sent", [this](const MsgData& d) {
                                                 if (const auto* e = std::any_cast<EmojiEnum>(&d)) sent_.push_back(*e);
                                             }));
        Record(MessageDefine::Msg_EmojiPanelCLosed);
    }
    // The HUD of a match in progress, with the exchange's draws taken from the queues.
    OneVsOneGameWindow* ShowHud() {
        PvpCondom recording;
        recording.data.opp_info.name = "Kestrel";
        Config::CheckData(recording);
        UI()->Show(UIWindowName::OneVsOneGame);
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::OneVsOneGame); }, 5.0f));
        OneVsOneGameWindow* hud = Hud();
        // A draw with nothing queued fails the test but still returns min, so the HUD goes on with
        // a value in range and the failure names that range.
        hud->emojiWhole = [this](int min, int max) {
            EXPECT_FALSE(whole_.empty()) << "an unplanned draw from " << min << " to " << max;
            if (whole_.empty()) return min;
            const int v = whole_.front();
            whole_.pop_front();
            return v;
        };
        hud->emojiSeconds = [](float min, float) { return min; };
        return hud;
    }
    static void Pass(float seconds) { engine::Time::PassRealtime(seconds); }

    std::vector<EmojiEnum> sent_;
    std::deque<int> whole_;
};

TEST_F(EmojiTest, ThePickerSendsTheFirstChoiceAtOnceAndSaysSoWhenItHasClosed) {
    UI()->Show(UIWindowName::Emoji);
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::Emoji); }, 3.0f));
    auto* picker = Win<EmojiWindow>(UIWindowName::Emoji);
    // Two taps in one frame: only the first is acted on.
    picker->OnClickPraise();
    picker->OnClickAngry();
    picker->OnTapBlack();
    ASSERT_EQ(sent_.size(), 1u);
    // The number counts as well as the name, since the opponent's answer is compared by casting a
    // drawn number to EmojiEnum.
    EXPECT_EQ(static_cast<int>(sent_[0]), 5);
    RunFor(0.4f);
    // The message reports that the picker has closed, not that a choice was made: still none after
    // 0.4 s, one after 0.7 s.
    EXPECT_EQ(Count(MessageDefine::Msg_EmojiPanelCLosed), 0);
    RunFor(0.3f);
    EXPECT_EQ(Count(MessageDefine::Msg_EmojiPanelCLosed), 1);
    EXPECT_FALSE(Showing(UIWindowName::Emoji));

    // A new picker starts afresh; the dark area closes it without an emoji.
    UI()->Show(UIWindowName::Emoji);
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::Emoji); }, 3.0f));
    Win<EmojiWindow>(UIWindowName::Emoji)->OnTapBlack();
    RunFor(1.0f);
    EXPECT_EQ(sent_.size(), 1u);
    // The count goes on from the first picker, so 2 means that closing by the dark area is
    // announced as well.
    EXPECT_EQ(Count(MessageDefine::Msg_EmojiPanelCLosed), 2);
}

TEST_F(EmojiTest, ABubbleStaysFiveRealSecondsAndANewEmojiWhileShrinkingPopsItInAgain) {
    OneVsOneGameWindow* hud = ShowHud();
    Emoji* bubble = hud->selfEmoji;
    // Slow motion does not stretch the bubble's time.
    engine::Time::SetTimeScale(0.1f);
    bubble->gameObject()->SetActive(true);
    bubble->SetEmoji(EmojiEnum::GG);
    // At a scale of 0.1 these 0.4 s are 0.04 s of game time, yet the bubble must already stand at
    // full size.
    RunFor(0.4f);
    EXPECT_TRUE(bubble->startCount);
    EXPECT_NEAR(bubble->transform()->localScale().x, 1.0f, 0.01f);
    EXPECT_EQ(bubble->emojiImg->sprite(), bubble->emojiSps[2]);
    // Now 5.4 real seconds have gone by but only 0.54 scaled ones. A bubble on scaled time would
    // still be counting.
    RunFor(5.0f);
    EXPECT_FALSE(bubble->startCount) << "five seconds are over: shrinking";
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    // Sent while the bubble shrinks. The shrinking must be dropped, or its end would hide the new
    // emoji.
    bubble->SetEmoji(EmojiEnum::Cool);
    RunFor(0.5f);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_NEAR(bubble->transform()->localScale().x, 1.0f, 0.01f);
    // 4.5 s after the second emoji the bubble still stands; the 1.5 s below take it to 6 s, past
    // the five seconds and the shrinking.
    RunFor(4.0f);
    EXPECT_TRUE(bubble->gameObject()->activeSelf()) << "another five seconds";
    RunFor(1.5f);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
}

TEST_F(EmojiTest, TheOpponentAnswersOnlyPastTheGateWhileNotDrawingAndWithSixtyNineInAHundred) {
    struct Case {
        const char* name;
        float sinceOpponent;
        bool drawing;
        std::deque<int> draws;
        bool drawingWhenDue;
        bool answered;
    };
    // The first draw decides whether to answer (69 passes, 70 does not) and the second picks the
    // emoji. An empty queue means that the gate or the drawing archer stops the answer before any
    // draw. In the row that comes due while drawing, the chance is passed but no emoji is drawn.
    // Exactly twenty seconds is enough for the gate.
    const std::vector<Case> cases = {
        {"ten seconds after its last emoji", 10.0f, false, {}, false, false},
        {"while it draws", 30.0f, true, {}, false, false},
        {"a draw of 70", 30.0f, false, {70}, false, false},
        {"a draw of 69", 30.0f, false, {69, 6}, false, true},
        {"due while it draws", 30.0f, false, {1}, true, false},
        {"exactly twenty seconds", 20.0f, false, {1, 0}, false, true},
    };
    OneVsOneGameWindow* hud = ShowHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->oppEmoji->gameObject()->SetActive(false);
        // Moves the real clock on, so that the time set below cannot fall before the start of the
        // clock, even 30 s back.
        Pass(30.0f);
        hud->OppEmojiTime = engine::Time::realtimeSinceStartup() - c.sinceOpponent;
        const float gate = hud->OppEmojiTime;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_InOpration, c.drawing);
        // Filled before the emoji is sent, because the chance may be drawn while that message is
        // being handled.
        whole_ = c.draws;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SendEmoji, EmojiEnum::Laugh);
        EXPECT_TRUE(hud->selfEmoji->gameObject()->activeSelf());
        EXPECT_EQ(hud->selfLastEmoji, EmojiEnum::Laugh);
        // The archer starts to draw after the answer was decided but before its wait is over, so
        // the second check, at the due time, has to stop it.
        if (c.drawingWhenDue) UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_InOpration, true);
        RunFor(1.2f);
        // Catches draws that were planned but not made; draws that were not planned fail inside
        // emojiWhole.
        EXPECT_TRUE(whole_.empty());
        EXPECT_EQ(hud->oppEmoji->gameObject()->activeSelf(), c.answered);
        if (c.answered) {
            // The last draw is the emoji's own number, for example 6 in the row {69, 6}.
            EXPECT_EQ(hud->oppLastEmoji, static_cast<EmojiEnum>(c.draws.back()));
        }
        // A started answer closes the gate at once, shown or not.
        EXPECT_EQ(hud->OppEmojiTime != gate, c.answered || c.drawingWhenDue);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_InOpration, false);
    }
}

TEST_F(EmojiTest, TheOpponentsOwnEmojiAfterAReleaseFollowsTheScore) {
    struct Case {
        int own, opp;
        std::deque<int> draws;
        bool shown;
        EmojiEnum emoji;
    };
    // The first draw lets an emoji through up to 30 and stops it at 31. When the player leads, a
    // second draw of 10 gives Laugh and 11 gives Angry. Level or behind, a third draw picks the
    // emoji: 4 gives Praise, whose enum value is 5, so this draw is not cast directly as the
    // answer's is.
    const std::vector<Case> cases = {
        {0, 0, {31}, false, EmojiEnum::Angry},
        {2, 0, {30, 10}, true, EmojiEnum::Laugh},
        {2, 0, {1, 11}, true, EmojiEnum::Angry},
        {1, 1, {1, 11, 4}, true, EmojiEnum::Praise},
        {0, 1, {1, 100, 5}, true, EmojiEnum::Cool},
    };
    OneVsOneGameWindow* hud = ShowHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + ":" + std::to_string(c.opp) + " first draw " + std::to_string(c.draws[0]));
        hud->oppEmoji->gameObject()->SetActive(false);
        Config::Player1WonSet = c.own;
        Config::Player2WonSet = c.opp;
        whole_ = c.draws;
        Pass(1.0f);
        // Taken just before the release, so a gate time at or after it can only have been set by
        // this emoji.
        const float before = engine::Time::realtimeSinceStartup();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_Shoot);
        RunFor(1.2f);
        EXPECT_TRUE(whole_.empty());
        EXPECT_EQ(hud->oppEmoji->gameObject()->activeSelf(), c.shown);
        // A row without an emoji has nothing more to compare; the emoji in its table entry is a
        // filler.
        if (!c.shown) continue;
        EXPECT_EQ(hud->oppLastEmoji, c.emoji);
        EXPECT_GE(hud->OppEmojiTime, before) << "the own emoji restarts the answer gate";
    }
}
