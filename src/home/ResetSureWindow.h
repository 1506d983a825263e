#pragma once
// The confirmation of a paid career reset (window ResetSure = 55): the price in cash, Cancel and Continue.
// Continue closes the window and, once it has closed, runs OnClickContinueButton (set by the opener); a
// showing that ends by Cancel or the back key runs nothing, also when the window comes back from the cache.
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class ResetSureWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Text* price = nullptr;
    bool clickSure = false;
    std::function<void()> OnClickContinueButton;

    // Shows the confirmation with the price that a reset charges.
    static void Ask(int priceCash, std::function<void()> onContinue);

    void OnClickCancel();
    void OnClickContinue();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    int price_ = 0;
};
