#pragma once
// The reward answer of a duel against a recorded opponent, and the records of a friend challenge: the match
// as one player shared it, the result the local player uploads, the id the server gives a shared match, and
// the challenge history ("challenge/career").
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

// The local player's result of a friend challenge: who played, the arrows by set, 1 won / 2 drawn / 0 lost,
// and "own set points:challenger's".
struct ChallengeUploadData {
    PlayerInfoData my_info;
    std::vector<std::vector<std::shared_ptr<OneShotData>>> grades;
    int result = 0;
    std::string score;
};
JSON_RECORD(ChallengeUploadData, my_info, grades, result, score)

// The id the server stored a shared match under.
struct UploadChallenge {
    std::string challenge_id;
};
JSON_RECORD(UploadChallenge, challenge_id)
using UploadChallengeWrapper = Envelope<UploadChallenge>;

// One past challenge seen from the player: the other player, both sides' arrows (null for a slot not
// shot), the set points "a:b" (in either order; result tells whose is whose), 0 lost / 1 won / 2 drawn,
// and the date as the server writes it.
struct ChallengeRecord {
    PlayerInfoData opp_info;
    std::vector<std::vector<std::shared_ptr<OneShotData>>> opp_grades;
    std::vector<std::vector<std::shared_ptr<OneShotData>>> self_grades;
    std::string score;
    int result = 0;
    std::string created_at;
};
JSON_RECORD(ChallengeRecord, opp_info, opp_grades, self_grades, score, result, created_at)

// The history with its totals and rates, shown as the server sends them.
struct ChallengeRecordList {
    std::vector<ChallengeRecord> info;
    std::string total;
    std::string win;
    std::string lose;
    std::string drawn;
};
JSON_RECORD(ChallengeRecordList, info, total, win, lose, drawn)
using ChallengeRecordWrapper = Envelope<ChallengeRecordList>;
