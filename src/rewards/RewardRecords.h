#pragma once
// Answer records of chests, wheels, bonuses, the daily reward, the random gift and the notice (the chest
// offer and the inbox mails are in data/RewardData.h).
#include <string>
#include <vector>

#include "data/RewardData.h"
#include "engine/Json.h"

struct FreeBoxData {
    int count = 0;       // free chests ready
    int reset_time = 0;  // seconds until the next free chest
    int progress = 0;
};
JSON_RECORD(FreeBoxData, count, reset_time, progress)

struct PvpBoxData {
    int coolDown = 0;  // seconds until the slot unlocks
};
JSON_RECORD(PvpBoxData, coolDown)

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
