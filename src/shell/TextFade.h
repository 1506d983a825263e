#pragma once
// Pulses the opacity of the text on its object between 1 and 0.3 (0.8 s each way), for ever.
#include "engine/Component.h"
#include "engine/ui/Text.h"

class TextFade : public engine::MonoBehaviour {
public:
    engine::Text* txt = nullptr;

    void Awake() override;
    void Start() override;
};
