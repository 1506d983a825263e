/*
 * Keeps one timer object for the daily reward across scenes. Ensure returns the live one or
 * creates it, and Awake registers the first instance while a later duplicate destroys its own
 * object.
 */
#include "rewards/DailyRewardController.h"

#include "engine/GameObject.h"

DailyRewardController* DailyRewardController::Ensure() {
    if (DailyRewardController* live = Instance()) return live;
    return engine::GameObject::Create("DailyRewardController")->AddComponent<DailyRewardController>();
}

void DailyRewardController::Awake() {
    if (DailyRewardController* existing = Instance(); existing && existing != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = engine::Handle<DailyRewardController>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
}
