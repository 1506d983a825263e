#pragma once
// The reward answer of a duel against a recorded opponent, and the record of a friend challenge (a match as
// one player shared it).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/EntryData.h"
#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "gameplay/OneShotData.h"
#include "rewards/RewardRecords.h"

// What a finished duel pays: the resource answer "result". The balances it carries are never taken over.
struct PvpRewardData {
    int64_t current_coin = 0;
    int64_t current_cash = 0;
    // Chests the player already holds in the home slots; 3 or fewer leaves a slot free.
    int box_count = 0;
    int box_id = 0;
    // The home slot (1 to 4) of the chest won, its quality, and the cash price of opening it at once.
    int box_position = 0;
    int box_quality = 0;
    int cost_cash = 0;
    // Coins offered for a rewarded video on the result screen.
    int video_coin = 0;
    int total_battle = 0;
    bool popup = false;
    int special_time = 0;
    bool day_active = false;
    RandomBoxData day_active_chest;
};
JSON_RECORD(PvpRewardData, current_coin, current_cash, box_count, box_id, box_position, box_quality, cost_cash,
            video_coin, total_battle, popup, special_time, day_active, day_active_chest)

using PvpRewardCondom = Envelope<PvpRewardData>;

// The player card inside a challenge record.
struct PlayerInfoData {
    std::string user_name;
    std::string country;
    std::string facebook_id;
    int head = 0;
    int bow = 0;
    int arrow = 0;
    int sight = 0;
};
JSON_RECORD(PlayerInfoData, user_name, country, facebook_id, head, bow, arrow, sight)

// A shared duel: who played it, their arrows by set (null for a slot not shot; the shoot-off is set 4,
// slot 0), the target and the conditions of each set, and the arena.
struct DataPvpData {
    PlayerInfoData opp_info;
    std::vector<std::vector<std::shared_ptr<OneShotData>>> grades;
    TargetData target;
    std::vector<OneRoundState> status;
    EntryData enrty;
};
JSON_RECORD(DataPvpData, opp_info, grades, target, status, enrty)

using ChallengeDataWapper = Envelope<DataPvpData>;
