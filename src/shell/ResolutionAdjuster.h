#pragma once
// Makes the canvas scaler on its object match the screen width on screens at least as tall as 16:9
// (height / width >= 1.7777778) and the height on wider ones.
#include "engine/Component.h"

class ResolutionAdjuster : public engine::MonoBehaviour {
public:
    void Awake() override;
};
