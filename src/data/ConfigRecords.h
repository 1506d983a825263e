#pragma once
// Rows of the configuration database VT_config.sqlite and the arena records built from them.
#include <array>
#include <string>
#include <vector>

#include "data/EntryData.h"

struct BowLevel {
    int id = 0;  // category id * 100 + level, e.g. 10101
    int cate_id = 0;
    double controllability = 0;
    double pull_speed = 0;
    double controllability_show = 0;
    double pull_speed_show = 0;
    int exp_to_next = 0;
    int coin_to_next = 0;
};

struct ArrowLevel {
    int id = 0;
    int cate_id = 0;
    double defend = 0;
    double bonus = 0;
    double defend_show = 0;
    double bonus_show = 0;
    int exp_to_next = 0;
    int coin_to_next = 0;
};

struct SightLevel {
    int id = 0;
    int cate_id = 0;
    int zoom = 0;
    double aim_speed = 0;
    double zoom_show = 0;
    double aim_speed_show = 0;
    int exp_to_next = 0;
    int coin_to_next = 0;
};

enum class EquipQuality { Normal = 1, Rare = 2, Epic = 3, Legend = 4 };

// One equipment item: 101.. bows, 201.. arrows, 301.. sights.
struct Category {
    int id = 0;
    std::string name;  // localisation term
    EquipQuality quality = EquipQuality::Normal;
    int max_level = 0;
    int price = 0;
};

// A coin pack bought with cash.
struct CoinConfig {
    int id = 0;
    int price = 0;
    int realNum = 0;
    std::string desc;
};

// A cash pack bought in the store.
struct CashConfig {
    int id = 0;
    double price = 0;
    int realNum = 0;
    std::string androidId;
    std::string iosId;
    std::string hot;
    std::string product_name;
    std::string product_desc;
};

// One star-reward step of the level map.
struct StarData {
    int id = 0;
    int star = 0;
    int quality = 0;
};

struct LuckyConfig {
    int id = 0;
    int reward_id = 0;
    int reward_num = 0;
    int rewardWeight = 0;
};

struct HeroConfig {
    int id = 0;
    std::string name;
    int price = 0;
};

// A store product of the channel's purchase table.
struct PurchaseConfig {
    std::string user_id;
    std::string id;
    std::string tolva_id;
    std::string price;
    std::string local_price;  // the store's localised price once known
    std::string name;
    std::string desc;
    std::string OwnCash;
    std::string order;
    std::string india_price;
    std::string token;

    // local_price, or price while local_price is empty or "null" in any letter case.
    std::string GetLocalPrice() const;
    std::string GetPrice() const { return price; }
};

// One match_config row.
struct OfflineEntryData {
    EntryData entry;
    std::array<std::string, 4> wind;  // target-speed range of round i+1: "min,max"
    std::array<float, 4> distance{};  // shooting distance of round i+1
    std::string target;               // "id,speed;id,speed;..."
};

struct TargetData {
    std::string name;  // target template name
    float speed = 0;
};
JSON_RECORD(TargetData, name, speed)

struct OneRoundState {
    float distance = 0;
    float speed = 0;
};
JSON_RECORD(OneRoundState, distance, speed)
