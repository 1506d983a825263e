#pragma once
// A three-light indicator (red, yellow, blue) some level templates carry: the lit colour steps on every
// ColorTime + 0.6 seconds of unpaused time. The lit colour is shared by all indicators and kept from level to
// level. Pauses on "Msg_EnableTargetMove"(false) like the targets.
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "shell/Subscriptions.h"

class ColorSwitch : public engine::MonoBehaviour, public Subscriptions {
public:
    // Set on the template.
    engine::Image* Red = nullptr;
    engine::Image* Yellow = nullptr;
    engine::Image* Blue = nullptr;
    // 1 red, 2 yellow, 3 blue.
    static inline int curColor = 1;
    static inline int lastColor = 1;
    // Seconds since the last change.
    float counter = 0.0f;
    // Cycling enabled.
    bool change = true;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnEnableTargetMove(bool on);
    void SwitchLight();
    engine::Image* Light(int color) const;
    static float StepTime();
};
