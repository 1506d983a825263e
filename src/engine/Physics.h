#pragma once
// Colliders and ray casts. Shapes are evaluated at their transform's current world
// pose and scale; inactive objects and disabled colliders take no part.
//
// Rule for triggers: ray casts hit trigger colliders unless the query says otherwise
// (Physics::queriesHitTriggers, true by default, or QueryTriggerInteraction::Ignore).
// Trigger contacts: once per frame, in the Early phase, every pair of enabled colliders
// of which at least one is a trigger is tested for overlap; OnTriggerEnter/Stay/Exit go
// to the components of both objects.
#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Collider : public MonoBehaviour {
public:
    bool isTrigger() const { return is_trigger_; }
    void SetIsTrigger(bool trigger) { is_trigger_ = trigger; }
    // The world-space bounding box.
    Bounds bounds() const;
    // Intersection with a ray given in the collider's local space (direction not
    // normalised: t is measured in world units when the world direction is a unit vector).
    virtual bool RaycastLocal(const Vector3& origin, const Vector3& dir, float maxT, float& t,
                              Vector3& normal) const = 0;
    // The local-space box that encloses the shape.
    virtual Bounds LocalBounds() const = 0;
    // A world-space sphere enclosing the shape, cached while the scene is unchanged.
    void WorldSphere(Vector3& center, float& radius) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool is_trigger_ = false;
    mutable uint64_t sphere_version_ = 0;
    mutable Vector3 sphere_center_;
    mutable float sphere_radius_ = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
    bool RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const override;
    Bounds LocalBounds() const override { return Bounds(center, size); }
};

class SphereCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    bool RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const override;
    Bounds LocalBounds() const override { return Bounds(center, Vector3::one() * (2 * radius)); }
};

// direction: 0 = x, 1 = y, 2 = z (the axis the capsule or cylinder runs along).
class CapsuleCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const override;
    Bounds LocalBounds() const override;
};

// A cylinder; with a small height it is a flat disc (target faces).
class CylinderCollider : public Collider {
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 0.02f;
    int direction = 2;
    bool RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const override;
    Bounds LocalBounds() const override;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics {
public:
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
    static inline bool queriesHitTriggers = true;

    // The nearest hit along the ray within maxDistance on the layers of the mask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Whether two colliders overlap now (used for trigger contacts).
    static bool Overlap(const Collider* a, const Collider* b);
    // Runs the trigger contact pass (the engine calls it once per frame).
    static void StepTriggers();
    static size_t ColliderCount();
};

}  // namespace engine
