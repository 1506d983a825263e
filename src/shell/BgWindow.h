#pragma once
// The lobby background behind home and its pages. While it shows, "Msg_EnableBg" with "normal", "match",
// "wheel" or "superwheel" selects one of its four pictures; any other text changes nothing.
#include "engine/GameObject.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class BgWindow : public BaseWindow {
public:
    engine::GameObject* normalBg = nullptr;
    engine::GameObject* matchBg = nullptr;
    engine::GameObject* wheelBg = nullptr;
    engine::GameObject* superWheelBg = nullptr;

protected:
    void RegisterWindowEvent() override;

private:
    void OnEnableBg(const std::string& which);
};
