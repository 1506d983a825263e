#pragma once
// The campaign's wind indicator: an arrow pointing the way the wind blows and its strength. It shows the wind
// that was current when it appeared.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

class Wind : public engine::MonoBehaviour {
public:
    // The indicator's arrow.
    engine::GameObject* wind = nullptr;
    engine::Text* num = nullptr;

    void FreshWind();

    void Start() override { FreshWind(); }
};
