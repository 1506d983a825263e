/*
 * Checks the transform hierarchy: what changes when a parent is set, how siblings are ordered and
 * found, and how Euler angles read back after rotation. Poses are compared with a tolerance
 * because they pass through rotation and scale arithmetic.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TransformTest : public EngineTest {};

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});

    auto* a = GameObject::Create("a");
    a->transform()->SetPosition({10, 0, 5});
    // Keeping the world pose means a new local one: the scale must become 0.5 under a parent of 2,
    // and the offset (0, 0, 5) becomes local (-2.5, 0, 0).
    a->transform()->SetParent(parent->transform(), true);
    ExpectNear(a->transform()->position(), {10, 0, 5});
    ExpectNear(a->transform()->lossyScale(), {1, 1, 1});

    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({0, 0, 1});
    b->transform()->SetParent(parent->transform(), false);
    ExpectNear(b->transform()->localPosition(), {0, 0, 1});
    // Yaw 90 turns +z to +x, scaled by 2.
    ExpectNear(b->transform()->position(), {12, 0, 0});
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", root->transform());
    auto* c = GameObject::Create("c", b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);
    // The order becomes b, a; the later call with index 5 turns it back to a, b.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(root->transform()->GetChild(1), a->transform());
    b->transform()->SetSiblingIndex(5);  // clamped to the last place
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(root->transform()->Find("c"), nullptr);  // direct children only
    EXPECT_EQ(GameObject::Find("c"), c);
    // c is not switched off itself; its inactive parent is enough to hide it.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("c"), nullptr);  // global find sees active objects only
}

TEST_F(TransformTest, IncrementedPitchReadsBackMonotonicallyThroughNinety) {
    auto* go = GameObject::Create("hand");
    Transform* t = go->transform();
    t->SetLocalEulerAngles({80, 10, 0});
    float last = t->localEulerAngles().x;
    for (int i = 0; i < 20; ++i) {
        // Past 90 degrees a plain conversion from a quaternion would fold back, reading pitch 100,
        // yaw 10 as pitch 80, yaw 190. The readback must go on to 80 + 20 = 100 with yaw still 10.
        t->Rotate(Vector3{1, 0, 0}, Space::Self);
        float x = t->localEulerAngles().x;
        EXPECT_GT(x, last) << "step " << i;
        last = x;
    }
    EXPECT_NEAR(last, 100.0f, 0.05f);
    EXPECT_NEAR(t->localEulerAngles().y, 10.0f, 0.05f);
}

TEST_F(TransformTest, ReparentUnderInactiveParentDisablesAndCannotFormCycle) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    p->transform()->SetParent(c->transform());  // refused: c is p's descendant
    EXPECT_EQ(p->parent(), nullptr);
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    // off is already inactive when c moves, so parenting itself must pass the state on.
    c->transform()->SetParent(off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
}
