#include "duel/DataPvpGame.h"

#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"

const char* DataPvpGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}

namespace {

REGISTER_MODE(DataPvpGame, ManagerScene::DataPvpTemplate, "DataPvpGame");

}  // namespace
