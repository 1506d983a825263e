/*
 * Keeps one free-spin timer alive across scenes. Ensure reuses or creates it; in Awake a duplicate
 * destroys its object before it can replace the registered instance.
 */
#include "rewards/DailySpinController.h"

#include "engine/GameObject.h"

DailySpinController* DailySpinController::Ensure() {
    if (DailySpinController* live = Instance()) return live;
    return engine::GameObject::Create("DailySpinController")->AddComponent<DailySpinController>();
}

void DailySpinController::Awake() {
    if (DailySpinController* live = Instance(); live && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = engine::Handle<DailySpinController>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
}
