/*
 * Turns its part a little each frame by speed times frame time unless paused; Awake reads the
 * speed once.
 */
#include "gameplay/TargetRotate.h"

#include "engine/Time.h"
#include "gameplay/GameShare.h"

void TargetRotate::Awake() {
    myTransform = transform();
    speed = GameShare::moveSpeed;
}

void TargetRotate::Update() {
    if (!canMove) return;
    myTransform->Rotate(engine::Vector3::up(), speed * engine::Time::deltaTime(), engine::Space::Self);
}
