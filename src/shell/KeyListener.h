#pragma once
// The device's back key: Escape (the back button) or Home, accepted at most once per 0.5 s of unscaled
// time, goes to UIManager::OnBackPress.
#include "shell/BaseAllSceneSingleton.h"

class KeyListener : public BaseAllSceneSingleton<KeyListener> {
public:
    static constexpr const char* TypeName = "KeyListener";

    float Count() const { return count; }

    void Update() override;

private:
    float count = 0.0f;
};
