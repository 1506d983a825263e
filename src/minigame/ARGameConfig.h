#pragma once
// The static state of one balloon game: the time left (counted down by the balloon window), the points
// scored, the game-over flag, and the loaded hand. Init starts a new game. Main thread only.
#include "engine/Handle.h"
#include "engine/Transform.h"

class Breath;

struct ARGameConfig {
    static constexpr float kGameSeconds = 60.0f;

    static inline float TimeRemain = kGameSeconds;
    static inline int TotalScore = 0;
    static inline bool isGameOver = false;
    static inline engine::Handle<engine::Transform> Hand1;
    static inline engine::Handle<Breath> HandBreath1;

    static void Init() {
        TotalScore = 0;
        TimeRemain = kGameSeconds;
        isGameOver = false;
    }
};
