#pragma once
// A swinging part: swings back and forth about its own up axis (LR) or its own right axis (FB).
#include "engine/Component.h"
#include "engine/Transform.h"

class TargetYeg : public engine::MonoBehaviour {
public:
    enum class YegType { LR = 0, FB = 1 };

    // Degrees per second: GameShare::moveSpeed when created.
    float speed = 60.0f;
    bool canMove = true;
    // Half the swing, degrees.
    float limite = 60.0f;
    float flag = 1.0f;
    engine::Transform* myTransform = nullptr;
    // Set on the template.
    YegType CurrentYegType = YegType::LR;

    void PauseMove() { canMove = false; }
    void ResumeMove() { canMove = true; }

    void Awake() override;
    void Update() override;
};
