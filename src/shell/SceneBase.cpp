/*
 * Registers its transform as the current scene before OnAwake, so overrides can use it.
 */
#include "shell/SceneBase.h"

#include "engine/Log.h"
#include "shell/ManagerScene.h"

void SceneBase::Awake() {
    ManagerScene::SetCurScene(transform());
    engine::Debug::Log("Awake!!");
    OnAwake();
}

void SceneBase::OnDestroy() {
    OnSceneDestroy();
}
