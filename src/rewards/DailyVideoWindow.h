#pragma once
// The seven-day claim prompt (DailyVideo = 16): claim normally (left) or after a video (right). The caller
// sets the two actions in the Show callback; the chosen one runs once the prompt has faded out and been
// destroyed; a prompt closed any other way runs neither. The back key chooses the left one.
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class DailyVideoWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Text* contentTxt = nullptr;
    engine::Text* leftButtonTxt = nullptr;
    engine::Text* rightButtonTxt = nullptr;
    std::function<void()> OnClickLeftButton;
    std::function<void()> OnClickRightButton;
    int clickDir = -1;

    static void Ask(std::function<void()> left, std::function<void()> right);

    void OnClickLeft();
    void OnClickRight();

protected:
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;
};
