/*
 * Start shows the initial value without reporting it; later changes, clicks included, go through
 * SetIsOn.
 */
#include "shell/SwapToggle.h"

#include "engine/GameObject.h"

void SwapToggle::Start() {
    Show();
}

void SwapToggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // The pictures are switched before the callback runs.
    Show();
    if (OnValueChange) OnValueChange(isOn);
}

void SwapToggle::OnPointerClick(engine::PointerEventData&) {
    SetIsOn(!isOn);
}

void SwapToggle::Show() {
    if (onObj) onObj->SetActive(isOn);
    if (offObj) offObj->SetActive(!isOn);
}
