#pragma once
// The windmill's turning part: turns about its own up axis.
#include "engine/Component.h"
#include "engine/Transform.h"

class TargetRotate : public engine::MonoBehaviour {
public:
    // Degrees per second: GameShare::moveSpeed when created (a negative speed turns the other way).
    float speed = 60.0f;
    bool canMove = true;
    engine::Transform* myTransform = nullptr;

    void PauseMove() { canMove = false; }
    void ResumeMove() { canMove = true; }

    void Awake() override;
    void Update() override;
};
