#pragma once
// Grants shared by the inbox, gift codes and chests, the chests waiting to fly to their home slots, the
// chest the login answer offers and the inbox's mails.
#include <string>
#include <vector>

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

struct RandomBoxData {
    int cost = 0;
    std::string coin;
    std::string total;
    std::string item_id;
};
JSON_RECORD(RandomBoxData, cost, coin, total, item_id)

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
