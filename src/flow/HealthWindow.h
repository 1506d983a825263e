#pragma once
// The health notice, the first window on the TOLVA channel (window Health = 32): once fully shown it waits
// 3 seconds of game time, closes and opens the Login window.
#include "shell/BaseWindow.h"

class HealthWindow : public BaseWindow {
public:
    static constexpr float kShowSeconds = 3.0f;

    void EnterLogin();

protected:
    void OnDidEnter() override;
    void OnBack() override {}
};
