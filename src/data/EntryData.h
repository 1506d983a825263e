#pragma once
// One arena row: filled from the configuration's match_config table or read from the arena list answer.
#include <string>
#include <vector>

#include "engine/Json.h"

struct EntryData {
    int id = 0;
    std::string name;  // localisation term of the arena
    int fee = 0;       // entry coins
    int price = 0;     // prize coins
    int count = 0;
    std::vector<int> cards;
};
JSON_RECORD(EntryData, id, name, fee, price, count, cards)
