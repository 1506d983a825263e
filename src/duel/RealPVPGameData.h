#pragma once
// The seats of the duel being played, and what a LAN room settled before its duel starts. Seats are 1 and
// 2: the local player is seat 1 against a recorded opponent or a friend challenge; in a LAN duel the phone
// that hosts the room is seat 1 and the phone that joined seat 2. Main thread only.
#include <array>
#include <optional>

#include "data/ConfigRecords.h"
#include "duel/SinglePlayerData.h"

class RealPVPGameData {
public:
    static inline int my_index = 1;
    static inline int other_index = 1;
    // The seat that opens every set and the shoot-off.
    static inline int first_index = 1;
    // LAN: the room has started its match.
    static inline bool gameStarted = false;
    // LAN: the match's target, the two cards and each set's distance and wind, from the room's status.
    static inline std::optional<TargetData> targetData;
    static inline std::optional<SinglePlayerData> oppData;
    static inline std::optional<SinglePlayerData> selfData;
    static inline std::optional<std::array<OneRoundState, 4>> oneRoundStates;

    // LAN: the target distance of the current set from the room's conditions (set `round`, the shoot-off
    // from round 4 on); 0 before the room has sent them.
    static float GetTargetDistance(int round) {
        if (!oneRoundStates) return 0.0f;
        const int entry = round < 1 ? 0 : round > 4 ? 3 : round - 1;
        return (*oneRoundStates)[static_cast<size_t>(entry)].distance;
    }

    static void ResetForTests() {
        my_index = other_index = first_index = 1;
        gameStarted = false;
        targetData.reset();
        oppData.reset();
        selfData.reset();
        oneRoundStates.reset();
    }
};
