/*
 * Keeps a single timer alive: Ensure returns the live instance or creates one, and Awake registers
 * the first and destroys the object of a later one.
 */
#include "rewards/FreeChestTimer.h"

#include "engine/GameObject.h"

FreeChestTimer* FreeChestTimer::Ensure() {
    if (FreeChestTimer* live = Instance()) return live;
    return engine::GameObject::Create("FreeChestTimer")->AddComponent<FreeChestTimer>();
}

void FreeChestTimer::Awake() {
    if (FreeChestTimer* live = Instance(); live && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = engine::Handle<FreeChestTimer>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
}
