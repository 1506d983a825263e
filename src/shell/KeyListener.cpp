/*
 * Gathers unscaled time, so a changed time scale does not affect the wait, and restarts the count
 * at each accepted press.
 */
#include "shell/KeyListener.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "shell/UIManager.h"

void KeyListener::Update() {
    count += engine::Time::unscaledDeltaTime();
    if (count >= 0.5f && (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
                          engine::Input::GetKeyDown(engine::KeyCode::Home))) {
        count = 0.0f;
        if (UIManager* manager = UIManager::Instance()) manager->OnBackPress();
    }
    // Keeps the count small while leaving it at the threshold, so the next press is still accepted
    // at once.
    if (count >= 10.0f) count = 0.5f;
}
