#pragma once
// The deep-link reward window (window DeeplinkReward = 17): a plain window with no content of its own and,
// for now, no caller. It fades in and out in 0.3 s, takes input only once entered, and ignores the back key.
#include "shell/BaseWindow.h"

class DeeplinkRewardWindow : public BaseWindow {
protected:
    void OnEnter() override;
};
