/*
 * Runs the shell's own windows through a real UI root and checks how they open, time themselves
 * and close. Tests show a window by id, step frames or engine time, and read its state, its alpha
 * or the messages it sends. Loading closes on a message plus a minimum time, while Waiting stays
 * up for as long as some WaitingHold is in force. Windows are kept for reuse after closing, so
 * several tests go on using a pointer to a closed one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "shell/BgWindow.h"
#include "shell/DownloadWaitWindow.h"
#include "shell/LoadingWindow.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowTestSupport.h"

namespace {

// The shell's own windows through the shipped window table.
class FrameWindowsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ui_ = UIManager::BuildUIRoot();
    }
    // Real-time moments of a message.
    void Listen(const char* id, std::vector<float>& into) {
        // Stores the time of each message in the caller's vector by reference, so the vector must
        // outlive any further message with this id.
        UnsafeMsgCenter::Instance().Register(
            id, funmsg(this, id, [&into](const MsgData&) { into.push_back(engine::Time::time()); }));
    }
};

TEST_F(FrameWindowsTest, ShippedTableListsEveryIdAndTheShellWindowsComeFromTheirTemplates) {
    for (int i = 0; i < kUIWindowNameCount; ++i) {
        auto id = static_cast<UIWindowName>(i);
        // Ties the table to the enum: a new id needs a path built from its own name between
        // "UIWindow/" and "Window".
        EXPECT_EQ(ui()->PathOf(id), std::string("UIWindow/") + ToString(id) + "Window");
    }
    struct Case {
        UIWindowName id;
        UIWindowLayer layer;
        // GetWindow returns the base type, so each case brings a dynamic_cast to prove the
        // template carries the expected class. A lambda without captures converts to this plain
        // function pointer.
        bool (*isRightClass)(BaseWindow*);
    };
    const Case cases[] = {
        {UIWindowName::TipsSingleButton, UIWindowLayer::Pop,
         [](BaseWindow* w) { return dynamic_cast<TipsSingleButtonWindow*>(w) != nullptr; }},
        {UIWindowName::TipsDoubleButton, UIWindowLayer::Pop,
         [](BaseWindow* w) { return dynamic_cast<TipsDoubleButtonWindow*>(w) != nullptr; }},
        {UIWindowName::Loading, UIWindowLayer::Top,
         [](BaseWindow* w) { return dynamic_cast<LoadingWindow*>(w) != nullptr; }},
        {UIWindowName::Waiting, UIWindowLayer::Top,
         [](BaseWindow* w) { return dynamic_cast<WaitingWindow*>(w) != nullptr; }},
        {UIWindowName::Bg, UIWindowLayer::Normal,
         [](BaseWindow* w) { return dynamic_cast<BgWindow*>(w) != nullptr; }},
        {UIWindowName::DownloadWait, UIWindowLayer::Normal,
         [](BaseWindow* w) { return dynamic_cast<DownloadWaitWindow*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        ui()->Show(c.id, false);
        BaseWindow* w = ui()->GetWindow(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(c.isRightClass(w));
        EXPECT_EQ(w->WindowLayer(), c.layer);
        EXPECT_TRUE(ui()->IsWindowInShowing(c.id));
    }
}

TEST_F(FrameWindowsTest, LoadingStaysThreeSecondsAfterEnteringAndUntilTheLoadIsOver) {
    struct Case {
        const char* label;
        float loadOverAfterShow;  // seconds after the show request, once the window is placed
    };
    const Case cases[] = {{"beforeFullyEntered", 0.0f}, {"afterTenSeconds", 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Engine::Reset();
        ui_ = UIManager::BuildUIRoot();
        std::vector<float> didEnter, exitOver;
        Listen(MessageDefine::Msg_LoadingUIDidEnter, didEnter);
        Listen(MessageDefine::Msg_LoadingUIExitOver, exitOver);
        ui()->Show(UIWindowName::Loading, true);
        float shown = engine::Time::time();
        // Also waits for the window to exist, because a message sent earlier would have no window
        // to receive it. With an offset of 0 the load is over before the window has fully entered.
        ASSERT_TRUE(RunUntil(
            [&] {
                return ui()->GetWindow(UIWindowName::Loading) &&
                       engine::Time::time() - shown >= c.loadOverAfterShow;
            },
            20));
        // If entry were complete at 0.5 s, a load over at 0 s would close the window at 3.5 s and
        // end the fade at 3.8 s, while a load over at 10 s would end it at 10.3 s.
        float loadOver = engine::Time::time();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SingleGameLoadOver);
        ASSERT_TRUE(RunUntil([&] { return !exitOver.empty(); }, 20));
        ASSERT_EQ(didEnter.size(), 1u);
        // Closes at the later of 3 s after fully entering and the load-over, then fades out for 0.3 s.
        EXPECT_NEAR(exitOver[0], std::max(didEnter[0] + 3.0f, loadOver) + 0.3f, 2.5f / 60);
        // Removal may come a little after the exit message, and the window must not send that
        // message twice.
        Frames(2);
        EXPECT_EQ(ui()->GetWindow(UIWindowName::Loading), nullptr);
        EXPECT_EQ(exitOver.size(), 1u);
    }
}

TEST_F(FrameWindowsTest, LoadingCountStopsWhileTimeScaleIsZeroAndIgnoresTheBackKey) {
    engine::LocalizationManager::SetCurrentLanguage("Chinese");
    ui()->Show(UIWindowName::Loading, false);
    auto* loading = dynamic_cast<LoadingWindow*>(ui()->GetWindow(UIWindowName::Loading));
    ASSERT_TRUE(RunUntil([&] { return loading->CurState() == UIWindowState::DidEnter; }));
    EXPECT_EQ(loading->loadingTxt->text(), "加载中");
    // One of the three seconds passes before time is stopped; the load is already over, so the
    // count alone keeps the window open.
    engine::Engine::RunFor(1);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SingleGameLoadOver);
    engine::Time::SetTimeScale(0);
    float counted = loading->Counter();
    // Ten seconds would be far more than enough to close the window if its count ignored the time
    // scale.
    engine::Engine::RunFor(10);
    EXPECT_EQ(loading->Counter(), counted);
    ui()->OnBackPress();
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::Loading));
    engine::Time::SetTimeScale(1);
    // The count resumes from 1 s: 1.9 s more makes 2.9 s, still short of three, and the next 0.2 s
    // takes it to 3.1 s.
    engine::Engine::RunFor(1.9f);
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::Loading));
    engine::Engine::RunFor(0.2f);
    EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::Loading));
}

TEST_F(FrameWindowsTest, WaitingBecomesVisibleOnlyAfterItsDelayOnEveryShowing) {
    // Returns the highest alpha seen in any frame of the period, so a flash of a single frame is
    // caught as well.
    auto maxAlpha = [&](float seconds) {
        float most = 0;
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Frame();
            most = std::max(most, ui()->GetWindow(UIWindowName::Waiting)->GetCanvasGroup()->alpha());
        }
        return most;
    };
    WaitingHold hold;
    hold.Begin();
    BaseWindow* waiting = ui()->GetWindow(UIWindowName::Waiting);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(maxAlpha(1.4f), 0.0f);
    hold.End();  // closed early: never seen
    ASSERT_EQ(waiting->CurState(), UIWindowState::None);

    hold.Begin();
    EXPECT_EQ(maxAlpha(1.4f), 0.0f);
    // Together the two periods place the delay between 1.4 s and 1.6 s after Begin().
    EXPECT_EQ(maxAlpha(0.2f), 1.0f);
    EXPECT_TRUE(waiting->GetCanvasGroup()->interactable());
    hold.End();

    // The cached object waits again.
    hold.Begin();
    // The same pointer proves the object is reused, so its delay must have been started afresh and
    // its alpha put back to 0.
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Waiting), waiting);
    EXPECT_EQ(maxAlpha(1.4f), 0.0f);
    EXPECT_EQ(maxAlpha(0.2f), 1.0f);
}

TEST_F(FrameWindowsTest, AWaitingPlacedWithNoHoldInForceClosesItself) {
    // As a Waiting queued behind a loading window is placed after the request's hold has ended.
    ui()->Show(UIWindowName::Waiting, false);
    BaseWindow* waiting = ui()->GetWindow(UIWindowName::Waiting);
    ASSERT_NE(waiting, nullptr);
    Frames(3);
    EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::Waiting));
    EXPECT_EQ(waiting->GetCanvasGroup()->alpha(), 0.0f) << "never seen";

    // With a hold it stays up until the hold ends.
    WaitingHold hold;
    // Begin() brings the window up by itself; no Show call is needed.
    hold.Begin();
    // Two seconds, long enough to pass the delay after which the window becomes visible.
    Frames(120);
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::Waiting));
    hold.End();
    Frames(3);
    EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::Waiting));
}

TEST_F(FrameWindowsTest, BgSwitchesItsPictureOnRequestWhileItShows) {
    ui()->Show(UIWindowName::Bg, false);
    auto* bg = dynamic_cast<BgWindow*>(ui()->GetWindow(UIWindowName::Bg));
    // Joins the names of the active pictures, so a switch that left the old one on would show two
    // names and fail the comparison.
    auto active = [&] {
        std::string on;
        for (auto* go : {bg->normalBg, bg->matchBg, bg->wheelBg, bg->superWheelBg})
            if (go->activeSelf()) on += go->name() + " ";
        return on;
    };
    EXPECT_EQ(active(), "normalBg ");
    auto send = [](const std::string& which) {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableBg, which);
    };
    send("match");
    EXPECT_EQ(active(), "matchBg ");
    send("superwheel");
    EXPECT_EQ(active(), "superWheelBg ");
    // An unknown name leaves the current picture as it is.
    send("sky");
    EXPECT_EQ(active(), "superWheelBg ");
    send("wheel");
    EXPECT_EQ(active(), "wheelBg ");
    ui()->Close(UIWindowName::Bg, false, false);
    // A closed window no longer reacts to the message, so the picture stays as it was when it
    // closed.
    send("normal");
    EXPECT_EQ(active(), "wheelBg ");
}

TEST_F(FrameWindowsTest, DownloadWaitEntersAndLeavesAtOnce) {
    ui()->Show(UIWindowName::DownloadWait, false);
    BaseWindow* w = ui()->GetWindow(UIWindowName::DownloadWait);
    Frame();
    EXPECT_EQ(w->CurState(), UIWindowState::DidEnter);
    // The back key does not dismiss this window; it goes away through Close, which finishes within
    // the call.
    ui()->OnBackPress();
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::DownloadWait));
    ui()->Close(UIWindowName::DownloadWait);
    EXPECT_EQ(w->CurState(), UIWindowState::None);
}

}  // namespace

// Holds are counted across owners, and the window closes when the count returns to zero. A hold
// gives back its claim once, through End(), its destructor or its time limit, whichever comes
// first. The fixture lives in the unnamed namespace above but can still be used here, within the
// same source file.
TEST_F(FrameWindowsTest, WaitingHoldsCloseTheWindowOnlyWhenTheLastClaimEndsAndNeverOutliveTheirLimitOrOwner) {
    auto showing = [&] { return ui()->IsWindowInShowing(UIWindowName::Waiting); };
    {
        WaitingHold first;
        WaitingHold second;
        first.Begin();
        second.Begin();
        Frame();
        EXPECT_TRUE(showing());
        first.End();
        first.End();  // a repeated answer gives back nothing more
        EXPECT_TRUE(showing()) << "another request is still under way";
        EXPECT_EQ(WaitingHold::Count(), 1);
        second.End();
        engine::Engine::RunFor(0.5f);
        EXPECT_FALSE(showing());

        // A hold can be used again after it has ended; this time End() is left out so that leaving
        // the scope must release it.
        second.Begin();
        engine::Engine::RunFor(0.2f);
        EXPECT_TRUE(showing());
    }  // the owner goes: its hold ends with it
    engine::Engine::RunFor(0.5f);
    EXPECT_FALSE(showing());
    EXPECT_EQ(WaitingHold::Count(), 0);

    WaitingHold limited;
    int timeouts = 0;
    // The limit is 2 s: still held after 1.9 s, released after 2.1 s with one call to the
    // callback.
    limited.Begin(2.0f, [&] { ++timeouts; });
    engine::Engine::RunFor(1.9f);
    EXPECT_TRUE(limited.Held());
    engine::Engine::RunFor(0.2f);
    EXPECT_FALSE(limited.Held());
    EXPECT_EQ(timeouts, 1);
    // No End() follows the timeout; the limit alone must let the window close.
    engine::Engine::RunFor(0.5f);
    EXPECT_FALSE(showing());
}
