/*
 * Runs small scripts against a real scene and checks what they do to it, what status they end with
 * and what they report. The fixture builds the scene once per test and steps one frame, so frame
 * counts in the tests start at 1. Run makes a new runner for its script, but scene, preferences
 * and frame count live on, so a second Run in a test continues where the first stopped. Two kinds
 * of failure are told apart throughout: a script refused by Load, of which nothing runs, and a
 * line that fails while running, which either stops the script or is only counted.
 */
#include "archery/ScriptRunner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Stands in for the window manager. Tests replace showing, often with a condition on the frame
// count, so a window can appear at a chosen frame.
class FakeWindows : public IWindowQuery {
public:
    std::set<std::string> known = {"Login", "Home", "Waiting"};
    std::function<bool(const std::string&)> showing = [](const std::string&) { return false; };

    bool IsKnown(const std::string& name) const override { return known.count(name) > 0; }
    bool IsShowing(const std::string& name) const override { return showing(name); }
    // Names come out in the set's sorted order, joined by commas, and "none" when nothing shows;
    // failure reports quote this text.
    std::string Describe() const override {
        std::string all;
        for (const auto& n : known)
            if (showing(n)) all += (all.empty() ? "" : ", ") + n;
        return all.empty() ? "none" : all;
    }
};

// Records the back key as the game reads it.
class KeyProbe : public MonoBehaviour {
public:
    int backDowns = 0;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++backDowns;
    }
};

class ScriptRunnerTest : public EngineTest {
protected:
    // The data path is set before the preferences are reset and used, so that they belong to this
    // test's own folder.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("script_prefs");
        ASSERT_FALSE(dir_.empty());
        Application::SetPersistentDataPath(dir_.string());
        PlayerPrefs::ResetForTests();
        BuildScene();
    }
    // The quit request, the preferences and the data path are static and would reach the next
    // test; a quit left standing would keep its scripts from stepping frames. The folder goes
    // last, when the data path no longer points at it.
    void TearDown() override {
        EngineTest::TearDown();
        Application::ClearQuit();
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }

    // The centre is a place in the scene, not an offset from the parent: "ok" at (300, 300) is hit
    // by a tap at 300 300 although its panel is centred on (540, 960).
    static RectTransform* Rect(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
        RectTransform* rt = UI::CreateObject(name, parent);
        rt->SetSizeDelta(size);
        rt->SetPosition({centre.x, centre.y, 0});
        return rt;
    }

    // canvas/panel with a button "ok" at (300, 300) that writes its clicks into "label", a toggle "sound" at
    // (300, 600), a drag area "pad" at (700, 1200), and a second "ok" under an inactive "hidden".
    void BuildScene() {
        RectTransform* canvas = UI::CreateObject("canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        RectTransform* panel = Rect("panel", canvas, {540, 960}, {1080, 1920});
        label = Rect("label", panel, {540, 1800}, {400, 60})->gameObject()->AddComponent<Text>();
        // Keeps the label from taking touches, so it can't stand between a touch and a control.
        label->SetRaycastTarget(false);
        label->SetText("idle");
        RectTransform* ok = Rect("ok", panel, {300, 300}, {200, 100});
        ok->gameObject()->AddComponent<Image>();
        button = ok->gameObject()->AddComponent<Button>();
        // The count lives in the fixture, not in the scene, so a test that rebuilds the scene has
        // to set it back itself.
        button->onClick.AddListener([this] { label->SetText("clicked " + std::to_string(++clicks)); });
        RectTransform* sound = Rect("sound", panel, {300, 600}, {200, 100});
        sound->gameObject()->AddComponent<Image>();
        toggle = sound->gameObject()->AddComponent<Toggle>();
        RectTransform* pad = Rect("pad", panel, {700, 1200}, {400, 400});
        pad->gameObject()->AddComponent<Image>();
        auto* trigger = pad->gameObject()->AddComponent<EventTrigger>();
        // The events are written down as text in the order they arrive, with positions cut to
        // whole numbers, so a test can compare a gesture with one list.
        trigger->Add(EventTriggerType::PointerDown, [this](PointerEventData& e) {
            drags.push_back("down " + std::to_string(int(e.position.x)) + "," +
                            std::to_string(int(e.position.y)));
        });
        trigger->Add(EventTriggerType::BeginDrag, [this](PointerEventData&) { drags.push_back("begin"); });
        trigger->Add(EventTriggerType::EndDrag, [this](PointerEventData& e) {
            drags.push_back("end " + std::to_string(int(e.position.x)) + "," +
                            std::to_string(int(e.position.y)));
        });
        trigger->Add(EventTriggerType::PointerUp, [this](PointerEventData&) { drags.push_back("up"); });
        hidden = Rect("hidden", canvas, {540, 960}, {100, 100})->gameObject();
        // This button stays active in itself and only its parent is switched off. Activating the
        // parent is enough to make the name "ok" ambiguous.
        Rect("ok", hidden->transform(), {900, 300}, {200, 100})->gameObject()->AddComponent<Button>();
        hidden->SetActive(false);
        probe = GameObject::Create("probe")->AddComponent<KeyProbe>();
        // This first frame is the 1 in the frame counts the tests expect, and it puts 1/60 s on
        // the clock.
        Frame();
    }

    struct Result {
        bool loaded = false;
        int status = -1;
        std::string loadError, out, err;
    };
    // The step of 0.1 s makes waits easy to count: half a second is five frames. When Load refuses
    // the script, the status stays -1, which differs from the 1 of a failed run.
    Result Run(const std::string& script, float dt = 0.1f) {
        std::ostringstream out, err;
        ScriptRunner::Options o;
        o.frameStep = dt;
        o.windows = &windows;
        o.out = &out;
        o.err = &err;
        ScriptRunner runner(o);
        Result r;
        r.loaded = runner.Load(script, r.loadError);
        if (r.loaded) r.status = runner.Run();
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    fs::path dir_;
    FakeWindows windows;
    Text* label = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    KeyProbe* probe = nullptr;
    GameObject* hidden = nullptr;
    int clicks = 0;
    std::vector<std::string> drags;
};

TEST_F(ScriptRunnerTest, BadScriptsAreRefusedWithTheirLineBeforeAnythingRuns) {
    // The errors are searched for as parts of the message, so a case gives only as much of it as
    // matters. The line number is spelled out in a few of them.
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"wait 1\n\n# note\njump 3\n", "script:5: unknown command: jump 3"},
        {"touch sideways 1 2", "script:2: unknown command: touch sideways 1 2"},
        {"wait abc", "script:2: wait abc: bad seconds: abc"},
        {"wait -1", "bad seconds"},
        {"frames 2.5", "bad frame count"},
        {"tap 1", "usage: tap X Y"},
        {"drag 1 2 3 4", "usage: drag"},
        {"drag 1 2 3 4 x", "not a number: x"},
        {"until window Home soon", "bad timeout"},
        {"send", "usage: send"},
        {"send Msg_X int", "usage: send"},
        {"send Msg_X int 1.5", "bad payload: int 1.5"},
        {"send Msg_X int 1 2", "usage: send"},
        {"send Msg_X bool maybe", "bad payload"},
        {"send Msg_X blob 1", "bad payload"},
        {"key home", "unknown key: home"},
        {"expect text label (", "bad regular expression"},
        {"expect pref coins", "usage: expect pref"},
        {"expect window", "usage: expect window NAME"},
        {"dump all", "usage: dump"},
        {"quit now", "usage: quit"},
        {"click", "usage: click PATH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = Run("frames 5\n" + c.script);
        EXPECT_FALSE(r.loaded);
        EXPECT_NE(r.loadError.find(c.error), std::string::npos) << r.loadError;
        EXPECT_EQ(Time::frameCount(), 1) << "nothing ran";
    }
}

TEST_F(ScriptRunnerTest, WaitAndFramesStepFixedFramesAndCommentsAreSkipped) {
    Result r =
        Run("# a comment line\n"
            "   \n"
            "wait 0.5   # five frames of 0.1 s\n"
            "frames 3\n"
            "wait 0\n");
    ASSERT_TRUE(r.loaded) << r.loadError;
    EXPECT_EQ(r.status, 0) << r.err;
    // One frame from building the scene, five for 0.5 s at 0.1 s each, and three more; a wait of 0
    // steps none.
    EXPECT_EQ(Time::frameCount(), 1 + 5 + 3);
    // The frame in SetUp lasted 1/60 s, the eight of the script 0.1 s each.
    EXPECT_NEAR(Time::time(), 1.0f / 60.0f + 0.8f, 1e-4f);
}

TEST_F(ScriptRunnerTest, ClickPressesAButtonThroughTheEventSystemByNameOrPath) {
    // The end of a path is enough to find an object: the bare name, "panel/ok" and the full path
    // all press the same button, which makes three clicks.
    Result r =
        Run("click ok\n"
            "expect text label ^clicked 1$\n"
            "click panel/ok\n"
            "click canvas/panel/ok\n"
            "expect text panel/label clicked 3\n"
            "click sound\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(clicks, 3) << "the inactive ok is never found";
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(ScriptRunnerTest, ClickThatCannotReachItsTargetStopsTheScript) {
    // Each case changes the fresh scene through arrange before the click is tried; cases that need
    // no change pass an empty function.
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::string path;
        std::string error;
    } cases[] = {
        {"missing", [] {}, "cancel", "no active object at \"cancel\""},
        {"not a button", [] {}, "label", "canvas/panel/label is no active button or toggle"},
        {"empty path part", [] {}, "panel//ok", "bad object path"},
        {"two of a name", [this] { hidden->SetActive(true); }, "ok",
         "\"ok\" names 2 active objects: canvas/panel/ok canvas/hidden/ok"},
        {"covered",
         [] {
             // Added to the canvas after the panel, the cover lies over it and its Image takes the
             // touch. A click goes through the same hit test as a finger, so it must not press a
             // button that is covered.
             auto* cover = UI::CreateObject("cover", GameObject::Find("canvas")->transform());
             cover->SetSizeDelta({1080, 1920});
             cover->SetPosition({540, 960, 0});
             cover->gameObject()->AddComponent<Image>();
         },
         "ok", "a touch at (300, 300) reaches canvas/cover, not canvas/panel/ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset removes the objects of the case before, and BuildScene sets the fixture's
        // pointers anew. The arrangement has to come after it, since it uses the hidden object and
        // the canvas.
        Engine::Reset();
        clicks = 0;
        BuildScene();
        c.arrange();
        Result r = Run("click " + c.path + "\nsend Msg_After\n");
        // Even the malformed path gets through Load; object paths are judged only when the line
        // runs, hence status 1 and not -1.
        ASSERT_TRUE(r.loaded) << r.loadError;
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("script:1: click " + c.path + ": error: " + c.error), std::string::npos)
            << r.err;
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ScriptRunnerTest, TapDragAndTouchCommandsDeliverPointerEvents) {
    Result r = Run("tap 300 300\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(clicks, 1);

    // Moves from one corner of the pad to the other in half a second, staying on the pad all the
    // way.
    r = Run("drag 600 1100 800 1300 0.5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The pointer-up event comes before the end of the drag, and the end carries the last
    // position. The moves between leave no entry because the scene listens for none.
    EXPECT_EQ(drags, (std::vector<std::string>{"down 600,1100", "begin", "up", "end 800,1300"}));

    // The list keeps growing over the runs, so the first gesture has to go before the second is
    // compared.
    drags.clear();
    // The same gesture in single steps: the finger stays down from one line to the next until the
    // line that lifts it.
    r =
        Run("touch down 650 1150\n"
            "touch move 700 1150\n"
            "touch move 750 1150\n"
            "touch up\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(drags, (std::vector<std::string>{"down 650,1150", "begin", "up", "end 750,1150"}));

    // A touch can be moved or lifted only while it is down, and can't go down twice. These lines
    // load, and fail when they run.
    for (const char* bad : {"touch up", "touch move 1 1", "touch down 1 1\ntouch down 2 2"}) {
        SCOPED_TRACE(bad);
        r = Run(bad);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("error:"), std::string::npos) << r.err;
    }
}

TEST_F(ScriptRunnerTest, KeyBackIsDownForOneFrame) {
    // The three extra frames give the probe more updates in which a press that repeated itself
    // would be counted again.
    Result r = Run("key back\nframes 3\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(probe->backDowns, 1);
}

TEST_F(ScriptRunnerTest, SendDeliversTheTypedPayloadAtOnce) {
    std::vector<std::string> seen;
    int owner = 0;
    // The pointer form of any_cast gives null for another type, so a payload adds just the entry
    // of its own type, and a message without one adds "none".
    UnsafeMsgCenter::Instance().Register("Msg_Probe", funmsg(&owner, "probe", [&](const MsgData& d) {
                                             if (!d.has_value()) seen.push_back("none");
                                             if (auto* i = std::any_cast<int>(&d))
                                                 seen.push_back("int " + std::to_string(*i));
                                             if (auto* f = std::any_cast<float>(&d))
                                                 seen.push_back("float " + std::to_string(*f));
                                             if (auto* b = std::any_cast<bool>(&d))
                                                 seen.push_back(*b ? "bool true" : "bool false");
                                             if (auto* s = std::any_cast<std::string>(&d))
                                                 seen.push_back("text " + *s);
                                         }));
    Result r =
        Run("send Msg_Probe\n"
            "send Msg_Probe int -7\n"
            "send Msg_Probe float 2.5\n"
            "send Msg_Probe bool TRUE\n"
            "send Msg_Probe bool 0\n"
            "send Msg_Probe text two  words # and a comment\n"
            "send Msg_Nobody int 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Text keeps the two spaces inside it but loses the comment and the space before it. Bools are
    // taken in capitals and as 0. The float has six decimals from std::to_string. A message nobody
    // listens to is no failure.
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "int -7", "float 2.500000", "bool true", "bool false",
                                              "text two  words"}));
    EXPECT_EQ(Time::frameCount(), 1) << "sending steps no frame";

    UnsafeMsgCenter::Instance().Register(
        "Msg_Throw", funmsg(&owner, "throw", [](const MsgData&) { throw std::runtime_error("boom"); }));
    // The runner catches the exception, reports its text and stops. The second send must not
    // arrive, so the list stays at six entries.
    r = Run("send Msg_Throw\nsend Msg_Probe\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("error: a listener failed: boom"), std::string::npos) << r.err;
    EXPECT_EQ(seen.size(), 6u) << "the script stopped";
}

TEST_F(ScriptRunnerTest, FailedExpectReportsWhatItSawAndTheScriptGoesOn) {
    windows.showing = [](const std::string& n) { return n == "Login"; };
    PlayerPrefs::SetInt("coins", 1200);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("language", "english");
    // Passing expectations write nothing at all to the error stream. An object that doesn't exist
    // counts as inactive, which is why the last line passes.
    Result r =
        Run("expect window Login\n"
            "expect no-window Home\n"
            "expect pref coins 1200\n"
            "expect pref volume 0.5\n"
            "expect pref language english\n"
            "expect text label idle\n"
            "expect inactive nothing\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    // A report says what was found in place of what was wanted. For a preference that includes the
    // type it is stored with, and a missing one is told apart from a wrong value.
    struct Case {
        std::string line;
        std::string report;
    } cases[] = {
        {"expect window Home", "failed: not showing; showing: Login"},
        {"expect no-window Login", "failed: showing; showing: Login"},
        {"expect pref coins 1300", "failed: the preference holds int \"1200\""},
        {"expect pref volume 0.75", "failed: the preference holds float \"0.5\""},
        {"expect pref language french", "failed: the preference holds text \"english\""},
        {"expect pref gems 1", "failed: the preference is not set"},
        {"expect text label ^clicked", "failed: canvas/panel/label says \"idle\""},
        {"expect text nothing idle", "failed: no active object at \"nothing\""},
        {"expect text ok idle", "failed: no text on canvas/panel/ok"},
        {"expect inactive panel/label", "failed: canvas/panel/label is active"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = Time::frameCount();
        r = Run(c.line + "\nframes 2\n");
        EXPECT_EQ(r.status, 1);
        // The whole error text is compared, so a failed line must write one report and nothing
        // else.
        EXPECT_EQ(r.err, "script:1: " + c.line + ": " + c.report + "\n");
        EXPECT_EQ(Time::frameCount(), before + 2) << "the script went on";
    }
}

TEST_F(ScriptRunnerTest, WindowCommandsRefuseUnknownNamesAndNeedAWindowManager) {
    // The status is 1 and not -1: the name passes Load and is looked up only when the line runs.
    Result r = Run("expect window Shop\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("error: no window is named Shop"), std::string::npos) << r.err;

    // No window query is set in these options, so the script still loads, but its first window
    // command fails.
    std::ostringstream err;
    ScriptRunner::Options o;
    o.err = &err;
    ScriptRunner bare(o);
    std::string error;
    ASSERT_TRUE(bare.Load("until window Login 1\n", error)) << error;
    EXPECT_EQ(bare.Run(), 1);
    EXPECT_NE(err.str().find("there is no window manager"), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, UntilWindowStepsOnlyUntilItShowsOrStopsAtTheTimeOut) {
    // From frame 1 it takes five steps of 0.1 s to reach frame 6, well inside the 2 s allowed.
    windows.showing = [](const std::string& n) { return n == "Home" && Time::frameCount() >= 6; };
    Result r = Run("until window Home 2\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Time::frameCount(), 6);

    r = Run("until window Home\n");
    EXPECT_EQ(Time::frameCount(), 6) << "already showing: no frame";

    // The window is known but never shows, so 0.5 s pass in five frames, from 6 to 11. Home still
    // shows at that point, and the report names it.
    r = Run("until window Waiting 0.5\nsend Msg_After\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Time::frameCount(), 11);
    EXPECT_NE(r.err.find("until window Waiting 0.5: failed: not showing after 0.5"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("showing: Home"), std::string::npos) << r.err;
}

TEST_F(ScriptRunnerTest, DumpListsTheUiTreeWithActiveFlagsTextsAndControls) {
    button->SetInteractable(false);
    Result r = Run("dump\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Two spaces of indent stand for one level. The flag is the object's own, so the "ok" under
    // the switched-off parent is still listed as on.
    for (const char* line : {"canvas [on]\n", "  panel [on]\n", "    label [on] text=\"idle\"\n",
                             "    ok [on] button(not interactable)\n", "    sound [on] toggle=off\n",
                             "  hidden [off]\n", "    ok [on] button\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("probe"), std::string::npos) << "objects without a rect are not UI";
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAndAnApplicationQuitStopsIt) {
    Result r = Run("frames 2\nquit\nframes 5\n");
    EXPECT_EQ(r.status, 0);
    // One frame from SetUp and two from the script; the five after the quit are never stepped.
    EXPECT_EQ(Time::frameCount(), 3);

    r = Run("expect text label nope\nquit\n");
    EXPECT_EQ(r.status, 1) << "a failure before the quit still counts";

    // The request is already there when the script starts, so the count stays at 3. TearDown takes
    // it back.
    Application::Quit();
    r = Run("frames 5\n");
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(ScriptRunnerTest, TraceExpectationsLookOnlyPastTheLastMatchAndNotAtTheScriptsOwnLines) {
    Result r = Run(
        "send Msg_A\n"
        "send Msg_B\n"
        "expect msg Msg_B\n"
        "expect msg Msg_A\n"             // came before the last match
        "send Msg_A\n"
        "expect trace msg Msg_A\n"
        "expect trace send Msg_A\n"      // the runner's own lines are not kept
        "send Msg_AB\n"
        "expect msg Msg_A\n"             // a message id matches whole
        "expect trace msg Msg_A\n");     // a text matches in part
    ASSERT_TRUE(r.loaded) << r.loadError;
    EXPECT_EQ(r.status, 1);
    for (int failing : {4, 7, 9})
        EXPECT_NE(r.err.find("script:" + std::to_string(failing) + ": expect"), std::string::npos)
            << failing << "\n" << r.err;
    for (int passing : {3, 6, 10})
        EXPECT_EQ(r.err.find("script:" + std::to_string(passing) + ":"), std::string::npos) << passing;
    EXPECT_NE(r.err.find("no \"msg Msg_A\" since the last expect trace or msg; the last lines:\n  msg Msg_AB"),
              std::string::npos)
        << r.err;
}

TEST_F(ScriptRunnerTest, NewCommandsCanBeAddedToTheTable) {
    std::ostringstream err;
    ScriptRunner::Options o;
    o.err = &err;
    ScriptRunner runner(o);
    std::vector<std::string> calls;
    // The command's name is two words, and the arguments start after both. The function is called
    // by Load for a line of the script: it checks the arguments and returns the action that Run
    // carries out later. A null action with the error filled in refuses the script.
    runner.AddCommand("platform call",
                      [&](const ScriptLine& line, std::string& error) -> ScriptRunner::Action {
                          if (line.args.empty()) {
                              error = "needs a method";
                              return nullptr;
                          }
                          // Rest(1) gives the text from the second argument on with its spacing
                          // kept, so "b  c" still has two spaces.
                          std::string what = line.args[0] + "|" + line.Rest(1);
                          // The text is copied into the action, which runs after this function has
                          // returned; the list is held by reference and outlives the runner's run.
                          return [&calls, what](ScriptRunner&) {
                              calls.push_back(what);
                              return ScriptRunner::Outcome::Next;
                          };
                      });
    std::string error;
    EXPECT_FALSE(runner.Load("platform call\n", error));
    EXPECT_NE(error.find("script:1: platform call: needs a method"), std::string::npos) << error;
    // The same runner loads again after a refusal, and only the script loaded now leaves a call
    // behind.
    ASSERT_TRUE(runner.Load("platform call OnPay a b  c\n", error)) << error;
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnPay|a b  c"}));
}

}  // namespace
