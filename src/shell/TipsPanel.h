#pragma once
// A dismissable note inside another template: pops in 0.3 s after it starts, takes the back key through
// LayerOderManager while it lives, and shrinks away and destroys itself when closed.
#include <string>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/LayerOderManager.h"

class TipsPanel : public engine::MonoBehaviour, public LayerOderInterface {
public:
    engine::RectTransform* bg = nullptr;
    engine::Text* text = nullptr;
    std::string txt;

    void OnClickClose();
    void OnClickOk();
    void OnBack() override;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PopIn();
    void Dismiss();
};
