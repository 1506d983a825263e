#pragma once
// Answer records of chests, wheels, bonuses, the daily reward, the random gift and the notice (the chest
// offer and the inbox mails are in data/RewardData.h).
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

struct LuckyWheelData {};
JSON_RECORD(LuckyWheelData)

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

struct HalloweenBoxList {};
JSON_RECORD(HalloweenBoxList)

struct AnnouncementData {};
JSON_RECORD(AnnouncementData)
