#pragma once
// The scene root and the one scene controller that runs under it: the lobby ("prefab/gamelogic/Menu") or a
// play mode ("guideGame", "SingleGame", "OneVsOneGame", "DataPvpGame", "WifiGame" under the same folder).
// Controllers end themselves on their close message ("CLOSE_MENU", "CLOSE_SINGLE", "CLOSE_ONEVSONE");
// making a new one while the previous one still lives ends the previous one, so at most one runs.
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Hook.h"
#include "engine/Transform.h"
#include "shell/UIWindowName.h"

class ManagerScene {
public:
    static constexpr const char* MenuTemplate = "prefab/gamelogic/Menu";
    static constexpr const char* GuideTemplate = "prefab/gamelogic/guideGame";
    static constexpr const char* SingleTemplate = "prefab/gamelogic/SingleGame";
    static constexpr const char* OneVsOneTemplate = "prefab/gamelogic/OneVsOneGame";
    static constexpr const char* DataPvpTemplate = "prefab/gamelogic/DataPvpGame";
    static constexpr const char* WifiTemplate = "prefab/gamelogic/WifiGame";

    static engine::Transform* CurScene() { return curScene_.Get(); }
    static void SetCurScene(engine::Transform* root) { curScene_ = root; }
    // Null when there is none, or it has destroyed itself.
    static engine::GameObject* CurSceneController() { return curController_.Get(); }
    static void SetCurSceneController(engine::GameObject* controller);

    // Instantiates the template under CurScene and makes it the scene controller; null (and the log line
    // "Null ref") when no object results.
    static engine::GameObject* CreateSceneController(const std::string& templatePath,
                                                     bool worldPositionStays);

    // Entering a play mode: "CLOSE_MENU", every window closed and destroyed, the Loading window, then the
    // mode's controller (keeping its world placement).
    static engine::GameObject* EnterGameMode(const std::string& templatePath,
                                             bool closeWindowsAnimated = false);
    // Back to the lobby: the Loading window, whose set-up makes the lobby controller with its GoToView.
    static void ReturnToLobby(UIWindowName goToView);
    // The lobby controller under CurScene, told which window to open once Loading has gone.
    static engine::GameObject* CreateLobby(UIWindowName goToView);
    // How the lobby controller takes the window it opens; the lobby registers it with its template, so the
    // scene root needs to know nothing of the lobby.
    static inline engine::Hook<void(engine::GameObject* lobby, UIWindowName goToView)> SetLobbyGoToView;

    // Nothing is held any more (tests).
    static void ResetForTests();

private:
    static inline engine::Handle<engine::Transform> curScene_;
    static inline engine::Handle<engine::GameObject> curController_;
};
