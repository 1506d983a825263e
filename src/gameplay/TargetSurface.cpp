/*
 * Walks a surface along one straight leg at a time: MoveTo fixes the direction, Update advances
 * until the goal is within a step, and OnReached then lets its listener start another leg.
 */
#include "gameplay/TargetSurface.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/GameShare.h"

using engine::Vector3;

void TargetSurface::Awake() {
    myTransform = transform();
    speed = engine::Mathf::Abs(GameShare::moveSpeed);
}

void TargetSurface::MoveTo(engine::Transform* wayPoint) {
    if (!wayPoint) {
        engine::Debug::LogWarning("TargetSurface: no way point to walk to on " + name());
        targetTrans.Reset();
        reached = true;
        return;
    }
    reached = false;
    targetTrans = wayPoint;
    moveDir = (wayPoint->position() - myTransform->position()).normalized();
}

void TargetSurface::Update() {
    if (reached || !canMove) return;
    engine::Transform* goal = targetTrans.Get();
    // A way point that no longer exists ends the leg without calling OnReached.
    if (!goal) {
        reached = true;
        return;
    }
    float step = speed * engine::Time::deltaTime();
    tempVec = myTransform->position() + moveDir * step;
    myTransform->SetPosition(tempVec);
    // Arrival is not snapped: the next leg starts where this one ended.
    if (Vector3::Distance(tempVec, goal->position()) <= step) {
        // Set before the callback, so that a MoveTo made inside it can clear the flag again and
        // start the next leg.
        reached = true;
        if (OnReached) OnReached(this);
    }
}
