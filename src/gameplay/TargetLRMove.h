#pragma once
// Sliding bars: slide along their local x between -4.1 and 4.1 and turn back at each end.
// TargetLRMove takes its speed from GameShare::moveSpeed and is paused through its Target; TargetShezhun is a
// stand-alone part with its speed set on the template that listens for "Msg_EnableTargetMove" itself.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "shell/Subscriptions.h"

class TargetLRMove : public engine::MonoBehaviour {
public:
    // Units per second: GameShare::moveSpeed when created (a negative speed slides the other way first).
    float speed = 1.0f;
    bool canMove = true;
    engine::Vector3 moveDir = engine::Vector3(1.0f, 0.0f, 0.0f);
    float flag = 1.0f;
    engine::Transform* myTransform = nullptr;
    engine::Vector3 tempVec = engine::Vector3::zero();

    void PauseMove() { canMove = false; }
    void ResumeMove() { canMove = true; }

    void Awake() override;
    void Update() override;
};

class TargetShezhun : public engine::MonoBehaviour, public Subscriptions {
public:
    // Set on the template.
    float speed = 1.0f;
    bool canMove = true;
    engine::Vector3 moveDir = engine::Vector3(1.0f, 0.0f, 0.0f);
    float flag = 1.0f;
    engine::Transform* myTransform = nullptr;
    engine::Vector3 tempVec = engine::Vector3::zero();

    void Awake() override;
    void Update() override;

private:
    void OnEnableTargetMove(bool on);
};
