#pragma once
// The confirmation of a paid nation change (window ChangeNationSure = 13): the price in cash, Cancel and
// Continue. Continue closes the window and, once it has closed, runs OnClickContinueButton (set by the
// opener in the Show callback).
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class ChangeNationSureWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Text* price = nullptr;
    bool clickSure = false;
    std::function<void()> OnClickContinueButton;

    void OnClickCancel();
    void OnClickContinue();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;
};
