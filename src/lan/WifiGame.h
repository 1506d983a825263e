#pragma once
// The scene controller of the LAN duel ("prefab/gamelogic/WifiGame"); ends on "CLOSE_ONEVSONE".
#include "gameplay/GameModeController.h"

class WifiGame : public GameModeController {
public:
    const char* CloseMessage() const override;
};
