#pragma once
// The lobby controller as the campaign sees it. The flows register the real one; without them the
// campaign's tests register this stand-in at the lobby's template, and it keeps the window the lobby is
// asked to open.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "shell/ManagerScene.h"
#include "shell/UIWindowName.h"

class LobbyStandIn : public engine::MonoBehaviour {
public:
    UIWindowName GoToView = UIWindowName::None;
};

inline const bool kLobbyStandInRegistered = [] {
    engine::Resources::RegisterTemplate(ManagerScene::MenuTemplate, "Menu",
                                        [](engine::GameObject* root) { root->AddComponent<LobbyStandIn>(); });
    return ManagerScene::SetLobbyGoToView.Register([](engine::GameObject* lobby, UIWindowName goToView) {
        if (auto* stand = lobby->GetComponent<LobbyStandIn>()) stand->GoToView = goToView;
    });
}();
