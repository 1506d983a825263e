#pragma once
// A pointing hand that moves between two anchored positions (0.3 s each way), for ever.
#include "engine/ui/UIBehaviour.h"

class HandAct : public engine::UIBehaviour {
public:
    engine::Vector2 pos1{-387.0f, 90.0f};
    engine::Vector2 pos2{-424.0f, 127.0f};
    engine::RectTransform* myTransform = nullptr;

    void Start() override;
};
