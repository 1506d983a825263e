#pragma once
// The duel rules shared by the recorded-opponent duel, the friend challenge and the LAN duel (the members the
// shooting core reads so far).
#include <memory>
#include <string>

#include "data/EntryData.h"
#include "duel/ChallengeRecords.h"
#include "engine/Handle.h"

class Target;
struct PlayerData;

class OneVsOneGameConfig {
public:
    // The local player's target (left, x = -7) and the opponent's (right, x = +7).
    static inline engine::Handle<Target> CurTarget1;
    static inline engine::Handle<Target> CurTarget2;
    // The arena (1 to 6) being played.
    static inline int pvpEntry = 0;
    // The arena row of the current duel.
    static inline EntryData curEntry;
    // The friend challenge being played, and the challenger's record it replays.
    static inline std::string challenge_id;
    static inline DataPvpData oppRecordData;
    // The LAN referee's last reply; dropped whenever the login state is reset.
    static inline std::shared_ptr<PlayerData> battleData;
};
