#pragma once
// Answer records of the rank boards, the weekly ladder and the player's career.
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
struct CareerData {
    std::string record;
    std::string rate;
    int ten_point = 0;
    std::string best_shoot_off;
    int two_round_won = 0;
    int cost_cash = 0;  // cash price of a career reset
    long long weekly_win = 0;
    bool empty = false;
    int bow = 0;
    int arrow = 0;
    int sight = 0;
    std::string guest_id;
    std::string country;
};
JSON_RECORD(CareerData, record, rate, ten_point, best_shoot_off, two_round_won, cost_cash, weekly_win, empty, bow,
            arrow, sight, guest_id, country)
