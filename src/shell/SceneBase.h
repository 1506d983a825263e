#pragma once
// A scene component base from an older layout of the game: when created it becomes the scene root. Nothing
// derives from it.
#include "engine/Component.h"
#include "engine/Transform.h"

class SceneBase : public engine::MonoBehaviour {
public:
    engine::Transform* UIRoot = nullptr;

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnAwake() {}
    virtual void OnSceneDestroy() {}
};
