#pragma once
// Answer records of the rank boards, the weekly ladder and the player's career.
#include <string>
#include <vector>

#include "engine/Json.h"
#include "shop/ShopRecords.h"

// One row of a national or global board, or of a ladder group.
struct RankCellData {
    std::string name;  // fallback display name; the picture key of a row with only head_url
    std::string user_id;
    std::string user_name;
    std::string facebook_id;  // all digits: the social network; anything else: a WeChat open id
    std::string rank;         // the place as shown
    std::string country;      // nation code ("TW" is rewritten to "TPE" when drawn)
    std::string head_url;
    long long gold = 0;  // coins won in the week
    int head_id = 0;     // built-in avatar, 0: a picture
    int frame_id = 0;
    int rank_reward_box_id = 0;  // the ladder place's reward chest, 0: none
    int rank_reward_box_quality = 0;
    ShopCardsData rand_reward_box_item;
};
JSON_RECORD(RankCellData, name, user_id, user_name, facebook_id, rank, country, head_url, gold, head_id, frame_id,
            rank_reward_box_id, rank_reward_box_quality, rand_reward_box_item)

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
    std::vector<RankCellData> rank;  // the group, best place first
};
JSON_RECORD(RankLevelData, ladder_info, rank)

struct RankData {
    std::string current_rank;
    std::string last_rank;
    std::string reset_time;  // whole seconds until the board resets
    int gold = 0;
    int last_gold = 0;
    std::vector<RankCellData> last_week;
    std::vector<RankCellData> week;
    std::vector<int> reward;  // prizes of places 1 to 7
};
JSON_RECORD(RankData, current_rank, last_rank, reset_time, gold, last_gold, last_week, week, reward)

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
