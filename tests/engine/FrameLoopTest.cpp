/*
 * Steps the engine frame by frame and checks which behaviour callbacks come, in what order and in
 * which frame. Test behaviours append to a log, either the shared g_calls or a list local to the
 * test. A test typically builds objects, clears the log, switches or destroys something, calls
 * Frame() and compares the whole log, so a missing, extra or misplaced call fails. Comparing
 * before Frame() separates calls made inside AddComponent or SetActive from those the frame makes.
 * The first Frame() of a test is frame 1, which the numbers in the expected entries rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Global because behaviours are created by the engine and have no link to the test; it outlives a
// test, so the fixture has to empty it.
std::vector<std::string> g_calls;

// Logs a callback as tag, dot, name. Start and Update add the frame number, as in "r.Update@2", so
// a call that slips by a frame shows up as a different entry.
class Recorder : public MonoBehaviour {
public:
    // Read when a callback runs, not when the component is added. On an active object Awake and
    // OnEnable run inside AddComponent and are logged as "r" before the caller can set a tag.
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void Start() override { g_calls.push_back(tag + ".Start@" + std::to_string(Time::frameCount())); }
    void Update() override { g_calls.push_back(tag + ".Update@" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class RoutineUser : public MonoBehaviour {
public:
    // Runs up to the first co_await inside StartCoroutine, so "routine.first" is logged before
    // Start returns. The frame loop resumes the rest at two different points of the frame.
    Routine Body() {
        g_calls.push_back("routine.first");
        co_await NextFrame();
        g_calls.push_back("routine.resumed@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        g_calls.push_back("routine.endOfFrame");
    }
    void Start() override {
        StartCoroutine(Body());
        // A delay of zero still doesn't call the lambda from within Start: it runs later in the
        // same frame, after Update and before LateUpdate.
        Invoke("Later", 0.0f, [] { g_calls.push_back("invoke"); });
    }
    void Update() override { g_calls.push_back("user.Update@" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { g_calls.push_back("user.LateUpdate"); }
};

}  // namespace

class FrameLoop : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so neither the previous test nor the set-up leaves
        // entries behind.
        g_calls.clear();
    }
};

TEST_F(FrameLoop, ComponentCreatedInFrameNStartsAtTopOfFrameNPlusOne) {
    Frame();  // frame 1
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // inside the add
    g_calls.clear();
    Frame();  // frame 2
    // Awake and OnEnable aren't repeated here; the frame contributes Start, then the first Update
    // right after it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start@2", "r.Update@2", "r.LateUpdate"}));
}

TEST_F(FrameLoop, PhaseOrderIsStartUpdateRoutinesInvokesLateUpdateEndOfFrameDestroy) {
    auto* go = GameObject::Create("a");
    go->AddComponent<RoutineUser>();
    // The system belongs to the engine and not to the object, so its id is kept to take it out
    // again at the end.
    int tween = Engine::AddSystem(SystemPhase::Tween, [] { g_calls.push_back("tween"); });
    Frame();  // frame 1: Start runs the routine's first step and queues the invoke
    Frame();  // frame 2
    Engine::RemoveSystem(tween);
    // In frame 1 the routine waits for the next frame, so nothing of it follows "user.Update@1".
    // In frame 2 it resumes between Update and LateUpdate, then waits again and finishes after the
    // tween system.
    std::vector<std::string> expected = {
        "routine.first", "user.Update@1", "invoke", "user.LateUpdate", "tween",
        "user.Update@2", "routine.resumed@2", "user.LateUpdate", "tween", "routine.endOfFrame"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(FrameLoop, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Taken before the destroy, to show that a handle already held is emptied.
    Handle<Recorder> h(r);
    Frame();
    g_calls.clear();
    Object::Destroy(go);
    EXPECT_FALSE(h);                  // handles are empty at once
    EXPECT_EQ(r->name(), "a");        // the object itself is still valid this frame
    EXPECT_TRUE(g_calls.empty());     // no callbacks yet
    Frame();
    // This frame logs no Update or LateUpdate: an object waiting to be destroyed gets no more of
    // them, just the two closing callbacks at the end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(FrameLoop, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : MonoBehaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture cap;
    // Created before the recorder, so its exception comes first and the recorder's Update can run
    // only if the loop carries on.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Exception in Update: boom"));
    // Searches for one entry instead of comparing the whole log, which also holds the recorder's
    // Awake, OnEnable and Start.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update@1"), g_calls.end());
}

TEST_F(FrameLoop, InactiveObjectWakesOnActivationAndStartsNextFrame) {
    auto* go = GameObject::Create("a");
    // Switched off before the component is added, which is what holds Awake back.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(g_calls.back(), "r.LateUpdate");
    // Entries 0 and 1 are Awake and OnEnable from the activation. Start carries frame 2, though
    // the component was added before frame 1.
    EXPECT_EQ(g_calls[2], "r.Start@2");
}

TEST_F(FrameLoop, ParentDeactivationDisablesChildrenAndReactivationEnablesThem) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    // Drops the Awake and OnEnable logged while the tag was still "r".
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The parent's switch changes what the child counts as in the hierarchy but leaves the child's
    // own flag alone, so turning the parent on brings the child back.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // No second Awake: waking happens once, while enabling follows each switch.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(FrameLoop, TemplateConstructionWakesTheWholeTreeAtTheEnd) {
    std::vector<std::string> seen;
    struct Probe : MonoBehaviour {
        // Must be set before Awake, which writes through it. On an active object outside a
        // construction scope Awake would run inside AddComponent, with this still null.
        std::vector<std::string>* seen = nullptr;
        void Awake() override {
            // Siblings built after this one already exist when it wakes.
            seen->push_back(name() + ":" + std::to_string(transform()->root()->childCount()));
        }
    };
    auto* root = GameObject::Create("root");
    {
        // Holds back the callbacks of what is built under root until the block ends, so fields can
        // be filled in first.
        Engine::ConstructionScope scope(root);
        auto* a = GameObject::Create("a", root->transform());
        a->AddComponent<Probe>()->seen = &seen;
        GameObject::Create("b", root->transform());
        EXPECT_TRUE(seen.empty());
    }
    // The 2 counts a and b. Had the probe woken when it was added, b would not have existed yet
    // and the count would be 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:2"}));
}

TEST_F(FrameLoop, AFinishedTreeWakesItsActivePartInOrderAndWhatItsAwakesSwitchOnWakesThere) {
    // Switches two other objects while the tree is being woken: one that was off and one whose
    // turn has not come.
    struct Switcher : Recorder {
        GameObject* on = nullptr;
        GameObject* off = nullptr;
        void Awake() override {
            // Logged first, so the entries caused by the two switches below follow "b.Awake".
            Recorder::Awake();
            on->SetActive(true);
            off->SetActive(false);
        }
    };
    auto* root = GameObject::Create("root");
    GameObject *a = nullptr, *c = nullptr;
    {
        Engine::ConstructionScope scope(root);
        root->AddComponent<Recorder>()->tag = "root";
        a = GameObject::Create("a", root->transform());
        a->AddComponent<Recorder>()->tag = "a";
        GameObject::Create("a1", a->transform())->AddComponent<Recorder>()->tag = "a1";
        // Off when the scope ends, so the walk passes a and a1 over until b's Awake switches a on.
        a->SetActive(false);
        auto* b = GameObject::Create("b", root->transform());
        auto* sw = b->AddComponent<Switcher>();
        sw->tag = "b";
        c = GameObject::Create("c", root->transform());
        c->AddComponent<Recorder>()->tag = "c";
        GameObject::Create("c1", c->transform())->AddComponent<Recorder>()->tag = "c1";
        // Both objects exist by now, and the pointers must be in place before the scope closes and
        // Awake uses them.
        sw->on = a;
        sw->off = c;
        EXPECT_TRUE(g_calls.empty());
    }
    // a and a1 wake inside b's Awake, hence between "b.Awake" and "b.OnEnable". c is switched off
    // before its turn, so neither it nor c1 logs anything, not even a disable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "b.Awake", "a.Awake", "a.OnEnable",
                                                 "a1.Awake", "a1.OnEnable", "b.OnEnable"}));
    g_calls.clear();
    c->SetActive(true);
    // c and c1 were skipped and not half woken, so they get their Awake now.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c1.Awake", "c1.OnEnable"}));
}

// Switching a tree on or off goes depth first in child order, an object's behaviours before its children.
// What a step does to objects still to come counts when their turn comes: one switched off is passed over,
// one moved away is done where it went (there and then), one switched on wakes in the step that did it.
TEST_F(FrameLoop, SwitchingATreeGoesDepthFirstAndFollowsWhatItsStepsDoToTheObjectsStillToCome) {
    // A recorder that can run an extra action from its OnEnable, to change the tree in the middle
    // of the walk.
    struct Actor : Recorder {
        std::function<void()> onEnable;
        void OnEnable() override {
            Recorder::OnEnable();
            // The action is taken out before it is called, so it runs once; the second activation
            // below finds it empty.
            if (auto act = std::exchange(onEnable, nullptr)) act();
        }
    };
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    // Seeded with root, since the loop looks up a parent by name. A parent has to be listed before
    // its children in the table, or the lookup would insert a null pointer.
    std::map<std::string, GameObject*> objects{{"root", root}};
    std::map<std::string, Actor*> actors;
    const std::pair<const char*, const char*> tree[] = {
        {"a", "root"}, {"a1", "a"}, {"a2", "a"}, {"b", "root"}, {"c", "root"}, {"c1", "c"},
        {"d", "root"}, {"e", "root"}, {"e1", "e"}, {"f", "root"}, {"g", "root"}, {"h", "root"},
    };
    actors["root"] = root->AddComponent<Actor>();
    actors["root"]->tag = "root";
    for (auto [name, parent] : tree) {
        objects[name] = GameObject::Create(name, objects[parent]->transform());
        // Root is inactive, so Awake waits and the tag and action set afterwards are in place in
        // time.
        actors[name] = objects[name]->AddComponent<Actor>();
        actors[name]->tag = name;
    }
    objects["g"]->SetActive(false);
    actors["b"]->onEnable = [&] { objects["c"]->SetActive(false); };
    // Moves e, still to come, under a, which has already been walked.
    actors["d"]->onEnable = [&] { objects["e"]->transform()->SetParent(objects["a"]->transform(), false); };
    actors["f"]->onEnable = [&] { objects["g"]->SetActive(true); };
    actors["a1"]->onEnable = [&] { objects["a2"]->SetActive(false); };
    Frame();
    g_calls.clear();

    root->SetActive(true);
    // a2, c and c1 are missing because a1 and b switched a2 and c off in time. e and e1 follow
    // "d.OnEnable" at once, since the move put them under an active parent, and g wakes inside f's
    // action, ahead of h. None of them comes twice.
    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable",
                           "b.Awake", "b.OnEnable", "d.Awake", "d.OnEnable", "e.Awake", "e.OnEnable", "e1.Awake",
                           "e1.OnEnable", "f.Awake", "f.OnEnable", "g.Awake", "g.OnEnable", "h.Awake",
                           "h.OnEnable"}));
    g_calls.clear();
    root->SetActive(false);
    // Follows the tree as it now stands: e and e1 come under a, before b. a2, c and c1 were not
    // enabled, so they have nothing to disable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "e.OnDisable",
                                                 "e1.OnDisable", "b.OnDisable", "d.OnDisable", "f.OnDisable",
                                                 "g.OnDisable", "h.OnDisable"}));
    g_calls.clear();
    // With root off these two calls just set the objects' own flags; waking waits for root.
    objects["a2"]->SetActive(true);
    objects["c"]->SetActive(true);
    root->SetActive(true);
    // Only a2, c and c1 get an Awake, being new to it. The one-time actions are used up, so
    // nothing switches a2 or c off again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.OnEnable", "a.OnEnable", "a1.OnEnable", "a2.Awake",
                                                 "a2.OnEnable", "e.OnEnable", "e1.OnEnable", "b.OnEnable",
                                                 "c.Awake", "c.OnEnable", "c1.Awake", "c1.OnEnable", "d.OnEnable",
                                                 "f.OnEnable", "g.OnEnable", "h.OnEnable"}));
}

TEST_F(FrameLoop, UpdatesReachEveryEnabledBehaviourInCreationOrderWhateverIsSwitchedOffAroundIt) {
    // Records its own index, so the list shows both who was updated and in what order.
    struct Counter : MonoBehaviour {
        int index = 0;
        std::vector<int>* seen = nullptr;
        void Update() override { seen->push_back(index); }
    };
    std::vector<int> seen;
    std::vector<GameObject*> objects;
    std::vector<Counter*> counters;
    for (int i = 0; i < 150; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        counters.push_back(objects.back()->AddComponent<Counter>());
        counters.back()->index = i;
        counters.back()->seen = &seen;
    }
    Frame();
    // Each row: what changes, then the behaviours updated in the next frame.
    struct Step {
        // Applied in this order before the measured frame. Changes carry over from row to row, so
        // a row's expected list depends on the rows above it.
        std::vector<int> off, on, disabled, enabled, destroyed;
        std::vector<int> expected;
    };
    std::vector<int> all;
    for (int i = 0; i < 150; ++i) all.push_back(i);
    // The 147 indices other than 5, 70 and 149, which leaves survivors near the start, in the
    // middle and at the very end.
    std::vector<int> most;
    for (int i = 0; i < 150; ++i)
        if (i != 5 && i != 70 && i != 149) most.push_back(i);
    // Object and component switches are separate. After row 2 behaviour 70 is disabled on an
    // active object, so row 3, which turns off 5, 40 and 149, leaves nobody. Row 4 enables 70
    // again, and it comes last because creation order counts, not the order of switching.
    const std::vector<Step> steps = {
        {{}, {}, {}, {}, {}, all},
        {most, {}, {}, {}, {}, {5, 70, 149}},
        {{}, {40}, {70}, {}, {}, {5, 40, 149}},
        {{5, 40, 149}, {}, {}, {}, {}, {}},
        {{}, {0, 31, 32, 63}, {}, {70}, {}, {0, 31, 32, 63, 70}},
        // Destroying most of the list makes the engine rebuild it; what stays keeps its place and state.
        {{}, {}, {}, {}, most, {70}},
        {{}, {5, 149}, {}, {}, {}, {5, 70, 149}},
    };
    for (size_t row = 0; row < steps.size(); ++row) {
        const Step& s = steps[row];
        for (int i : s.off) objects[i]->SetActive(false);
        for (int i : s.on) objects[i]->SetActive(true);
        for (int i : s.disabled) counters[i]->SetEnabled(false);
        for (int i : s.enabled) counters[i]->SetEnabled(true);
        for (int i : s.destroyed) Object::Destroy(objects[i]);
        // Destruction waits for the end of a frame, so this one carries it out and the next is
        // measured on the list that remains. Later rows must not use destroyed indices, whose
        // pointers dangle; the last row uses 5 and 149, which were spared.
        if (!s.destroyed.empty()) Frame();
        seen.clear();
        Frame();
        EXPECT_EQ(seen, s.expected) << "row " << row;
    }
}

// What an Update switches on or off further down the list counts in the same frame, near it or far from it.
TEST_F(FrameLoop, AnUpdateThatEnablesOrDisablesLaterBehavioursChangesWhoIsUpdatedInTheSameFrame) {
    struct Counter : MonoBehaviour {
        int index = 0;
        std::vector<int>* seen = nullptr;
        std::function<void()> once;
        void Update() override {
            seen->push_back(index);
            // Emptied before the call, so the second measured frame runs without further changes.
            if (auto act = std::exchange(once, nullptr)) act();
        }
    };
    std::vector<int> seen;
    std::vector<Counter*> counters;
    for (int i = 0; i < 140; ++i) {
        counters.push_back(GameObject::Create("o" + std::to_string(i))->AddComponent<Counter>());
        counters.back()->index = i;
        counters.back()->seen = &seen;
    }
    Frame();
    // Off beforehand, so that behaviour 10 can turn one on close behind it and one far down the
    // list.
    for (int i : {20, 130}) counters[i]->SetEnabled(false);
    counters[10]->once = [&] {
        counters[12]->SetEnabled(false);
        counters[100]->gameObject()->SetActive(false);
        counters[20]->SetEnabled(true);
        counters[130]->SetEnabled(true);
        counters[5]->SetEnabled(false);  // already passed: it was updated this frame
    };
    // Switches off its direct successor, the next one the loop would reach.
    counters[63]->once = [&] { counters[64]->SetEnabled(false); };
    seen.clear();
    Frame();
    std::vector<int> expected;
    // 5 stays in, as its turn came before the change, and 20 and 130 are in because they were
    // enabled ahead of theirs. That makes 137 entries.
    for (int i = 0; i < 140; ++i)
        if (i != 12 && i != 100 && i != 64) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    seen.clear();
    Frame();
    // Removes the value 5, not the element at position 5: its disabling takes effect from this
    // frame on.
    std::erase(expected, 5);
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameLoop, StartComesInTheFirstFrameABehaviourBeginsEnabledAndOnlyOnce) {
    auto* a = GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Recorder>()->tag = "a";
    auto* b = GameObject::Create("b");
    b->SetActive(false);
    b->AddComponent<Recorder>()->tag = "b";
    b->SetActive(true);
    Frame();
    // Read after the frame, so it is the number of the frame that has just run.
    const int f = Time::frameCount();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start@" + std::to_string(f),
                                                 "b.Update@" + std::to_string(f), "b.LateUpdate"}));
    b->SetActive(false);
    // Each row: what is switched before the frame, then what the frame calls besides b's steps.
    struct Row {
        // Switches run in the order listed, so one object can go on and off again before the
        // frame. In calls, "@+1" stands for the number of the row's frame.
        std::vector<std::pair<GameObject*, bool>> switches;
        std::vector<std::string> calls;
    };
    // In row 0 a wakes but is off again when the frame begins, so it doesn't start. Its Start
    // comes in row 3, without another Awake, and is not repeated when row 4 switches it off and
    // on.
    const std::vector<Row> rows = {
        {{{a, true}, {a, false}}, {"a.Awake", "a.OnEnable", "a.OnDisable"}},
        {{}, {}},
        {{{b, true}, {b, false}}, {"b.OnEnable", "b.OnDisable"}},
        {{{a, true}}, {"a.OnEnable", "a.Start@+1", "a.Update@+1", "a.LateUpdate"}},
        {{{a, false}, {a, true}}, {"a.OnDisable", "a.OnEnable", "a.Update@+1", "a.LateUpdate"}},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        g_calls.clear();
        for (auto [go, on] : rows[r].switches) go->SetActive(on);
        Frame();
        std::vector<std::string> expected;
        for (const std::string& c : rows[r].calls) {
            const auto at = c.find("@+1");
            // Keeps the text up to and including the "@" and adds the number: in row 3, which runs
            // as frame 5, "a.Start@+1" becomes "a.Start@5".
            expected.push_back(at == std::string::npos ? c : c.substr(0, at + 1) + std::to_string(Time::frameCount()));
        }
        EXPECT_EQ(g_calls, expected) << "row " << r;
    }
}

TEST_F(FrameLoop, ATreeDestroyedBeforeItsBehavioursStartTakesThemAllOffTheStartListAndLeavesTheRestWaiting) {
    // Behaviours in the tree that never started, one of which adds another to the tree while it is
    // destroyed (it wakes before its tag is set); the one outside the tree must still start, and nothing
    // destroyed may be started or left on the list (the sanitizer build sees a freed one read).
    struct Adder : MonoBehaviour {
        GameObject* into = nullptr;
        void OnDestroy() override {
            g_calls.push_back("adder.OnDestroy");
            // The new recorder wakes inside AddComponent, so it logs "r.Awake" and "r.OnEnable"
            // and is "late" from then on.
            into->AddComponent<Recorder>()->tag = "late";
        }
    };
    auto* root = GameObject::Create("root");
    auto* first = GameObject::Create("first");
    auto* last = GameObject::Create("last");
    // This order makes first go before last, so last is still there when the adder, a component of
    // first, adds to it.
    first->transform()->SetParent(root->transform());
    last->transform()->SetParent(root->transform());
    for (int i = 0; i < 3; ++i) first->AddComponent<Recorder>()->tag = "f" + std::to_string(i);
    first->AddComponent<Adder>()->into = last;
    last->AddComponent<Recorder>()->tag = "l";
    auto* outside = GameObject::Create("outside");
    outside->AddComponent<Recorder>()->tag = "o";
    g_calls.clear();
    // Calls the callbacks before returning, with no frame in between, so nothing in the tree has
    // started by then.
    Object::DestroyImmediate(root);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"f0.OnDisable", "f0.OnDestroy", "f1.OnDisable", "f1.OnDestroy",
                                                 "f2.OnDisable", "f2.OnDestroy", "adder.OnDestroy", "r.Awake",
                                                 "r.OnEnable", "l.OnDisable", "l.OnDestroy", "late.OnDisable",
                                                 "late.OnDestroy"}));
    g_calls.clear();
    Frame();
    const std::string f = std::to_string(Time::frameCount());
    // The outside recorder was added after the tree's behaviours, and removing those must not cost
    // it its own Start.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.Start@" + f, "o.Update@" + f, "o.LateUpdate"}));
}
