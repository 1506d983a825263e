#pragma once
// A decoration that spins its object by one degree a frame about its own z axis (per frame, not per
// second).
#include "engine/Component.h"

class ArrowAround : public engine::MonoBehaviour {
public:
    void Update() override;
};
