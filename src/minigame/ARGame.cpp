#include "minigame/ARGame.h"

#include "shell/MessageDefine.h"

const char* ARGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}
