#pragma once
// A walking face (or, on frames whose mount moves, the walking mount): walks a straight leg to a way point at
// a constant speed and reports its arrival. The owning Target chooses the next leg.
#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

class TargetSurface : public engine::MonoBehaviour {
public:
    using ReachDelegate = std::function<void(TargetSurface*)>;

    // World units per second: |GameShare::moveSpeed| when created.
    float speed = 1.0f;
    int nextWayIndex = 1;
    bool reached = true;
    bool canMove = true;
    engine::Handle<engine::Transform> targetTrans;
    engine::Transform* myTransform = nullptr;
    // Every face starts at way point 0.
    int closeWayIndex = 0;
    // Fixed for the whole leg.
    engine::Vector3 moveDir = engine::Vector3::zero();
    engine::Vector3 tempVec = engine::Vector3::zero();
    ReachDelegate OnReached;

    // Starts a leg towards the way point. Without a way point the face stands.
    void MoveTo(engine::Transform* wayPoint);
    void PauseMove() { canMove = false; }
    void ResumeMove() { canMove = true; }

    void Awake() override;
    void Update() override;
};
