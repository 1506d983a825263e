#pragma once
// The current touches as the shooters read them.
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"

class InputHelper : public engine::MonoBehaviour {
public:
    // A simulated touch; not used.
    engine::Touch lastFakeTouch;

    // A copy of the engine's touches of this frame, first finger first.
    static std::vector<engine::Touch> GetTouches() { return engine::Input::touches(); }
};
