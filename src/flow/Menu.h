#pragma once
// The lobby's scene controller (template "prefab/gamelogic/Menu"). While the Loading window covers the
// change it preloads the templates of the window it will open (GoToView), reports "Msg_SingleGameLoadOver",
// and when Loading has gone it opens that window and starts the lobby music. "CLOSE_MENU" ends it.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "shell/UIWindowName.h"
#include "shell/Subscriptions.h"

class Menu : public engine::MonoBehaviour, public Subscriptions {
public:
    // Home, Map, Match or HomeSearch; None opens nothing.
    UIWindowName GoToView = UIWindowName::None;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

    void OnLoadingOver(const MsgData& data);
    void OnOpenBgm(const MsgData& data);
    void OnCloseSelf(const MsgData& data);
    engine::Routine LoadRes();

private:
    static void PlayLobbyMusic();
};
