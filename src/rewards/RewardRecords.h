#pragma once
// Answer records of chests, wheels, bonuses, the daily reward, the random gift, the notice and the inbox.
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

struct RandomBoxData {
    int cost = 0;
    std::string coin;
    std::string total;
    std::string item_id;
};
JSON_RECORD(RandomBoxData, cost, coin, total, item_id)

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

struct EmailCellData {
    std::string id;
    bool have_read = false;
    bool have_attachment = false;
    std::vector<RewardData> rewards;
};
JSON_RECORD(EmailCellData, id, have_read, have_attachment, rewards)

struct EmailListData {
    std::vector<EmailCellData> list;
};
JSON_RECORD(EmailListData, list)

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
