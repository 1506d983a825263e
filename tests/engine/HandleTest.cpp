/*
 * Checks that destroying an object empties handles to it and silences its pending work.
 * Object::Destroy takes effect in two steps: handles read as null at once, while the object stays
 * usable until the end of the frame, when it and its children go.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Shared by the routine and both invokes, so a single zero covers the three of them.
int g_fired = 0;

class Busy : public MonoBehaviour {
public:
    Routine Wait() {
        co_await WaitForSeconds(0.5f);
        ++g_fired;
    }
    void Start() override {
        StartCoroutine(Wait());
        Invoke("Later", 0.5f, [] { ++g_fired; });
        InvokeRepeating("Tick", 0.1f, 0.1f, [] { ++g_fired; });
    }
};
}  // namespace

class Handles : public EngineTest {};

TEST_F(Handles, NoCallbackOfADestroyedObjectRuns) {
    g_fired = 0;
    auto* go = GameObject::Create("busy");
    go->AddComponent<Busy>();
    Frame();  // Start: the routine, the invoke and the repeating invoke are pending
    Object::Destroy(go);
    Frames(120);
    EXPECT_EQ(g_fired, 0);
    // The suspended routine is dropped as well, not merely left unresumed.
    EXPECT_EQ(Engine::RoutineCount(), 0u);
}

TEST_F(Handles, HandleEmptiesOnDestroyAndKeepsIdentity) {
    auto* go = GameObject::Create("x");
    Handle<GameObject> h(go);
    Handle<GameObject> same(go);
    EXPECT_EQ(h.Get(), go);
    Object::Destroy(go);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(h == same);  // identity survives for removal by owner
    Frame();
    EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(Handles, ComponentDestroyingItsOwnObjectInUpdateFinishesSafely) {
    struct SelfDestroyer : MonoBehaviour {
        int after = 0;
        void Update() override {
            Destroy(gameObject());
            after = 1;  // still valid: the destroy waits for the end of the frame
            // Looks up a component on an object already marked for destruction, which must still
            // work.
            GetComponent<SelfDestroyer>();
        }
    };
    auto* go = GameObject::Create("s");
    auto* c = go->AddComponent<SelfDestroyer>();
    Frame();
    // The same Frame() that ran Update also removed the object.
    EXPECT_EQ(Engine::Roots().size(), 0u);
    (void)c;
}

TEST_F(Handles, DestroyingAParentDestroysTheSubtree) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    Handle<GameObject> hc(c);
    Object::Destroy(p);
    // Only the parent was passed to Destroy, yet the child's handle is empty before any frame
    // runs.
    EXPECT_FALSE(hc);
    Frame();
    EXPECT_TRUE(Engine::Roots().empty());
}
