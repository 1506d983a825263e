#include "duel/OneVsOneGame.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"

const char* OneVsOneGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}

const char* DataPvpGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}

namespace {

[[maybe_unused]] const bool kDuelTemplatesRegistered = [] {
    engine::Resources::RegisterTemplate(ManagerScene::OneVsOneTemplate, "OneVsOneGame",
                                        [](engine::GameObject* root) { root->AddComponent<OneVsOneGame>(); });
    engine::Resources::RegisterTemplate(ManagerScene::DataPvpTemplate, "DataPvpGame",
                                        [](engine::GameObject* root) { root->AddComponent<DataPvpGame>(); });
    return true;
}();

}  // namespace
