#pragma once
// The two information windows: the credits (window Credits = 15), which roll upwards over 30 s and close
// themselves (a tap or the back key closes them at once; "PLAY_LobbyBGM" after closing), and the special
// thanks (window SpecialThanks = 67, opened by the settings) with a close and a contact button; contact
// needs a login and otherwise asks for one. Both contents are template texts.
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"

class CreditsWindow : public BaseWindow {
public:
    engine::RectTransform* root = nullptr;
    engine::EventTrigger* trigger = nullptr;

    // How far the content rolls past the top of the canvas.
    static constexpr float kRollLength = 3434.0f;
    static constexpr float kRollSeconds = 30.0f;

    void Move();
    void OnClick();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnBack() override;
    void OnDidExit() override;

private:
    float CanvasHeight() const;
};

class SpecialThanksWindow : public BaseWindow {
public:
    void OnClickClose();
    void OnClickContact();
    void OnClickLogin();

protected:
    void OnBack() override;
};
