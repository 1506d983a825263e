#pragma once
// The scene controller of the friend challenge ("prefab/gamelogic/DataPvpGame"); ends on "CLOSE_ONEVSONE".
#include "gameplay/GameModeController.h"

class DataPvpGame : public GameModeController {
public:
    const char* CloseMessage() const override;
};
