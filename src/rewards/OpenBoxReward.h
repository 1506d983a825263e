#pragma once
// The content of one opened chest as the chest reveal shows it, the answer of every chest opening or
// purchase, and the chest kinds.
#include <cstdint>
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Json.h"

// The chest kind: the picture, the light and the landing sound of the reveal.
enum class BoxLevel {
    White = 1,  // free chest
    Master = 2,
    Green = 3,  // quality 1 and any quality outside 2..4
    Blue = 4,
    Red = 5,
    Yellow = 6,
    Diamond = 7,  // shop pack 1
    Ace = 8,
    Champion = 9,
    General = 10,
    Theam = 11,
};
inline constexpr int kBoxLevelCount = 11;

// The kind a chest of quality q is shown as: q + 2 for q from 2 to 4, else Green.
inline int GetLevelByQuality(int quality) {
    return quality >= 2 && quality <= 4 ? quality + 2 : static_cast<int>(BoxLevel::Green);
}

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

struct OpenBoxData {
    OpenBoxReward reward;
    int reset_time = 0;    // free and master chests: seconds until the next one
    int current_cash = 0;  // the cash balance after a paid opening
};
JSON_RECORD(OpenBoxData, reward, reset_time, current_cash)

using OpenBoxCondom = Envelope<OpenBoxData>;

// Five chests bought at once: each chest's items in opening order, and the balances after the purchase.
struct BatchBoxOneCard {
    int id = 0;     // equipment category id
    int count = 0;  // cards
    int coin = 0;   // coins that come with this item
    bool first_get = false;
};
JSON_RECORD(BatchBoxOneCard, id, count, coin, first_get)

struct BatchBoxReward {
    std::vector<BatchBoxOneCard> reward;
};
JSON_RECORD(BatchBoxReward, reward)

struct BatchBoxList {
    std::vector<BatchBoxReward> list;
    int64_t current_cash = 0;
    int64_t current_coin = 0;
};
JSON_RECORD(BatchBoxList, list, current_cash, current_coin)

using BatchBoxWrapper = Envelope<BatchBoxList>;
