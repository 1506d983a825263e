#pragma once
// A banner inside another template: grows open, stays 3.5 s (scaled time) and closes and destroys itself.
#include <string>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class CompleteTip : public engine::MonoBehaviour {
public:
    engine::Text* showTxt = nullptr;
    std::string txt;

    void Start() override;

private:
    engine::Routine CloseLater();

    engine::RectTransform* myTransform = nullptr;
};
