#pragma once
// The confirmation of a paid step (the nation change, the career reset): a question, the price in cash,
// Cancel and Continue. Continue closes the window and, once it has closed, runs OnClickContinueButton (set
// by the opener); a showing that ends by Cancel or the back key runs nothing, also when the window comes
// back from the cache.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class PaidSureWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Text* price = nullptr;
    bool clickSure = false;
    std::function<void()> OnClickContinueButton;

    void OnClickCancel();
    void OnClickContinue();

    // The layout: the shade, the body, the question (a term that follows the language), the price and
    // the two buttons.
    static void Build(PaidSureWindow* w, engine::GameObject* root, const std::string& question);

protected:
    // The price this showing asks for.
    virtual int Price() const = 0;

    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;
};
