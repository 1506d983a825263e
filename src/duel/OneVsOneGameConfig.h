#pragma once
// The duel rules shared by the recorded-opponent duel, the friend challenge and the LAN duel (the members the
// shooting core reads so far).
#include "engine/Handle.h"

class Target;

class OneVsOneGameConfig {
public:
    // The local player's target (left, x = -7) and the opponent's (right, x = +7).
    static inline engine::Handle<Target> CurTarget1;
    static inline engine::Handle<Target> CurTarget2;
    // The arena (1 to 6) being played.
    static inline int pvpEntry = 0;
};
