#pragma once
// The records of the LAN routes between the two phones and the host's referee: the shot report and query,
// and the replies, each the common envelope (code, success) with one member `data`. Members are matched
// by name; replies carry numbers as JSON numbers and an unset card or shot as null.
//
// Result codes: "200" done, "201" the asked shot is not stored yet, "1001" no room, "1002" room full,
// "1003" the shot clock ran out before the upload, "1004" out of step, "1006" the opponent's shot clock
// ran out. Refusals carry success "false".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "duel/SinglePlayerData.h"
#include "engine/Json.h"
#include "gameplay/OneShotData.h"
#include "lan/Player.h"
#include "data/NetBaseData.h"

// A shot report (/game/upload) or a query for the opponent's shot (/game/getPlayerData).
struct OneRoundShotDataPvP {
    // The shot; a query's is ignored.
    std::optional<OneShotData> shootData;
    int32_t playerIndex = 0;
    // 1 to 4, 4 the shoot-off.
    int32_t round = 0;
    // 1 to 4 within the set (1 and 2 in the shoot-off); odd shots are seat 1's.
    int32_t shoot = 0;
};
JSON_RECORD(OneRoundShotDataPvP, shootData, playerIndex, round, shoot)

struct RoomInfo {
    int32_t player_count = 0;
    // The seat opposite the asker; null while nobody held it.
    std::optional<SinglePlayerData> other_player;
    int32_t bet = 0;
};
JSON_RECORD(RoomInfo, player_count, other_player, bet)

using RoomInfoWrapper = Envelope<RoomInfo>;

struct RoomStatus {
    // Both seats are ready.
    bool isStart = false;
    // The seat that opens every set: always the host.
    int32_t firstIndex = 1;
    std::optional<TargetData> targetData;
    // Target distance and signed wind of sets 1 to 4.
    std::vector<OneRoundState> oneRoundStates;
    std::optional<SinglePlayerData> other_player;
};
JSON_RECORD(RoomStatus, isStart, firstIndex, targetData, oneRoundStates, other_player)

using RoomStatusWrapper = Envelope<RoomStatus>;

struct BattleHeartBeat {
    // The next emoji the other seat sent, or -1.
    int32_t emoji = -1;
    int32_t playerIndex = 0;
    int32_t playerCount = 0;
    int32_t bet = 0;
};
JSON_RECORD(BattleHeartBeat, emoji, playerIndex, playerCount, bet)

using BattleHeartBeatWrapper = Envelope<BattleHeartBeat>;

struct GameReadyRps {
    int32_t firstIndex = 1;
};
JSON_RECORD(GameReadyRps, firstIndex)

using GameReadyRpsWrapper = Envelope<GameReadyRps>;

struct PlayerData {
    WifiPvp::Player otherPlayer;
    WifiPvp::Player self;
    int32_t currentRound = 1;
    int32_t currentShoot = 1;
    int32_t firstPlayer = 1;
};
JSON_RECORD(PlayerData, otherPlayer, self, currentRound, currentShoot, firstPlayer)

using PlayerDataWrapper = Envelope<PlayerData>;

struct GameOverData {
    // The result is settled; the phones stop asking.
    bool isFinished = false;
    // The asker's card, its balance the game server's after a settlement.
    std::optional<SinglePlayerData> player;
    // The stake changed hands as the game server confirmed (or nothing was at stake). False for a result
    // finished without the server's balances: the result screen must not show the bet as paid.
    bool settled = false;
};
JSON_RECORD(GameOverData, isFinished, player, settled)

using GameOverDataWrapper = Envelope<GameOverData>;

// The game server's answer to the bet settlement ("upload/wifpvp/coin").
struct OneResult {
    std::string user_id;
    int64_t current_coin = 0;
};
JSON_RECORD(OneResult, user_id, current_coin)

struct OneResultList {
    std::vector<OneResult> list;
};
JSON_RECORD(OneResultList, list)

using ResultWapper = Envelope<OneResultList>;
