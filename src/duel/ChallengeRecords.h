#pragma once
// Answers the login flow reads of the duel side: the duel result upload's reward and the friend challenge.
#include <cstdint>
#include <string>

#include "data/EntryData.h"
#include "data/NetBaseData.h"
#include "engine/Json.h"

struct PvpRewardData {
    int64_t current_coin = 0;
    int64_t current_cash = 0;
    bool popup = false;
    int special_time = 0;
};
JSON_RECORD(PvpRewardData, current_coin, current_cash, popup, special_time)

using PvpRewardCondom = Envelope<PvpRewardData>;

// A shared duel: the arena it was played in (the rest of the record belongs to the challenge mode).
struct DataPvpData {
    EntryData enrty;
};
JSON_RECORD(DataPvpData, enrty)

using ChallengeDataWapper = Envelope<DataPvpData>;
