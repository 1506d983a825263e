#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public MonoBehaviour {
public:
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
    Routine Body() {
        g_calls.push_back("routine.first");
        co_await NextFrame();
        g_calls.push_back("routine.resumed@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        g_calls.push_back("routine.endOfFrame");
    }
    void Start() override {
        StartCoroutine(Body());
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
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start@2", "r.Update@2", "r.LateUpdate"}));
}

TEST_F(FrameLoop, PhaseOrderIsStartUpdateRoutinesInvokesLateUpdateEndOfFrameDestroy) {
    auto* go = GameObject::Create("a");
    go->AddComponent<RoutineUser>();
    int tween = Engine::AddSystem(SystemPhase::Tween, [] { g_calls.push_back("tween"); });
    Frame();  // frame 1: Start runs the routine's first step and queues the invoke
    Frame();  // frame 2
    Engine::RemoveSystem(tween);
    std::vector<std::string> expected = {
        "routine.first", "user.Update@1", "invoke", "user.LateUpdate", "tween",
        "user.Update@2", "routine.resumed@2", "user.LateUpdate", "tween", "routine.endOfFrame"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(FrameLoop, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Handle<Recorder> h(r);
    Frame();
    g_calls.clear();
    Object::Destroy(go);
    EXPECT_FALSE(h);                  // handles are empty at once
    EXPECT_EQ(r->name(), "a");        // the object itself is still valid this frame
    EXPECT_TRUE(g_calls.empty());     // no callbacks yet
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(FrameLoop, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : MonoBehaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture cap;
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Exception in Update: boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update@1"), g_calls.end());
}

TEST_F(FrameLoop, InactiveObjectWakesOnActivationAndStartsNextFrame) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(g_calls.back(), "r.LateUpdate");
    EXPECT_EQ(g_calls[2], "r.Start@2");
}

TEST_F(FrameLoop, ParentDeactivationDisablesChildrenAndReactivationEnablesThem) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(FrameLoop, TemplateConstructionWakesTheWholeTreeAtTheEnd) {
    std::vector<std::string> seen;
    struct Probe : MonoBehaviour {
        std::vector<std::string>* seen = nullptr;
        void Awake() override {
            // Siblings built after this one already exist when it wakes.
            seen->push_back(name() + ":" + std::to_string(transform()->root()->childCount()));
        }
    };
    auto* root = GameObject::Create("root");
    {
        Engine::ConstructionScope scope(root);
        auto* a = GameObject::Create("a", root->transform());
        a->AddComponent<Probe>()->seen = &seen;
        GameObject::Create("b", root->transform());
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a:2"}));
}
