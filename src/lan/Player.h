#pragma once
// One seat of a LAN room as the host's referee keeps it, and as every /game reply shows it whole: the card,
// the room and duel flags, the seat's shots by set and its set points.
#include <cstdint>
#include <optional>
#include <vector>

#include "duel/SinglePlayerData.h"
#include "engine/Json.h"
#include "gameplay/OneShotData.h"

namespace WifiPvp {

struct Player {
    // Emoji this seat sent that the other seat has not received yet, oldest first.
    std::vector<int32_t> emojiQueue;
    std::optional<SinglePlayerData> playerData;
    bool isIn = false;
    // Pressed Ready while two players were in.
    bool isRoomReady = false;
    // The seat's duel scene reported ready (shown in replies only).
    bool isGameReady = false;
    // Four sets (the fourth the shoot-off) of two arrows; unset until stored.
    std::vector<std::vector<std::optional<OneShotData>>> score = EmptyScore();
    int32_t currentRound = 0;
    int32_t currentShoot = 0;
    // Whole seconds of the last heartbeat; -1 before the first.
    int64_t lastHeartBeatTime = -1;
    int32_t bigScore = 0;
    bool isGameOver = false;

    static std::vector<std::vector<std::optional<OneShotData>>> EmptyScore() {
        return std::vector<std::vector<std::optional<OneShotData>>>(4, std::vector<std::optional<OneShotData>>(2));
    }
};
JSON_RECORD(Player, emojiQueue, playerData, isIn, isRoomReady, isGameReady, score, currentRound, currentShoot,
            lastHeartBeatTime, bigScore, isGameOver)

}  // namespace WifiPvp
