#pragma once
// The scene controllers of the duel against a recorded opponent ("prefab/gamelogic/OneVsOneGame") and of
// the friend challenge ("prefab/gamelogic/DataPvpGame"); both end on "CLOSE_ONEVSONE".
#include "gameplay/GameModeController.h"

class OneVsOneGame : public GameModeController {
public:
    const char* CloseMessage() const override;
};

class DataPvpGame : public GameModeController {
public:
    const char* CloseMessage() const override;
};
