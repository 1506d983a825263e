#pragma once
// A spinner: turns about its own forward axis by -speed degrees every frame (clockwise on screen for a
// positive speed). The turn is per frame, not per second.
#include "engine/Component.h"

class UIRotate : public engine::MonoBehaviour {
public:
    engine::Transform* myTransform = nullptr;
    // Degrees per frame.
    float speed = 0.0f;

    void Start() override;
    void Update() override;
};
