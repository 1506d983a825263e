#pragma once
// The balloon mini-game's scene controller; ends on "CLOSE_ONEVSONE".
#include "gameplay/GameModeController.h"

class ARGame : public GameModeController {
public:
    const char* CloseMessage() const override;
};
