/*
 * Casts rays and tests overlaps against colliders placed by hand, with distances that follow from
 * the shapes' sizes. Make creates an object, sets its position and layer, then adds the collider.
 * Queries read the transforms as they stand, so a move needs no frame before the next ray, while
 * the trigger callbacks arrive only as Frame advances the engine.
 */
#include <gtest/gtest.h>

#include "engine/Physics.h"
#include "support/EngineFixture.h"

using namespace engine;

class PhysicsTest : public EngineTest {
protected:
    // A layer of the test's own: the engine names none beyond its built-in ones.
    int target = [] {
        // The name must be defined before NameToLayer can look it up. The initialiser runs for
        // every fixture object, so each test has the layer.
        LayerMask::Define(20, "test targets");
        return LayerMask::NameToLayer("test targets");
    }();
    template <class C>
    C* Make(const char* name, Vector3 pos, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        return go->AddComponent<C>();
    }
};

TEST_F(PhysicsTest, NearestHitOnTheMaskedLayerWins) {
    Make<BoxCollider>("near-default", {0, 0, 5});
    auto* far = Make<BoxCollider>("far-target", {0, 0, 10}, target);
    auto* nearer = Make<SphereCollider>("mid-target", {0, 0, 8}, target);
    RaycastHit hit;
    // The mask has one bit per layer, so the box at 5 on layer 0 is ignored although it is
    // closest. The sphere of radius 0.5 at 8 is met at 7.5, and the normal points back at the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << target));
    EXPECT_EQ(hit.collider, nearer);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    nearer->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << target));
    EXPECT_EQ(hit.collider, far);
    // Disabling the collider alone hides it too, even though its object stays active.
    far->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << target));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));  // beyond the length
}

TEST_F(PhysicsTest, ShapesAreEvaluatedAtTheirCurrentWorldPoseAndScale) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> add;
        Vector3 scale;
        Vector3 euler;
        float expected;  // distance from (0,0,0) along +z to the shape centred at z=10
    };
    // Expected distances are 10 minus the half extent along z: a unit box scaled by 4 gives 10 - 2
    // = 8, a sphere of radius 0.5 scaled by 2 gives 9. The turned box presents an edge, half its
    // diagonal, 0.7071, from the centre.
    std::vector<Case> cases = {
        {"box scaled 4 in z", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 1, 4}, {0, 0, 0}, 8},
        {"sphere scaled 2", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, {2, 2, 2}, {0, 0, 0}, 9},
        {"disc facing the ray", [](GameObject* g) {
             auto* c = g->AddComponent<CylinderCollider>();
             c->radius = 1.0f;
             c->height = 0.02f;
             return c;
         }, {1, 1, 1}, {0, 0, 0}, 9.99f},
        {"capsule lying along z", [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->direction = 2;
             return c;
         }, {1, 1, 1}, {0, 0, 0}, 9},
        {"box turned 45 about y", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 1, 1}, {0, 45, 0},
         10 - 0.70710678f},
    };
    for (auto& c : cases) {
        // Every row puts its shape at the same spot, so the previous one must be gone before the
        // next is cast at.
        Engine::Reset();
        auto* go = GameObject::Create(c.name);
        go->transform()->SetPosition({0, 0, 10});
        go->transform()->SetLocalScale(c.scale);
        go->transform()->SetLocalEulerAngles(c.euler);
        Collider* col = c.add(go);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << c.name;
        EXPECT_EQ(hit.collider, col) << c.name;
        EXPECT_NEAR(hit.distance, c.expected, 1e-3f) << c.name;
    }
}

TEST_F(PhysicsTest, MovingColliderIsHitWhereItIsNow) {
    auto* box = Make<BoxCollider>("walker", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // No frame runs between the move and the ray. At x = 3 the box spans 2.5 to 3.5 and is clear
    // of the z axis.
    box->transform()->SetPosition({3, 0, 10});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, TriggersAreHitByRaysUnlessTheQueryIgnoresThem) {
    auto* t = Make<BoxCollider>("trigger", {0, 0, 5});
    t->SetIsTrigger(true);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, RayFromInsideAColliderDoesNotHitIt) {
    Make<BoxCollider>("around", {0, 0, 0});
    RaycastHit hit;
    // The ray starts at the box's centre, and the far face it leaves through does not count as a
    // hit either.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, TriggerContactsEnterStayAndExit) {
    struct Counter : MonoBehaviour {
        int enter = 0, stay = 0, exit = 0;
        void OnTriggerEnter(Collider*) override { ++enter; }
        void OnTriggerStay(Collider*) override { ++stay; }
        void OnTriggerExit(Collider*) override { ++exit; }
    };
    auto* balloon = Make<BoxCollider>("balloon", {0, 0, 10});
    balloon->SetIsTrigger(true);
    auto* counter = balloon->gameObject()->AddComponent<Counter>();
    // Lying along z with height 1, the capsule reaches 7.5 here, short of the box face at 9.5. At
    // z = 9.8 it spans 9.3 to 10.3 and overlaps.
    auto* arrow = Make<CapsuleCollider>("arrow", {0, 0, 7});
    arrow->direction = 2;
    arrow->radius = 0.05f;
    arrow->height = 1.0f;
    Frame();
    EXPECT_EQ(counter->enter, 0);
    arrow->transform()->SetPosition({0, 0, 9.8f});
    Frame();
    // The first frame of contact reports enter and the second reports stay, so each count is 1; a
    // stay on the entering frame would make it 2.
    Frame();
    EXPECT_EQ(counter->enter, 1);
    EXPECT_EQ(counter->stay, 1);
    arrow->transform()->SetPosition({0, 2, 9.8f});
    Frame();
    EXPECT_EQ(counter->exit, 1);
}

TEST_F(PhysicsTest, OverlapTable) {
    auto* a = Make<BoxCollider>("a", {0, 0, 0});
    auto* s = Make<SphereCollider>("s", {0, 0, 0});
    struct Case {
        Vector3 spherePos;
        bool overlaps;
    };
    // A unit box and a sphere of radius 0.5: touching at distance 1 along an axis, apart
    // diagonally at the corner distance.
    for (auto c : std::vector<Case>{{{0.9f, 0, 0}, true}, {{1.1f, 0, 0}, false}, {{0.9f, 0.9f, 0}, false},
                                    {{0.6f, 0.6f, 0}, true}}) {
        // What counts is the gap from the sphere's centre to the box. At (0.9, 0.9) the corner is
        // 0.4 away on both axes, 0.57 in all and beyond the radius 0.5; at (0.6, 0.6) it is 0.14.
        s->transform()->SetPosition(c.spherePos);
        EXPECT_EQ(Physics::Overlap(a, s), c.overlaps) << c.spherePos;
    }
}
