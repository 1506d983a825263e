#pragma once
// The content of one opened chest, as the chest window reveals it, and the chest kinds.
#include <vector>

#include "engine/Json.h"

enum class BoxLevel {
    White = 1,
    Master = 2,
    Green = 3,
    Blue = 4,
    Red = 5,
    Yellow = 6,
    Diamond = 7,
    Ace = 8,
    Champion = 9,
    General = 10,
    Theam = 11,
};

// id: an equipment category id, or 800 coins and 900 cash inside the chest window; count: cards (experience
// points of the item) or the amount.
struct OpenBoxOneCard {
    int id = 0;
    int count = 0;
    bool first_get = false;  // the item is newly unlocked
};
JSON_RECORD(OpenBoxOneCard, id, count, first_get)

struct OpenBoxReward {
    int coin = 0;
    int cash = 0;
    std::vector<OpenBoxOneCard> cards;
};
JSON_RECORD(OpenBoxReward, coin, cash, cards)
