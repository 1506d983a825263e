#pragma once
// The common frame of a play mode's scene controller (campaign level, tutorial, duel, friend challenge, LAN
// duel, balloon game): it loads the mode's assets once the Loading window is fully shown
// ("Msg_LoadingUIDidEnter", or at once when Loading is already up), reports "Msg_SingleGameLoadOver" when
// the loading has ended, begins play when Loading has gone ("Msg_LoadingUIExitOver"), and on its close
// message ("CLOSE_SINGLE" or "CLOSE_ONEVSONE") removes every listener it registered and destroys its scene
// object. A mode's template is registered from its .cpp:
//
//   REGISTER_MODE(SingleGame, "prefab/gamelogic/SingleGame", "SingleGame");
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "shell/Subscriptions.h"

class GameModeController : public engine::MonoBehaviour, public Subscriptions {
public:
    // "CLOSE_SINGLE" or "CLOSE_ONEVSONE".
    virtual const char* CloseMessage() const = 0;

    bool Loaded() const { return loaded; }
    bool Playing() const { return playing; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // "Msg_LoadingUIDidEnter": the mode's loading starts (once).
    void InitGame(const MsgData& data);
    // "Msg_LoadingUIExitOver": play begins (once, after the loading has ended).
    void StartGame(const MsgData& data);
    // The close message: the listeners go and the scene object is destroyed.
    void OnCloseSelf(const MsgData& data);

    // The template at `path` (its root named `name`) gets the controller T.
    template <class T>
    static bool RegisterTemplate(const char* path, const char* name) {
        engine::Resources::RegisterTemplate(path, name, [](engine::GameObject* root) { root->AddComponent<T>(); });
        return true;
    }

protected:
    // The mode's loading; it ends with LoadOver() (the default has nothing to load).
    virtual void StartLoading() { LoadOver(); }
    void LoadOver();
    virtual void BeginPlay() {}
    // Runs on the close message before the listeners go.
    virtual void OnClose() {}
    bool loaded = false;
    bool playing = false;

private:
    bool loading_ = false;
};

#define REGISTER_MODE(TYPE, PATH, NAME)                          \
    [[maybe_unused]] static const bool kModeRegistered_##TYPE = \
        GameModeController::RegisterTemplate<TYPE>(PATH, NAME)
