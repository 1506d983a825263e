/*
 * Drives the one-button and two-button tips and two panels that remove themselves, all inside a
 * built UI root with a Home window underneath. A tip is requested through a static call and
 * appears some frames later, so the Show helpers run frames until it has fully entered and only
 * then return it. A button press starts the closing and the action follows once the window is
 * closed, which is why tests press, run about a second and then look at their counters. The panels
 * are added straight to a layer and are timed by running the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "shell/CompleteTip.h"
#include "shell/GameUtil.h"
#include "shell/LayerOderManager.h"
#include "shell/MSGCenter.h"
#include "shell/MsgDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsPanel.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/WindowTestSupport.h"

using engine::LogCapture;

namespace {

class TipWindowsTest : public WindowTest {
protected:
    void SetUp() override {
        // The order is fixed: routes and the probe must be known before Build makes the root, and
        // Home can open only after that. The two tips use their own windows at their default
        // paths, while Home is a mere probe.
        WindowTest::SetUp();
        Route(UIWindowName::TipsSingleButton, WindowRegistry::DefaultPath(UIWindowName::TipsSingleButton));
        Route(UIWindowName::TipsDoubleButton, WindowRegistry::DefaultPath(UIWindowName::TipsDoubleButton));
        Probe(UIWindowName::Home);
        Build();
        Open(UIWindowName::Home);
    }
    void TearDown() override {
        // Both hooks are static, and tests register lambdas that capture their own local variables
        // by reference, so the lambdas must be gone before another test fires the hook.
        TipsDoubleButtonWindow::ShowInterstitial.Clear();
        LayerOderManager::QuitApplication.Clear();
        WindowTest::TearDown();
    }

    void RequestSingle(const std::string& content, const std::string& label, std::function<void()> action) {
        TipsSingleButtonWindow::Tell(content, label, action);
    }
    // Looked up afresh on each call, because the window does not exist until its request has been
    // served; the waits below therefore test for null before asking for the state.
    TipsSingleButtonWindow* Single() const {
        return Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton);
    }
    TipsDoubleButtonWindow* Double() const {
        return Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    }

    TipsSingleButtonWindow* ShowSingle(const std::string& content, std::function<void()> action) {
        RequestSingle(content, "OK", std::move(action));
        // Waiting for DidEnter matters, since a tip may ignore presses until then. EXPECT is used
        // because a fatal assertion may not stand in a function that returns a value.
        EXPECT_TRUE(RunUntil([&] { return Single() && Single()->CurState() == UIWindowState::DidEnter; }));
        return Single();
    }
    TipsDoubleButtonWindow* ShowDouble(std::function<void()> left, std::function<void()> right) {
        TipsDoubleButtonWindow::Ask("Lose connection,please login!", "Connect", "Cancel", left, right);
        EXPECT_TRUE(RunUntil([&] { return Double() && Double()->CurState() == UIWindowState::DidEnter; }));
        return Double();
    }
    static void Press(BaseWindow* w, const std::string& button) {
        engine::GameObject* go = GameUtil::FindChild(w->gameObject(), button);
        // A missing button fails the test but ends only this helper; the caller goes on.
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<engine::Button>()->Press();
    }
    static std::string TextOf(BaseWindow* w, const std::string& name) {
        engine::GameObject* go = GameUtil::FindChild(w->gameObject(), name);
        // A missing child gives a visible marker, so the comparison fails with a readable text
        // instead of following a null pointer.
        return go ? go->GetComponent<engine::Text>()->text() : "<none>";
    }
};

TEST_F(TipWindowsTest, SingleTipRunsItsActionAfterFullyClosingSoTheActionMayShowTheTipAgain) {
    struct Seen {
        UIWindowState state;
        bool showing;
        size_t cached;
    };
    std::vector<Seen> seen;
    // The action notes how far the closing has got and then asks for the same tip again. Were the
    // window still counted as showing, that request would be dropped as a duplicate.
    TipsSingleButtonWindow* tip = ShowSingle("first", [&] {
        seen.push_back({Single()->CurState(), ui()->IsWindowInShowing(UIWindowName::TipsSingleButton),
                        ui()->CachedWindows().size()});
        RequestSingle("second", "Again", nullptr);
    });
    EXPECT_EQ(TextOf(tip, "contentTxt"), "first");
    EXPECT_EQ(TextOf(tip, "ButtonTxt"), "OK");
    EXPECT_EQ(tip->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);

    Press(tip, "btnOk");
    engine::Engine::RunFor(0.4f);
    EXPECT_TRUE(seen.empty());  // still fading out
    // Capturing begins before the action runs, so a duplicate message caused by its request would
    // be seen.
    LogCapture cap;
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }, 1));
    // When the action runs, the tip has left the showing windows and lies in the cache as its only
    // entry, which is why the second request can reuse it.
    EXPECT_EQ(seen[0].state, UIWindowState::None);
    EXPECT_FALSE(seen[0].showing);
    EXPECT_EQ(seen[0].cached, 1u);

    EXPECT_FALSE(cap.Contains("Duplicate"));
    ASSERT_TRUE(RunUntil([&] { return Single()->CurState() == UIWindowState::DidEnter; }));
    EXPECT_EQ(Single(), tip);  // the cached object again
    EXPECT_EQ(TextOf(tip, "contentTxt"), "second");
    EXPECT_EQ(TextOf(tip, "ButtonTxt"), "Again");

    // This showing has no action: pressing just closes it, and the earlier action does not come back.
    Press(tip, "btnOk");
    engine::Engine::RunFor(1);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::TipsSingleButton));
}

TEST_F(TipWindowsTest, SingleTipPressedTwiceClosesOnceAndRunsTheActionOnce) {
    int runs = 0;
    TipsSingleButtonWindow* tip = ShowSingle("x", [&] { ++runs; });
    LogCapture cap;
    Press(tip, "btnOk");
    // OnClick is called directly, once in the same frame as the press and once a frame later, both
    // while the tip is still closing.
    tip->OnClick();
    Frame();
    tip->OnClick();
    engine::Engine::RunFor(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tip->CurState(), UIWindowState::None);
}

TEST_F(TipWindowsTest, BackKeyActsAsTheSingleButtonAndAsTheLeftButton) {
    int single = 0;
    ShowSingle("x", [&] { ++single; });
    ui()->OnBackPress();
    engine::Engine::RunFor(1);
    EXPECT_EQ(single, 1);

    int left = 0, right = 0;
    ShowDouble([&] { ++left; }, [&] { ++right; });
    // Back on the double tip must run the left action alone; the right one has its own counter to
    // show that it stays out.
    ui()->OnBackPress();
    engine::Engine::RunFor(1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
}

TEST_F(TipWindowsTest, TipsClosedByOtherMeansRunNoAction) {
    // The three actions share one counter, so a single check covers both tips and each of their
    // buttons.
    int runs = 0;
    ShowSingle("x", [&] { ++runs; });
    ShowDouble([&] { ++runs; }, [&] { ++runs; });
    ui()->CloseAllWindow();
    engine::Engine::RunFor(1);
    EXPECT_EQ(runs, 0);
    // GetWindow also finds cached windows, so null means that the double tip is gone altogether.
    EXPECT_EQ(ui()->GetWindow(UIWindowName::TipsDoubleButton), nullptr);
}

TEST_F(TipWindowsTest, RightButtonShowsAnInterstitialBeforeClosingAndTheWindowIsRemadeForEachRequest) {
    std::vector<bool> showingAtInterstitial;
    // Records whether the tip is still showing at the moment the hook fires.
    TipsDoubleButtonWindow::ShowInterstitial.Register(
        [&] { showingAtInterstitial.push_back(ui()->IsWindowInShowing(UIWindowName::TipsDoubleButton)); });
    std::vector<std::string> ran;
    TipsDoubleButtonWindow* first =
        ShowDouble([&] { ran.push_back("left"); },
                   [&] {
                       ran.push_back("right");
                       EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::TipsDoubleButton));
                   });
    EXPECT_EQ(TextOf(first, "contentTxt"), "Lose connection,please login!");
    EXPECT_EQ(TextOf(first, "leftButtonTxt"), "Connect");
    EXPECT_EQ(TextOf(first, "rightButtonTxt"), "Cancel");
    // The id is kept instead of being read later, because closing destroys this window and the
    // pointer must not be used afterwards.
    int firstId = first->GetInstanceID();
    Press(first, "btnRight");
    // No frame has run since the press: the interstitial comes at once, while the right action
    // still waits for the window to close.
    EXPECT_EQ(showingAtInterstitial, std::vector<bool>{true});
    EXPECT_TRUE(ran.empty());
    engine::Engine::RunFor(1);
    EXPECT_EQ(ran, std::vector<std::string>{"right"});

    TipsDoubleButtonWindow* second = ShowDouble([&] { ran.push_back("left"); }, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    // The new window starts without a click direction; the right press on the first one is not
    // carried over.
    EXPECT_EQ(second->ClickDir(), -1);
    Press(second, "btnLeft");
    engine::Engine::RunFor(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"right", "left"}));
    // Still one entry, so the left button shows no interstitial.
    EXPECT_EQ(showingAtInterstitial.size(), 1u);
}

TEST_F(TipWindowsTest, DoubleTipIgnoresPressesWhileEnteringOrPaused) {
    int runs = 0;
    // Shown directly instead of through ShowDouble, which would return only after the entering
    // phase that this test needs.
    ui()->Show(UIWindowName::TipsDoubleButton, false, [&](BaseWindow* w) {
        static_cast<TipsDoubleButtonWindow*>(w)->OnClickLeftButton = [&] { ++runs; };
    });
    Frames(3);
    TipsDoubleButtonWindow* tip = Double();
    ASSERT_EQ(tip->CurState(), UIWindowState::Enter);
    // Had this press been accepted, the tip would close and the wait for DidEnter below would
    // fail.
    Press(tip, "btnLeft");
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::TipsDoubleButton));
    ASSERT_TRUE(RunUntil([&] { return tip->CurState() == UIWindowState::DidEnter; }));

    ShowSingle("above", nullptr);  // pauses the double tip below
    ASSERT_EQ(tip->CurState(), UIWindowState::Pause);
    Press(tip, "btnLeft");
    engine::Engine::RunFor(1);
    // Zero after both presses, the one while entering and the one while paused, and the tip stays
    // open.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::TipsDoubleButton));
}

TEST_F(TipWindowsTest, TipsPanelPopsInTakesTheQueuedBackKeyAndDestroysItself) {
    int quits = 0;
    LayerOderManager::QuitApplication.Register([&] { ++quits; });
    engine::RectTransform* holder =
        engine::UI::CreateObject("holder", ui()->LayerRoot(UIWindowLayer::Normal));
    auto* panel = holder->gameObject()->AddComponent<TipsPanel>();
    panel->bg = engine::UI::CreateObject("bg", holder);
    panel->text = engine::UI::CreateObject("text", holder)->gameObject()->AddComponent<engine::Text>();
    // The fields are filled after AddComponent but before the first frame, which is when the panel
    // copies txt into its text.
    panel->txt = "note";
    Frame();
    EXPECT_EQ(panel->text->text(), "note");
    EXPECT_EQ(panel->bg->localScale(), engine::Vector3::zero());
    EXPECT_EQ(LayerOderManager::GetInstance().Panels().size(), 1u);
    engine::Engine::RunFor(0.65f);
    EXPECT_EQ(panel->bg->localScale(), engine::Vector3::one());

    // A handle gives null once its object is destroyed, where a raw pointer would dangle.
    engine::Handle<engine::GameObject> alive(holder->gameObject());
    MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_KeyBack);
    engine::Engine::RunFor(0.2f);
    // The panel closes over time: 0.2 s after the back key it still exists, and after 0.4 s it is
    // gone.
    EXPECT_TRUE(alive.Get());
    engine::Engine::RunFor(0.2f);
    EXPECT_FALSE(alive.Get());
    Frame();
    EXPECT_TRUE(LayerOderManager::GetInstance().Panels().empty());
    // The panel used up the first back key, so it did not reach the quit hook. With no panel left,
    // the second one does.
    EXPECT_EQ(quits, 0);

    MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_KeyBack);
    Frames(2);
    EXPECT_EQ(quits, 1);
}

TEST_F(TipWindowsTest, CompleteTipOpensAndDestroysItselfWithoutInput) {
    engine::RectTransform* holder =
        engine::UI::CreateObject("banner", ui()->LayerRoot(UIWindowLayer::Normal));
    auto* tip = holder->gameObject()->AddComponent<CompleteTip>();
    tip->showTxt = engine::UI::CreateObject("txt", holder)->gameObject()->AddComponent<engine::Text>();
    tip->txt = "Done";
    engine::Handle<engine::GameObject> alive(holder->gameObject());
    Frame();
    EXPECT_EQ(tip->showTxt->text(), "Done");
    // The banner starts 90 wide and grows to 1020 within the next second, while its height stays
    // at 176.
    EXPECT_EQ(holder->sizeDelta(), engine::Vector2(90, 176));
    engine::Engine::RunFor(1);
    EXPECT_EQ(holder->sizeDelta(), engine::Vector2(1020, 176));
    engine::Engine::RunFor(2.55f);  // 3.57 s since it started
    EXPECT_TRUE(alive.Get());
    engine::Engine::RunFor(0.2f);
    // Nothing was pressed, so the banner ends by its own timer, somewhere between 3.57 s and about
    // 3.77 s.
    EXPECT_FALSE(alive.Get());
}

}  // namespace
