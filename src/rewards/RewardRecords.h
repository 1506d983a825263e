#pragma once
// Answer records of chests, wheels, bonuses, the daily reward, the random gift and the notice (the chest
// offer and the inbox mails are in data/RewardData.h).
#include <cstdint>
#include <string>
#include <vector>

#include "data/RewardData.h"
#include "engine/Json.h"

// The free chest or the master chest of the chest panel.
struct FreeBoxData {
    int count = 0;  // chests ready to open
    // The card-clock second at which the next chest is ready (read while `count` is 0).
    int reset_time = 0;
    int progress = 0;  // master chest: duel wins towards it (the local win count)
};
JSON_RECORD(FreeBoxData, count, reset_time, progress)

// One occupied chest slot.
struct PvpBoxData {
    int position = 0;  // 1..4
    // Seconds of the unlock timer: the whole timer while locked; once started, the card-clock second at
    // which the chest is ready.
    int coolDown = 0;
    int quality = 0;        // 1..4
    std::string start_at;   // empty while locked
    std::string name;       // localisation term
    std::string coin;       // coins the chest holds
    std::string total;      // equipment cards it holds
    std::string level;      // builds the title term
    bool isNew = false;     // won in the last duel and not yet flown into its slot (set on the device)
};
JSON_RECORD(PvpBoxData, position, coolDown, quality, start_at, name, coin, total, level, isNew)

struct RandomGiftData {
    bool day_active = false;
    bool has_poped = false;
    RandomBoxData day_active_chest;
};
JSON_RECORD(RandomGiftData, day_active, has_poped, day_active_chest)

struct BonusData {
    bool receive = false;
    int reset_time = 0;  // seconds until the free coins are ready
};
JSON_RECORD(BonusData, receive, reset_time)

struct DailyData {
    int receive_days = 0;
};
JSON_RECORD(DailyData, receive_days)

// The record of both wheels. In a sector an equipment item_id is a level row id and count its cards; in a
// showcase entry it is a category id.
struct LuckyWheelData {
    int video_time = 100;  // seconds of the normal wheel's video cool-down from the moment it was taken in
    int cost = 0;          // 0 while the free spin is available
    int super_cost = 0;    // cash price of a super spin
    bool discount = false;
    int resource_id = 0;
    int super_resource_id = 0;
    std::vector<RewardData> lists;
    std::vector<RewardData> super_lists;
    std::vector<RewardData> special_list;
    std::vector<RewardData> super_special_list;
};
JSON_RECORD(LuckyWheelData, video_time, cost, super_cost, discount, resource_id, super_resource_id, lists,
            super_lists, special_list, super_special_list)

// One spin. The wheels draw the sector and set the balances on the device; only the fields are read.
struct LuckyWheelResultData {
    int cost_cash = 0;
    int64_t current_coin = 0;
    int64_t current_cash = 0;
    int index = 0;
    RewardData reward;
    bool day_active = false;
    RandomBoxData day_active_chest;
};
JSON_RECORD(LuckyWheelResultData, cost_cash, current_coin, current_cash, index, reward, day_active,
            day_active_chest)

// One campaign star box: box number n sits at index n - 1 of StarInfoData::levels.
struct StarLevelData {
    int id = 0;
    bool claimed = false;
};
JSON_RECORD(StarLevelData, id, claimed)

struct StarInfoData {
    int star = 0;  // stars the player has earned
    std::vector<StarLevelData> levels;
};
JSON_RECORD(StarInfoData, star, levels)

// One festival (frame 1) or general chest offer.
struct HalloweenBoxData {
    int gold = 0;         // coins of a one-chest purchase
    int cost_cash = 0;    // one chest
    int cost_cash_5 = 0;  // five chests
    int total = 0;
    int legend = 0;
    int red = 0;
    int diff = 0;  // seconds the offer still runs from the moment the list arrived
    int frame = 0;
    int id = 0;
    int discount = 0;  // percent; 0 shows no mark
};
JSON_RECORD(HalloweenBoxData, gold, cost_cash, cost_cash_5, total, legend, red, diff, frame, id, discount)

struct HalloweenBoxList {
    std::vector<HalloweenBoxData> list;
};
JSON_RECORD(HalloweenBoxList, list)

struct AnnouncementData {};
JSON_RECORD(AnnouncementData)
