#pragma once
// A question with two buttons. Set up in the Show callback: SetTipInfo and the two actions; the action of
// the pressed button runs once the window has fully closed (the back key counts as the left button). The
// window is destroyed after each closing.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Hook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class TipsDoubleButtonWindow : public BaseWindow {
public:
    // Shows an interstitial advertisement at once (set by the advertising wrapper while it runs); the right
    // button calls it before closing.
    static inline engine::Hook<void()> ShowInterstitial;

    // Shows the question (texts already translated); the action of the pressed button runs once the tip
    // has closed, an empty action only closes. `async` false loads the tip at once instead of over frames.
    // Does nothing without a window manager.
    static void Ask(const std::string& content, const std::string& left, const std::string& right,
                    std::function<void()> onLeft, std::function<void()> onRight, bool async = true);

    engine::RectTransform* Bg = nullptr;
    engine::Text* contentTxt = nullptr;
    engine::Text* leftButtonTxt = nullptr;
    engine::Text* rightButtonTxt = nullptr;
    std::function<void()> OnClickLeftButton;
    std::function<void()> OnClickRightButton;

    void SetTipInfo(const std::string& content, const std::string& left, const std::string& right);
    void OnClickLeft();
    void OnClickRight();
    // -1 nothing pressed, 0 left, 1 right.
    int ClickDir() const { return clickDir; }

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void ShowTexts();
    void CloseSelf();

    std::string leftString;
    std::string rightString;
    std::string contentString;
    int clickDir = -1;
};
