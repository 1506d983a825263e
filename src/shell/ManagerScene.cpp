/*
 * Keeps one scene controller current under the scene root and swaps it as the game moves between
 * the lobby and its play modes. Both directions end in CreateSceneController, which loads a
 * template, instantiates it and hands the object to SetCurSceneController, where a leftover
 * predecessor is destroyed. The new object exists before the old one is ended, so a creation that
 * fails does not replace the current controller.
 */
#include "shell/ManagerScene.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/BaseWindow.h"
#include "shell/MessageDefine.h"
#include "shell/ResourcesManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void ManagerScene::SetCurSceneController(engine::GameObject* controller) {
    engine::GameObject* previous = curController_.Get();
    // Registering the same object again must not destroy it.
    if (previous && previous != controller) {
        engine::Debug::LogWarning("ManagerScene: " + previous->name() + " was still running; ended for " +
                                  (controller ? controller->name() : std::string("none")));
        engine::Object::Destroy(previous);
    }
    curController_ = controller;
}

engine::GameObject* ManagerScene::CreateSceneController(const std::string& templatePath,
                                                        bool worldPositionStays) {
    std::shared_ptr<engine::Asset> asset;
    // The result is read straight after this call, so it counts on the callback having run before
    // LoadSync returns.
    ResourcesManager::LoadSync(templatePath,
                               [&asset](std::shared_ptr<engine::Asset> a) { asset = std::move(a); });
    engine::GameObject* go = nullptr;
    if (std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset))
        go = engine::Instantiate(asset, CurScene(), worldPositionStays);
    if (!go) {
        engine::Debug::Log("Null ref");
        return nullptr;
    }
    SetCurSceneController(go);
    return go;
}

engine::GameObject* ManagerScene::EnterGameMode(const std::string& templatePath, bool closeWindowsAnimated) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_MENU);
    if (UIManager* ui = UIManager::Instance()) {
        ui->CloseAllWindow(closeWindowsAnimated, true);
        ui->Show(UIWindowName::Loading);
    }
    return CreateSceneController(templatePath, true);
}

void ManagerScene::ReturnToLobby(UIWindowName goToView) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // goToView is captured by value because the callback may outlive this call.
    ui->Show(UIWindowName::Loading, true, [goToView](BaseWindow*) { CreateLobby(goToView); });
}

engine::GameObject* ManagerScene::CreateLobby(UIWindowName goToView) {
    engine::GameObject* go = CreateSceneController(MenuTemplate, false);
    if (go && SetLobbyGoToView) SetLobbyGoToView(go, goToView);
    return go;
}

void ManagerScene::ResetForTests() {
    curScene_.Reset();
    curController_.Reset();
}
