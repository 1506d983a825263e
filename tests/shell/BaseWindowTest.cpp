/*
 * Tests how windows live under the UI manager: they register, enter, pause, resume, exit and are
 * then cached or destroyed. Probe windows write their steps to a shared list, which the tests
 * compare together with window state, log and alpha while they advance the frames by hand.
 * Templates have to be registered and Build called before the first Show. Two more fixtures cover
 * windows driven by an animator and windows that fade and switch their interactability by template
 * settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "shell/BaseWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;
using Steps = std::vector<std::string>;

namespace {

class BaseWindowTest : public WindowTest {};

TEST_F(BaseWindowTest, ShowCallbackRunsAfterRegisterWithWindowInvisibleAndOneFrameBeforeOnEnter) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        // The step list is static and outlives a pass, so without the resets the async pass would
        // still see the steps of the sync one.
        engine::Engine::Reset();
        ProbeWindow::steps.clear();
        Probe(UIWindowName::Home);
        Build();
        LogCapture cap;
        int callbackFrame = -1;
        // No real alpha is -1, so a callback that never ran cannot pass the check for 0.
        float alphaInCallback = -1;
        Steps stepsAtCallback;
        ui()->Show(UIWindowName::Home, async, [&](BaseWindow* w) {
            callbackFrame = engine::Time::frameCount();
            alphaInCallback = w->GetCanvasGroup()->alpha();
            stepsAtCallback = StepsOf("Home");
            // The probe notes the tag again when it enters; finding 7 there proves that data
            // handed over in the callback is in place before OnEnter.
            static_cast<ProbeWindow*>(w)->tag = 7;
        });
        ASSERT_TRUE(RunUntil([&] {
            return Win(UIWindowName::Home) && Win(UIWindowName::Home)->CurState() == UIWindowState::DidEnter;
        }));
        ProbeWindow* w = Win(UIWindowName::Home);
        EXPECT_EQ(stepsAtCallback, Steps{"register"});
        EXPECT_EQ(alphaInCallback, 0.0f);
        EXPECT_EQ(FrameOf("Home.enter"), callbackFrame + 1);
        EXPECT_EQ(w->tagAtEnter, 7);
        EXPECT_EQ(w->GetCanvasGroup()->alpha(), 1.0f);
        EXPECT_EQ(StepsOf("Home"), (Steps{"register", "enter", "didEnter"}));
        EXPECT_EQ(w->gameObject()->name(), "HomeWindow");
        EXPECT_TRUE(cap.Contains("UI: PushWindow : Home"));
        EXPECT_TRUE(cap.Contains("UI: HomeAwake!"));
        EXPECT_TRUE(cap.Contains("UI: HomeOnEnter!"));
        EXPECT_TRUE(cap.Contains("its OneVsOneGameWindow not"));
    }
}

TEST_F(BaseWindowTest, ClosingWhileEnteringStopsTheEnterRoutineAndCloseWithoutAnimEndsInsideTheCall) {
    // With an enter of one second the window is still in Enter after three frames, so the close
    // hits the running routine.
    Probe(UIWindowName::Home, {.enterSeconds = 1.0f});
    Build();
    ui()->Show(UIWindowName::Home, false);
    Frames(3);
    ProbeWindow* w = Win(UIWindowName::Home);
    ASSERT_EQ(w->CurState(), UIWindowState::Enter);
    LogCapture cap;
    ui()->Close(UIWindowName::Home, false, false);
    // No frame runs between Close and these checks, so all steps up to didExit have to happen
    // inside the call.
    EXPECT_EQ(StepsOf("Home"), (Steps{"register", "enter", "exit", "remove", "didExit"}));
    EXPECT_EQ(w->CurState(), UIWindowState::None);
    EXPECT_EQ(ui()->CachedWindows(), std::vector<BaseWindow*>{w});
    EXPECT_TRUE(cap.Contains("UI Close : Home"));
    EXPECT_TRUE(cap.Contains("UI: Remove =>Home"));
    // An enter routine that survived the close would get the time to report didEnter here.
    Frames(120);
    EXPECT_EQ(Count("Home.didEnter"), 0);
}

TEST_F(BaseWindowTest, StateRulesForPauseResumeBackAndHide) {
    Probe(UIWindowName::Home, {.enterSeconds = 0.5f, .exitSeconds = 0.5f});
    Build();
    ui()->Show(UIWindowName::Home, false);
    Frame();
    ProbeWindow* w = Win(UIWindowName::Home);
    w->BackPress();  // still entering
    // The second Pause is ignored: the step list below holds one pause.
    w->Pause();
    w->Pause();
    w->BackPress();  // paused
    EXPECT_EQ(w->CurState(), UIWindowState::Pause);
    // A scripted enter ends in DidEnter even when paused meanwhile; the later Resume does nothing.
    RunUntil([&] { return w->CurState() == UIWindowState::DidEnter; });
    w->Resume();
    EXPECT_EQ(StepsOf("Home"), (Steps{"register", "enter", "pause", "didEnter"}));
    w->BackPress();
    EXPECT_EQ(Count("Home.back"), 1);

    // The first Resume returns to DidEnter, so the second finds nothing to resume and the count
    // stays at 1.
    w->Pause();
    w->Resume();
    w->Resume();
    EXPECT_EQ(Count("Home.resume"), 1);

    ui()->Close(UIWindowName::Home);  // animated: stays in Exit for 0.5 s
    ASSERT_EQ(w->CurState(), UIWindowState::Exit);
    w->Pause();
    w->Hide();
    w->BackPress();
    w->Exit(true, false);  // a second close of a closing window
    EXPECT_FALSE(w->IsHide());
    // One pause came while entering and one after DidEnter; the call made during Exit adds none.
    EXPECT_EQ(Count("Home.pause"), 2);
    EXPECT_EQ(Count("Home.exit"), 1);
    RunUntil([&] { return w->CurState() == UIWindowState::None; });
    EXPECT_EQ(Count("Home.didExit"), 1);
}

TEST_F(BaseWindowTest, CachedWindowIsReusedWithoutRepeatingCreationOrReloadingTheTemplate) {
    Probe(UIWindowName::Home);
    Build();
    ProbeWindow* first = Open(UIWindowName::Home);
    first->tag = 5;
    int loads = engine::Resources::LoadCount(ProbePath(UIWindowName::Home));
    ui()->Close(UIWindowName::Home);
    ProbeWindow* second = Open(UIWindowName::Home);
    // Reuse shows in the same pointer, the tag of 5 kept from the first showing, one awake and one
    // start, and an unchanged load count. Registering is not part of creation and therefore
    // happens again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->tagAtEnter, 5);
    EXPECT_EQ(second->awakeCount, 1);
    EXPECT_EQ(second->startCount, 1);
    EXPECT_EQ(Count("Home.register"), 2);
    EXPECT_EQ(Count("Home.remove"), 1);
    EXPECT_EQ(engine::Resources::LoadCount(ProbePath(UIWindowName::Home)), loads);
    // A window leaves the cache when it is shown again, so it is never listed as both open and
    // cached.
    EXPECT_TRUE(ui()->CachedWindows().empty());
}

TEST_F(BaseWindowTest, StayTimeCanOnlyBeSetOnTheCustomLevel) {
    Probe(UIWindowName::Home);
    Build();
    ProbeWindow* w = Open(UIWindowName::Home);
    LogCapture cap;
    // On the level the window starts with, the call only logs and the 30 s remain. After the
    // switch to Custom the same call takes effect.
    w->SetStayTime(99);
    EXPECT_EQ(w->StayTime(), 30.0f);
    EXPECT_TRUE(cap.Contains("UI: 不是自定义级别，无法设置滞留时间"));
    w->SetCacheLevel(CacheImportance::Custom);
    w->SetStayTime(99);
    EXPECT_EQ(w->StayTime(), 99.0f);
}

// A window with an animator: clips "enter" and "exit" of the given lengths (a negative length: no clip; a
// name other than "enter"/"exit" is used as given).
struct AnimCase {
    const char* label;
    std::string enterClip;
    float enterLength;
    std::string exitClip;
    float exitLength;
    bool withAnimator;
    // The kinds expected after the start step, not the ones asked for: each window asks for
    // Animator, and a direction falls back to Script if its clip or the animator is missing.
    UIWindowAnimationType enterType;
    UIWindowAnimationType exitType;
    std::vector<std::string> logs;
};

class AnimatedWindowTest : public WindowTest, public ::testing::WithParamInterface<AnimCase> {
protected:
    // Registers a CDKey template and has to run before Build. The windows made from it share one
    // controller, so an event that one of them adds to a clip is still there for the next.
    void Animated(const AnimCase& c) {
        controller_ = std::make_shared<engine::RuntimeAnimatorController>("win");
        // A state without a clip, so the window code also meets a null clip in the controller.
        controller_->AddState("idle", nullptr);
        if (c.enterLength >= 0)
            controller_->AddState("enter",
                                  std::make_shared<engine::AnimationClip>(c.enterClip, c.enterLength));
        if (c.exitLength >= 0)
            controller_->AddState("exit", std::make_shared<engine::AnimationClip>(c.exitClip, c.exitLength));
        // The factory captures copies instead of the fixture, and its shared pointer keeps the
        // controller alive for as long as the template is registered.
        auto controller = controller_;
        bool withAnimator = c.withAnimator;
        std::string path = ProbePath(UIWindowName::CDKey);
        WindowRegistry::Register(path, "CDKeyWindow", [controller, withAnimator](engine::GameObject* root) {
            auto* w = WindowFactory::MakeWindow<ProbeWindow>(root);
            w->SetAnimType(UIWindowAnimationType::Animator);
            if (withAnimator) {
                auto* a = root->AddComponent<engine::Animator>();
                a->SetRuntimeAnimatorController(controller);
                w->SetAnimator(a);
            }
        });
        registered_.push_back(path);
        table_[UIWindowName::CDKey] = path;
    }
    std::shared_ptr<engine::RuntimeAnimatorController> controller_;
};

TEST_P(AnimatedWindowTest, AnimationKindsAreDecidedPerDirectionAtTheStartStep) {
    const AnimCase& c = GetParam();
    Animated(c);
    Build();
    LogCapture cap;
    ui()->Show(UIWindowName::CDKey, false);
    Frame();
    ProbeWindow* w = Win(UIWindowName::CDKey);
    EXPECT_EQ(w->EnterAnimType(), c.enterType);
    EXPECT_EQ(w->ExitAnimType(), c.exitType);
    for (const auto& line : c.logs) EXPECT_TRUE(cap.Contains(line)) << line;

    // Entering by animator lasts the clip; by script it ends at once.
    float enterSeconds = c.enterType == UIWindowAnimationType::Animator ? c.enterLength : 0.0f;
    float start = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return w->CurState() == UIWindowState::DidEnter; }));
    EXPECT_NEAR(engine::Time::time() - start, enterSeconds, 0.05f);

    // Measured apart from the enter because the directions fall back separately: "noExitClip"
    // enters in 0.5 s by animator and exits in 0 s by script. The tolerance of 0.05 s covers the
    // rounding to whole frames.
    float exitSeconds = c.exitType == UIWindowAnimationType::Animator ? c.exitLength : 0.0f;
    start = engine::Time::time();
    ui()->Close(UIWindowName::CDKey, true, false);
    ASSERT_TRUE(RunUntil([&] { return w->CurState() == UIWindowState::None; }));
    EXPECT_NEAR(engine::Time::time() - start, exitSeconds, 0.05f);
    EXPECT_EQ(Count("CDKey.didExit"), 1);
}

// In "looseNameOnly" the clip is called enter_pop. Its row expects the log line for an event that
// could not be added, not the one for a zero length, so a name that merely contains "enter" is not
// enough for the event. The labels become part of the test names and must therefore be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatedWindowTest,
    ::testing::Values(AnimCase{"both",
                               "enter",
                               0.5f,
                               "exit",
                               0.4f,
                               true,
                               UIWindowAnimationType::Animator,
                               UIWindowAnimationType::Animator,
                               {"UI: CDKey enter动画添加事件成功！", "UI: CDKey exit动画添加事件成功！"}},
                      AnimCase{"noExitClip",
                               "enter",
                               0.5f,
                               "",
                               -1.0f,
                               true,
                               UIWindowAnimationType::Animator,
                               UIWindowAnimationType::Script,
                               {"UI: CDKey exit动画长度为0，exit将转换为脚本控制动画"}},
                      AnimCase{"looseNameOnly",
                               "enter_pop",
                               0.5f,
                               "exit",
                               0.4f,
                               true,
                               UIWindowAnimationType::Script,
                               UIWindowAnimationType::Animator,
                               {"UI: CDKey enter动画添加事件失败，enter将转换为脚本控制动画"}},
                      AnimCase{"noAnimator",
                               "enter",
                               0.5f,
                               "exit",
                               0.4f,
                               false,
                               UIWindowAnimationType::Script,
                               UIWindowAnimationType::Script,
                               {"UI: CDKey 界面animator为空，检查一下！！！"}}),
    [](const ::testing::TestParamInfo<AnimCase>& info) { return std::string(info.param.label); });

TEST_F(AnimatedWindowTest, AnimatorWindowPausedWhileEnteringGetsOnResumeAndClipEventsAreAddedOnce) {
    // This is a plain TEST_F without a parameter, so GetParam must not be called. The expected
    // kinds and logs stay empty because Animated does not read them.
    Animated({"both", "enter", 0.5f, "exit", 0.4f, true, {}, {}, {}});
    Build();
    ui()->Show(UIWindowName::CDKey, false);
    Frame();
    ProbeWindow* w = Win(UIWindowName::CDKey);
    w->Hide();
    w->Pause();
    ASSERT_TRUE(RunUntil([&] { return w->CurState() == UIWindowState::DidEnter; }));
    // When an animator's enter ends during a pause, the window reports resume in place of
    // didEnter. A scripted enter reports didEnter in the same situation, so code that waits for
    // one of the two steps has to know which kind it deals with. The state is DidEnter either way,
    // and here the hide is undone too.
    EXPECT_EQ(StepsOf("CDKey"), (Steps{"register", "enter", "pause", "resume"}));
    EXPECT_FALSE(w->IsHide());

    // A new object of the same template does not add the shared clip's event again.
    ui()->Close(UIWindowName::CDKey, false, true);
    Frame();
    ProbeWindow* again = Open(UIWindowName::CDKey);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(controller_->FindState("enter")->clip->events().size(), 1u);
    EXPECT_EQ(controller_->FindState("exit")->clip->events().size(), 1u);
}

// A cached window must come back visible: closed in the frame it was shown, or while a pop window above
// hid it.
TEST_F(BaseWindowTest, CachedWindowNeverComesBackInvisible) {
    Probe(UIWindowName::Home);
    Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Credits, {.layer = UIWindowLayer::Pop, .hidePrevious = true});
    Build();

    // No frame passes between Show and Close, so the window is put away before OnEnter, while its
    // alpha is still 0.
    ui()->Show(UIWindowName::Home, false);
    ui()->Close(UIWindowName::Home, false, false);
    ProbeWindow* home = Open(UIWindowName::Home);
    EXPECT_EQ(home->GetCanvasGroup()->alpha(), 1.0f);

    ProbeWindow* about = Open(UIWindowName::About);
    Open(UIWindowName::Credits);
    // Credits is set to hide the window before it, so About is hidden when both are closed. Its
    // next showing has to clear the hidden state as well as bring alpha back to 1.
    ASSERT_TRUE(about->IsHide());
    ui()->CloseAllPopWindow(true, false);
    Frame();
    about = Open(UIWindowName::About);
    EXPECT_FALSE(about->IsHide());
    EXPECT_EQ(about->GetCanvasGroup()->alpha(), 1.0f);
}

TEST_F(BaseWindowTest, TraceLinesFollowTheLifeCycle) {
    Probe(UIWindowName::Home);
    Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Contact, {.layer = UIWindowLayer::Pop});
    Build();
    engine::Trace::SetEnabled(true);
    ::testing::internal::CaptureStdout();
    Open(UIWindowName::About);
    Open(UIWindowName::Contact);
    ui()->Close(UIWindowName::Contact);
    ui()->Close(UIWindowName::About, false, true);
    Frame();
    std::string out = ::testing::internal::GetCapturedStdout();
    // The switch is global, so it is turned off before the checks; left on, it would make later
    // tests print as well.
    engine::Trace::SetEnabled(false);
    std::vector<std::string> expected = {
        "window show About",    "window enter About",   "window pause About",
        "window show Contact",  "window enter Contact", "window resume About",
        "window close Contact", "window close About",   "window destroy About"};
    size_t at = 0;
    for (const auto& line : expected) {
        // Each search starts where the last line was found, which checks the order and allows
        // other output in between. Starting at the match itself is enough because no expected line
        // occurs twice. A line not found leaves the position alone, so the following ones are
        // still checked.
        size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << out;
        if (found != std::string::npos) at = found;
    }
    // Contact was closed into the cache, so unlike About it must not be destroyed.
    EXPECT_EQ(out.find("window destroy Contact"), std::string::npos);
}

// A window with nothing but its template settings.
class SettingsWindow : public BaseWindow {};

class WindowSettingsTest : public WindowTest {
protected:
    // Registers the template with these settings, builds and shows it, and returns the window
    // before a frame has run, so the caller can still change it ahead of OnEnter. A fade of 0
    // means that this direction takes no time.
    SettingsWindow* Make(float fadeIn, float fadeOut, bool byState) {
        const std::string path = ProbePath(UIWindowName::Home);
        WindowRegistry::Register(path, "HomeWindow", [=](engine::GameObject* root) {
            auto* w = WindowFactory::MakeWindow<SettingsWindow>(root);
            w->SetFade(fadeIn, fadeOut);
            w->SetInteractableByState(byState);
        });
        registered_.push_back(path);
        table_[UIWindowName::Home] = path;
        Build();
        ui()->Show(UIWindowName::Home, false);
        return Win<SettingsWindow>(UIWindowName::Home);
    }
};

TEST_F(WindowSettingsTest, AFadeIsTheScriptedEnterAndExitAndInteractableFollowsTheState) {
    SettingsWindow* w = Make(0.5f, 0.2f, true);
    ASSERT_TRUE(w);
    engine::CanvasGroup* group = w->GetCanvasGroup();
    Frame(0.1f);  // OnEnter: the fade begins
    EXPECT_EQ(w->CurState(), UIWindowState::Enter);
    EXPECT_FALSE(group->interactable());
    Frame(0.25f);
    // A quarter of a second is half of the 0.5 s fade, so alpha should be near 0.5. The wide
    // bounds keep the test independent of the exact frame in which the fade began.
    EXPECT_GT(group->alpha(), 0.2f);
    EXPECT_LT(group->alpha(), 0.8f);
    EXPECT_TRUE(RunUntil([&] { return w->CurState() == UIWindowState::DidEnter; }, 0.5f));
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());

    // With the setting on, the group takes input in DidEnter and is switched off in Enter, Pause
    // and Exit. Pause and Resume act inside the call, without waiting for a frame.
    w->Pause();
    EXPECT_FALSE(group->interactable());
    w->Resume();
    EXPECT_TRUE(group->interactable());

    ui()->Close(UIWindowName::Home, true, false);
    EXPECT_FALSE(group->interactable());
    // Halfway through the 0.2 s fade-out the window must still be in Exit with alpha already
    // falling; the remaining 0.1 s fits into the limit of the wait below.
    Frame(0.1f);
    EXPECT_EQ(w->CurState(), UIWindowState::Exit);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_TRUE(RunUntil([&] { return w->CurState() == UIWindowState::None; }, 0.2f));
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(WindowSettingsTest, WithoutTheSettingsTheWindowEntersAtOnceAndKeepsItsInteractable) {
    SettingsWindow* w = Make(0.0f, 0.0f, false);
    ASSERT_TRUE(w);
    // Switched off by hand before the enter. With the setting on, reaching DidEnter would turn it
    // back on; without it the value has to stay as it was put.
    w->GetCanvasGroup()->SetInteractable(false);
    Frame();
    EXPECT_EQ(w->CurState(), UIWindowState::DidEnter);
    EXPECT_FALSE(w->GetCanvasGroup()->interactable());
    ui()->Close(UIWindowName::Home, true, false);
    // Without a fade-out even a close that asks for the animation is finished when the call
    // returns.
    EXPECT_EQ(w->CurState(), UIWindowState::None);
}

}  // namespace
