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

    static void ResetForTests() {
        my_index = other_index = first_index = 1;
        gameStarted = false;
        targetData.reset();
        oppData.reset();
        selfData.reset();
        oneRoundStates.reset();
    }
};
