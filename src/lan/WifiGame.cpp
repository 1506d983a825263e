#include "lan/WifiGame.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"

const char* WifiGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}

namespace {

[[maybe_unused]] const bool kWifiTemplateRegistered = [] {
    engine::Resources::RegisterTemplate(ManagerScene::WifiTemplate, "WifiGame",
                                        [](engine::GameObject* root) { root->AddComponent<WifiGame>(); });
    return true;
}();

}  // namespace
