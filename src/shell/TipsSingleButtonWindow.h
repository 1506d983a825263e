#pragma once
// A message with one button. Set up in the Show callback: SetTipInfo and OnClickButton, which runs once the
// window has fully closed on its button (or the back key). Kept in the window cache after closing.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class TipsSingleButtonWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Text* contentTxt = nullptr;
    engine::Text* ButtonTxt = nullptr;
    std::function<void()> OnClickButton;

    // Shows the message (texts already translated); `onButton` runs once the tip has closed on its button
    // or the back key. `async` false loads the tip at once instead of over frames. Does nothing without a
    // window manager.
    static void Tell(const std::string& content, const std::string& button, std::function<void()> onButton = {},
                     bool async = true);

    void SetTipInfo(const std::string& content, const std::string& button);
    void OnClick();
    bool Clicked() const { return clicked; }

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnResume() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void ShowTexts();

    std::string buttonString;
    std::string contentString;
    bool clicked = false;
};
