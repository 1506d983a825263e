#pragma once
// Grants shared by the inbox, gift codes and chests, and the chests waiting to fly to their home slots.
#include "engine/Json.h"

// item_id 800 is coins, 900 cash, any other id an equipment item (category or level row; count = experience).
struct RewardData {
    int item_id = 0;
    int count = 0;

    RewardData() = default;
    RewardData(int itemId, int amount) : item_id(itemId), count(amount) {}
    bool operator==(const RewardData&) const = default;
};
JSON_RECORD(RewardData, item_id, count)

struct RewardBox {
    int box_position = 0;
    int box_quality = 0;
};
JSON_RECORD(RewardBox, box_position, box_quality)
