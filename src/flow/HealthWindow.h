#pragma once
// The health notice, the first window on the TOLVA channel (window Health = 32): once fully shown it waits
// 3 seconds of game time, closes and opens the Login window.
#include "shell/BaseWindow.h"

class HealthWindow : public BaseWindow {
public:
    static constexpr float kShowSeconds = 3.0f;

    void EnterLogin();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    engine::Routine ExitAnimatoion() override;
    void OnBack() override {}
};
