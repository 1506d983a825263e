#pragma once
// Answer records of the rank boards and the weekly ladder.
#include <string>
#include <vector>

#include "engine/Json.h"

struct LadderInfo {
    std::string user_id;
    std::string reset_time;  // whole seconds until the weekly reset
    int ladder_level = 0;    // -1: locked
    int ladder_status = 0;
    int rank_current = 0;
    int rank_reward_id = 0;
};
JSON_RECORD(LadderInfo, user_id, reset_time, ladder_level, ladder_status, rank_current, rank_reward_id)

struct RankLevelData {
    LadderInfo ladder_info;
};
JSON_RECORD(RankLevelData, ladder_info)

struct RankData {
    std::string reset_time;  // whole seconds until the board resets
};
JSON_RECORD(RankData, reset_time)

// The player's career, as the profile, shop, lobby, rank and wheel answers carry it.
struct CareerData {};
JSON_RECORD(CareerData)
