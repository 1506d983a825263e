/*
 * Tests the window manager: how requests queue and load, how windows stack in their layers, when
 * the mask and the block mask show, how long closed windows stay cached and who receives the back
 * key. A test describes its windows with Probe, builds the root with Build and then opens them;
 * each probe writes steps such as "Home.back" to a static list, which the tests count or read in
 * order. Probes must be described before Build, and the list is cleared where only later steps
 * matter. Tests that need a fresh manager per case reset the engine and build again.
 */
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "shell/KeyListener.h"
#include "shell/ResourcesManager.h"
#include "shell/UIMaskManager.h"
#include "shell/WindowTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;
using Steps = std::vector<std::string>;

namespace {

class UIManagerTest : public WindowTest {
protected:
    static int MaskIndex() { return UIMaskManager::Instance()->MaskTransform()->GetSiblingIndex(); }
    static bool MaskActive() {
        return UIMaskManager::Instance()->MaskTransform()->gameObject()->activeSelf();
    }
    static int IndexOf(BaseWindow* w) { return w->transform()->GetSiblingIndex(); }
    // The mask lies directly below the window.
    static bool MaskBelow(BaseWindow* w) { return MaskActive() && MaskIndex() + 1 == IndexOf(w); }
};

TEST_F(UIManagerTest, DuplicateRequestsAreDroppedAndTheirCallbacksNeverRun) {
    Probe(UIWindowName::Home);
    Probe(UIWindowName::Map);
    Probe(UIWindowName::Match);
    Build();
    int calls = 0;
    auto count = [&](BaseWindow*) { ++calls; };

    // The three windows stand for the three stages at which a repeat must be noticed: showing,
    // loading and waiting in the queue.
    Open(UIWindowName::Home);
    ui()->Show(UIWindowName::Map, true);    // loading
    ui()->Show(UIWindowName::Match, true);  // queued behind it
    // Started after the accepted requests and read before any frame runs, so the lines found can
    // come only from the repeats.
    LogCapture cap;
    ui()->Show(UIWindowName::Home, true, count);
    ui()->Show(UIWindowName::Map, true, count);
    ui()->Show(UIWindowName::Match, true, count);
    EXPECT_TRUE(cap.Contains("UI: PushWindow Duplicate Error: Home"));
    EXPECT_TRUE(cap.Contains("UI: PushWindow Duplicate Error: Map"));
    EXPECT_TRUE(cap.Contains("UI: PushWindow Duplicate Error: Match"));
    EXPECT_FALSE(cap.Contains("UI: PushWindow : "));
    ASSERT_TRUE(RunUntil([&] { return ui()->IsWindowInShowing(UIWindowName::Match); }));
    // Ten more frames leave time for a dropped callback to turn up late.
    Frames(10);
    EXPECT_EQ(calls, 0);
    // One registration each shows that the repeats made no second copy.
    EXPECT_EQ(Count("Map.register"), 1);
    EXPECT_EQ(Count("Match.register"), 1);
}

TEST_F(UIManagerTest, RequestsAreServedInArrivalOrderOneLoadAtATime) {
    Probe(UIWindowName::Home);
    Probe(UIWindowName::Map);
    Build();
    std::vector<std::string> order;
    // Starts as true, so the later check passes only if Home's callback really ran and found no
    // Map window.
    bool mapMadeBeforeHomeCallback = true;
    ui()->Show(UIWindowName::Home, true, [&](BaseWindow*) {
        order.push_back("Home");
        mapMadeBeforeHomeCallback = ui()->GetWindow(UIWindowName::Map) != nullptr;
    });
    ui()->Show(UIWindowName::Map, true, [&](BaseWindow*) { order.push_back("Map"); });
    EXPECT_TRUE(ui()->IsLoading());
    // Home has already left the queue to be loaded, so only Map is waiting.
    EXPECT_EQ(ui()->QueuedCount(), 1u);
    // The block mask covers the screen from the first request until the queue is empty, not just
    // for one load.
    EXPECT_TRUE(ui()->BlockMask()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (Steps{"Home", "Map"}));
    EXPECT_FALSE(mapMadeBeforeHomeCallback);
    EXPECT_FALSE(ui()->BlockMask()->activeSelf());
    EXPECT_FALSE(ui()->IsLoading());
    EXPECT_EQ(ui()->LayerWindows(UIWindowLayer::Normal).size(), 2u);
    // Later windows lie above earlier ones.
    EXPECT_LT(IndexOf(Win(UIWindowName::Home)), IndexOf(Win(UIWindowName::Map)));
}

// About lies lowest, Credits above it hides what is below, and Contact on top does not. Opening a
// pop window pauses the one beneath in either case, and only hidePrevious makes it invisible as
// well.
TEST_F(UIManagerTest, PopWindowsStackOverTheMaskAndHidePreviousHidesThoseBelow) {
    Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Credits, {.layer = UIWindowLayer::Pop, .hidePrevious = true});
    Probe(UIWindowName::Contact, {.layer = UIWindowLayer::Pop});
    Build();
    ProbeWindow* a = Open(UIWindowName::About);
    EXPECT_TRUE(MaskActive());
    ProbeWindow* b = Open(UIWindowName::Credits);
    EXPECT_EQ(a->CurState(), UIWindowState::Pause);
    EXPECT_TRUE(a->IsHide());
    // Hiding works through the canvas group's alpha, and showing the window again must bring it
    // back to 1.
    EXPECT_EQ(a->GetCanvasGroup()->alpha(), 0.0f);
    EXPECT_TRUE(MaskBelow(b));
    ProbeWindow* c = Open(UIWindowName::Contact);
    EXPECT_EQ(b->CurState(), UIWindowState::Pause);
    EXPECT_FALSE(b->IsHide());
    EXPECT_TRUE(MaskBelow(c));

    ui()->Close(UIWindowName::Contact);
    // No frame runs after Close, so resuming the window below and moving the mask both happen
    // within the call.
    EXPECT_EQ(b->CurState(), UIWindowState::DidEnter);
    EXPECT_TRUE(MaskBelow(b));
    // Credits is on top again and still hides About, so About stays hidden although a window above
    // it has closed.
    EXPECT_TRUE(a->IsHide());

    ui()->Close(UIWindowName::Credits);
    EXPECT_EQ(a->CurState(), UIWindowState::DidEnter);
    EXPECT_FALSE(a->IsHide());
    EXPECT_EQ(a->GetCanvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(MaskBelow(a));

    ui()->Close(UIWindowName::About);
    EXPECT_FALSE(MaskActive());
    // Each window resumed once, when the one directly above it closed; closing Contact did not
    // resume About two levels down.
    EXPECT_EQ(Count("About.resume"), 1);
    EXPECT_EQ(Count("Credits.resume"), 1);
}

// From bottom to top the stack is About, Credits (hiding), Contact, Profile (hiding). Closing
// Profile shows Contact and Credits but stops there, because Credits goes on hiding About.
TEST_F(UIManagerTest, ClosingAHidingPopWindowShowsThoseBelowDownToTheNextHidingOne) {
    Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Credits, {.layer = UIWindowLayer::Pop, .hidePrevious = true});
    Probe(UIWindowName::Contact, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Profile, {.layer = UIWindowLayer::Pop, .hidePrevious = true});
    Build();
    ProbeWindow* a = Open(UIWindowName::About);
    ProbeWindow* b = Open(UIWindowName::Credits);
    ProbeWindow* c = Open(UIWindowName::Contact);
    Open(UIWindowName::Profile);
    EXPECT_TRUE(a->IsHide() && b->IsHide() && c->IsHide());

    ui()->Close(UIWindowName::Profile);
    EXPECT_FALSE(c->IsHide());
    EXPECT_FALSE(b->IsHide());
    EXPECT_TRUE(a->IsHide());

    // Contact hid nothing, so closing it must not bring About back.
    ui()->Close(UIWindowName::Contact);
    EXPECT_TRUE(a->IsHide());
    ui()->Close(UIWindowName::Credits);
    EXPECT_FALSE(a->IsHide());
}

TEST_F(UIManagerTest, MaskStaysDirectlyBelowTheNewestPopWindowWhenALowerOneCloses) {
    Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Contact, {.layer = UIWindowLayer::Pop});
    Build();
    Open(UIWindowName::About);
    ProbeWindow* top = Open(UIWindowName::Contact);
    // The window that closes lay below the mask. Its removal can shift the sibling indexes, but
    // the mask must still end up right under Contact, which neither pauses nor resumes.
    ui()->Close(UIWindowName::About);
    EXPECT_TRUE(MaskBelow(top));
    EXPECT_EQ(top->CurState(), UIWindowState::DidEnter);
}

TEST_F(UIManagerTest, CloseAllClosesEveryLayerNewestFirstWithoutResumingAndHidesTheMask) {
    Probe(UIWindowName::Home);
    Probe(UIWindowName::Setting, {.layer = UIWindowLayer::Fix});
    Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Contact, {.layer = UIWindowLayer::Pop});
    Probe(UIWindowName::Top, {.layer = UIWindowLayer::Top});
    Build();
    // With no window open the call must simply do nothing.
    ui()->CloseAllWindow();  // nothing showing
    for (auto id : {UIWindowName::Home, UIWindowName::Setting, UIWindowName::About, UIWindowName::Contact,
                    UIWindowName::Top})
        Open(id);
    ProbeWindow::steps.clear();
    ui()->CloseAllWindow();
    std::vector<std::string> exits;
    for (const auto& s : ProbeWindow::steps)
        if (s.what.ends_with(".exit")) exits.push_back(s.what);
    // Layers are closed in the order normal, fix, pop, top, and newest first counts within a
    // layer: Contact was opened after About and leaves before it.
    EXPECT_EQ(exits, (Steps{"Home.exit", "Setting.exit", "Contact.exit", "About.exit", "Top.exit"}));
    // Closed singly, Contact would have resumed About. Here About is about to close too, so it
    // gets no resume.
    EXPECT_EQ(Count("About.resume"), 0);
    EXPECT_FALSE(MaskActive());
    // The windows are destroyed, not cached, and are looked for only after a frame has let the
    // destruction take effect.
    Frame();
    for (auto id : {UIWindowName::Home, UIWindowName::Setting, UIWindowName::About, UIWindowName::Contact,
                    UIWindowName::Top})
        EXPECT_EQ(ui()->GetWindow(id), nullptr) << ToString(id);
    EXPECT_TRUE(ui()->CachedWindows().empty());
}

// Pairs a cache level with the seconds that a closed window of that level should survive.
struct CacheCase {
    CacheImportance level;
    float seconds;
};

TEST_F(UIManagerTest, CachedWindowsAreDestroyedAfterTheirCacheTime) {
    // Custom takes its time from the probe's stayTime of 5. The other levels get the same stayTime
    // but must keep their own times.
    const CacheCase cases[] = {{CacheImportance::Short, 10},     {CacheImportance::Normal, 20},
                               {CacheImportance::Mid, 30},       {CacheImportance::Long, 60},
                               {CacheImportance::VeryLong, 300}, {CacheImportance::Custom, 5}};
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // Each case needs a manager with an empty cache, since the test expects exactly one cached
        // window.
        engine::Engine::Reset();
        Probe(UIWindowName::Home, {.cache = c.level, .stayTime = 5});
        Build();
        Open(UIWindowName::Home);
        ui()->Close(UIWindowName::Home);
        ASSERT_EQ(ui()->CachedWindows().size(), 1u);
        EXPECT_FALSE(ui()->CachedWindows()[0]->gameObject()->activeInHierarchy());
        float closed = engine::Time::realtimeSinceStartup();
        // The window must still exist 1.5 s before its time and be gone 1.5 s after it. The margin
        // is needed because expired windows are removed by a sweep once a second and time advances
        // in steps of a quarter second.
        RunUntil([&] { return engine::Time::realtimeSinceStartup() - closed >= c.seconds - 1.5f; }, 400,
                 0.25f);
        EXPECT_NE(ui()->GetWindow(UIWindowName::Home), nullptr);
        RunUntil([&] { return engine::Time::realtimeSinceStartup() - closed >= c.seconds + 1.5f; }, 400,
                 0.25f);
        EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), nullptr);
        EXPECT_TRUE(ui()->CachedWindows().empty());
    }
}

TEST_F(UIManagerTest, AWindowShownAgainBeforeItsCacheTimeIsKeptAndTimedFromItsLastClose) {
    Probe(UIWindowName::Home, {.cache = CacheImportance::Short});
    Build();
    ProbeWindow* w = Open(UIWindowName::Home);
    ui()->Close(UIWindowName::Home);
    engine::Engine::RunFor(8, 0.25f);
    // The same pointer shows that the cached window was reused and not made again.
    EXPECT_EQ(Open(UIWindowName::Home), w);
    // Thirty seconds is well past the 10 s of this level, so a time still running from the first
    // close would remove the open window here.
    engine::Engine::RunFor(30, 0.25f);
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), w);
    ui()->Close(UIWindowName::Home);
    engine::Engine::RunFor(8, 0.25f);
    // Only 8 s have passed since the second close, but 46 s since the first.
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), w);
    // This makes 11.5 s since the last close: the 10 s are over, with more than a second left for
    // the sweep to come round.
    engine::Engine::RunFor(3.5f, 0.25f);
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), nullptr);
}

// The cache counts real seconds; the sweep runs once a second of scaled time.
TEST_F(UIManagerTest, CacheTimesCountRealTimeAndTheSweepStopsWhileTimeScaleIsZero) {
    Probe(UIWindowName::Home, {.cache = CacheImportance::Short});
    Build();
    Open(UIWindowName::Home);
    ui()->Close(UIWindowName::Home);
    engine::Time::SetTimeScale(0);
    // Sixty real seconds use up the 10 s cache time, yet with scaled time standing still no sweep
    // comes to remove the window.
    engine::Engine::RunFor(60, 0.25f);
    EXPECT_NE(ui()->GetWindow(UIWindowName::Home), nullptr);
    engine::Time::SetTimeScale(1);
    // The time is long over, so the first sweep removes the window, and that comes within one
    // scaled second.
    engine::Engine::RunFor(1.1f, 0.05f);
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), nullptr);

    Open(UIWindowName::Home);
    ui()->Close(UIWindowName::Home);
    // At a quarter of the speed a sweep comes every 4 real seconds. After 9.5 s the window has not
    // expired; after 14 s it has, and a sweep must have fallen between 10 and 14.
    engine::Time::SetTimeScale(0.25f);
    engine::Engine::RunFor(9.5f, 0.05f);
    EXPECT_NE(ui()->GetWindow(UIWindowName::Home), nullptr);
    engine::Engine::RunFor(4.5f, 0.05f);  // the next sweep after 10 real seconds
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), nullptr);
    // The time scale is static and would slow down whatever runs next.
    engine::Time::SetTimeScale(1);
}

// Adds one window for each layer the back key can meet, the duel window, and Map, whose
// five-second entry keeps it in the entering state long enough to be tested.
class BackKeyTest : public UIManagerTest {
protected:
    void SetUp() override {
        UIManagerTest::SetUp();
        Probe(UIWindowName::Home);
        Probe(UIWindowName::Setting, {.layer = UIWindowLayer::Fix});
        Probe(UIWindowName::About, {.layer = UIWindowLayer::Pop});
        Probe(UIWindowName::Top, {.layer = UIWindowLayer::Top});
        Probe(UIWindowName::OneVsOneGame);
        Probe(UIWindowName::Map, {.enterSeconds = 5});
        Build();
        // Called only so that the listener exists before Tap injects keys; the result is not
        // needed.
        KeyListener::GetInstance();
        engine::Engine::RunFor(1);
    }
    // The key goes down in one frame and up in the next, so a tap takes two frames and the
    // following one is seen as a new press.
    static void Tap(engine::KeyCode key = engine::KeyCode::Escape) {
        engine::Input::InjectKey(key, true);
        Frame();
        engine::Input::InjectKey(key, false);
        Frame();
    }
    // Counts the back steps of all probes together, so a key that reached a second window would
    // show up too.
    static int Backs() {
        int n = 0;
        for (const auto& s : ProbeWindow::steps)
            if (s.what.ends_with(".back")) ++n;
        return n;
    }
};

TEST_F(BackKeyTest, GoesToTheNewestTopElsePopElseNormalWindowAndNeverToFix) {
    struct Case {
        std::vector<UIWindowName> open;
        const char* target;  // null: nobody
    };
    // The cases peel off one layer at a time: Top wins over About, and About over Home. Setting
    // was opened last in the third case and still does not get the key, nor does it when it is
    // alone.
    const Case cases[] = {
        {{UIWindowName::Setting, UIWindowName::Home, UIWindowName::About, UIWindowName::Top}, "Top"},
        {{UIWindowName::Setting, UIWindowName::Home, UIWindowName::About}, "About"},
        {{UIWindowName::Home, UIWindowName::Setting}, "Home"},
        {{UIWindowName::Setting}, nullptr},
    };
    for (const Case& c : cases) {
        ui()->CloseAllWindow();
        Frame();
        for (auto id : c.open) Open(id);
        // Longer than the half second between accepted presses, so the tap of the previous case
        // cannot swallow this one.
        engine::Engine::RunFor(0.6f);
        ProbeWindow::steps.clear();
        Tap();
        if (c.target) {
            EXPECT_EQ(Backs(), 1) << c.target;
            EXPECT_EQ(Count(std::string(c.target) + ".back"), 1) << c.target;
        } else {
            EXPECT_EQ(Backs(), 0);
        }
    }
}

TEST_F(BackKeyTest, IsAcceptedAtMostOncePerHalfSecond) {
    Open(UIWindowName::Home);
    engine::Engine::RunFor(0.6f);
    ProbeWindow::steps.clear();
    for (int i = 0; i < 30; ++i) {
        // The two keys alternate because they share one limit; with a limit for each key, presses
        // could be accepted closer together.
        Tap(i % 2 ? engine::KeyCode::Home : engine::KeyCode::Escape);
        Frames(4);  // a press every 0.1 s for 3 s
    }
    std::vector<int> frames;
    for (const auto& s : ProbeWindow::steps)
        if (s.what == "Home.back") frames.push_back(s.frame);
    // Thirty presses, six frames apart, span 180 frames. Accepting one every 30 frames gives six;
    // if rounding makes the sixth frame group just too early, one every 36 frames gives five.
    ASSERT_GE(frames.size(), 5u);
    EXPECT_LE(frames.size(), 6u);
    // Thirty frames are half a second at this frame rate.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 30);
}

TEST_F(BackKeyTest, DoesNothingWhileTheDuelWindowShowsOrToAWindowStillEntering) {
    Open(UIWindowName::Home);
    Open(UIWindowName::OneVsOneGame);
    // About is the newest pop window and would normally take the key, so the silence below is due
    // to the duel window underneath.
    Open(UIWindowName::About);  // showing works as usual
    ProbeWindow::steps.clear();
    ui()->OnBackPress();
    EXPECT_EQ(Backs(), 0);

    ui()->CloseAllWindow();
    // Show is used here because the window must be caught still entering; two frames are far short
    // of its five seconds.
    ui()->Show(UIWindowName::Map, false);
    Frames(2);
    ui()->OnBackPress();
    EXPECT_EQ(Backs(), 0);
}

TEST_F(BackKeyTest, RestoresTheFixRootsFirstChildWhileAWheelWindowIsOpenAndNotSpinning) {
    ProbeWindow* setting = Open(UIWindowName::Setting);
    // A bare object with this name and no window component is enough, so the wheel window is
    // recognised by its name in the scene.
    engine::GameObject::Create("LuckyWheelWindow");
    // Setting is the only window in the fix layer and thus its first child. At scale zero it is
    // invisible until a back press puts it at one, which must not happen while the wheel turns.
    setting->transform()->SetLocalScale(engine::Vector3::zero());
    UIManager::isrotatingwheel = true;
    ui()->OnBackPress();
    EXPECT_EQ(setting->transform()->localScale(), engine::Vector3::zero());
    UIManager::isrotatingwheel = false;
    ui()->OnBackPress();
    EXPECT_EQ(setting->transform()->localScale(), engine::Vector3::one());
}

TEST_F(UIManagerTest, AMissingTemplateIsLoggedAndTheQueueGoesOn) {
    struct Case {
        const char* label;
        const char* path;  // null: the table lacks the id
    };
    // Three ways to fail: the id has no path, the path has no template, or the template has no
    // window on it. Each must be reported as exactly one error.
    const Case cases[] = {
        {"notInTable", nullptr}, {"noTemplate", "test/ui/nothing"}, {"noWindow", "test/ui/plain"}};
    // The setup function adds nothing, so this template loads properly but yields an object
    // without a window component.
    WindowRegistry::Register("test/ui/plain", "plain", [](engine::GameObject*) {});
    registered_.push_back("test/ui/plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Engine::Reset();
        // Routes of the previous case must go, or the table would hold more than this case
        // describes.
        table_.clear();
        Probe(UIWindowName::Home);
        if (c.path) Route(UIWindowName::Map, c.path);
        Build();
        LogCapture cap;
        bool mapCalled = false;
        ui()->Show(UIWindowName::Map, true, [&](BaseWindow*) { mapCalled = true; });
        // Queued behind the failing request, so it opens only if the failure releases the queue.
        ui()->Show(UIWindowName::Home, true);
        ASSERT_TRUE(RunUntil([&] { return ui()->IsWindowInShowing(UIWindowName::Home); }, 2));
        EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
        EXPECT_FALSE(mapCalled);
        EXPECT_FALSE(ui()->BlockMask()->activeSelf());
        EXPECT_FALSE(ui()->IsLoading());
        EXPECT_EQ(ui()->GetWindow(UIWindowName::Map), nullptr);
        // Not remembered as loading: a later request is taken (and fails the same way).
        cap.Clear();
        // Checked without running a frame: if Map were still marked as loading, this request would
        // be turned away as a duplicate.
        ui()->Show(UIWindowName::Map, false);
        EXPECT_FALSE(cap.Contains("Duplicate"));
        EXPECT_FALSE(ui()->IsLoading());
        EXPECT_FALSE(ui()->BlockMask()->activeSelf());
    }
}

TEST_F(UIManagerTest, AShowWaitingForAClosingWindowGetsItOrAFreshCopyWhenTheCloseDestroysIt) {
    // The exit takes half a second, so the Show below arrives while the window is still closing.
    Probe(UIWindowName::Home, {.exitSeconds = 0.5f});
    Build();
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "cache");
        ProbeWindow* old = Open(UIWindowName::Home);
        // Kept as a number because the second round destroys the window and old must not be used
        // after that.
        int oldId = old->GetInstanceID();
        ui()->Close(UIWindowName::Home, true, destroy);
        LogCapture cap;
        BaseWindow* got = nullptr;
        int calls = 0;
        ui()->Show(UIWindowName::Home, true, [&](BaseWindow* w) {
            got = w;
            ++calls;
        });
        EXPECT_TRUE(ui()->BlockMask()->activeSelf());
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 3));
        EXPECT_EQ(calls, 1);
        // In the cache round the waiting request gets the very same window. In the destroy round
        // it gets a new one, and a warning says why.
        EXPECT_EQ(got->GetInstanceID() == oldId, !destroy);
        EXPECT_EQ(cap.Contains(LogLevel::Warning, "UI: Home was destroyed while a Show waited for it"),
                  destroy);
        EXPECT_FALSE(ui()->BlockMask()->activeSelf());
        ASSERT_TRUE(RunUntil([&] { return Win(UIWindowName::Home)->CurState() == UIWindowState::DidEnter; }));
    }
}

TEST_F(UIManagerTest, MalformedWindowTableEntriesAreReportedAndTheFirstOfTwinsHolds) {
    engine::Resources::Register(
        "UIPath", std::make_shared<engine::TextAsset>(
                      "UIPath", R"({"infoList":[{"windowName":5,"windowNameString":"Nope","path":"x/Nope"},
                                   {"windowName":0,"windowNameString":"Home","path":"x/First"},
                                   {"windowName":34,"windowNameString":"Home","path":"x/Second"},
                                   {"windowName":3,"windowNameString":"Map","path":"x/Map"}]})"));
    LogCapture cap;
    // The root is built directly from the asset registered above, and the warnings must come while
    // that table is read.
    ui_ = UIManager::BuildUIRoot();
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "UI: UIPath names no window: Nope"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "UI: UIPath lists Home twice"));
    EXPECT_EQ(ui()->PathOf(UIWindowName::Home), "x/First");
    EXPECT_EQ(ui()->PathOf(UIWindowName::Map), "x/Map");  // the name decides, not the number
    // An id that the table does not list gives an empty path.
    EXPECT_EQ(ui()->PathOf(UIWindowName::AllBonus), "");
}

TEST_F(UIManagerTest, SceneHasTheLayerRootsInDrawOrderAndPreloadOnlyCachesTheTemplate) {
    Probe(UIWindowName::Home);
    Build();
    engine::Transform* root = ui()->UIRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "uiroot");
    const char* names[] = {"hidden", "normal", "fix", "pop", "top", "block"};
    // Later children are drawn over earlier ones, so block comes last to cover all the layers and
    // pop lies above normal and fix.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(root->GetChild(i)->name(), names[i]);
    EXPECT_FALSE(ui()->LayerRoot(UIWindowLayer::Hide)->gameObject()->activeSelf());
    EXPECT_EQ(UIMaskManager::Instance()->MaskTransform()->parent(), ui()->LayerRoot(UIWindowLayer::Pop));
    // A second call returns the existing manager and does not build another root.
    EXPECT_EQ(UIManager::BuildUIRoot(), ui());

    ui()->Preload(UIWindowName::Home);
    Frames(3);
    // The template is now held under its path, but no window was made from it, even after the
    // three frames.
    EXPECT_EQ(ResourcesManager::loadedRes.count(ProbePath(UIWindowName::Home)), 1u);
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Home), nullptr);
}

}  // namespace
