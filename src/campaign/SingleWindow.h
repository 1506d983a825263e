#pragma once
// The campaign tier chooser: normal levels or super levels. No window id names it, so the window manager
// cannot show it; its template is registered under "UIWindow/SingleWindow".
#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"

class SingleWindow : public BaseWindow {
public:
    static constexpr const char* TemplatePath = "UIWindow/SingleWindow";

    engine::RectTransform* BtnChallenge = nullptr;
    engine::RectTransform* BtnSPChallenge = nullptr;
    engine::RectTransform* BtnBack = nullptr;

    void OnClickChallenge();
    void OnClickSuperChallenge();
    void OnClickBack();

protected:
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
};
