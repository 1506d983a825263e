#pragma once
// Base of the process-wide components that exist once and survive scene changes. T names its
// scene object through `static constexpr const char* TypeName`.
//
// A subclass that overrides Awake must call BaseAllSceneSingleton<T>::Awake() first; after it a
// duplicate is already dead (IsAlive() is false) and should do nothing more.
#include "engine/Component.h"
#include "engine/GameObject.h"

template <class T>
class BaseAllSceneSingleton : public engine::MonoBehaviour {
public:
    // The live instance, made on a new hidden object when there is none.
    static T* GetInstance() {
        if (T* live = _instance.Get()) return live;
        engine::GameObject* go = engine::GameObject::Create(T::TypeName);
        T* made = go->AddComponent<T>();
        _instance = made;
        go->SetHideInHierarchy(true);
        return made;
    }

    // The creation step: a second copy destroys its own scene object.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* live = _instance.Get();
        if (live && live != self) {
            engine::Object::Destroy(gameObject());
            return;
        }
        _instance = self;
        engine::Object::DontDestroyOnLoad(gameObject());
    }

protected:
    static inline engine::Handle<T> _instance;
};
