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

// One mail of the inbox. link_type 0 jumps inside the game by the keyword in link_url, 1 opens the web
// address in link_url.
struct EmailCellData {
    std::string id;
    std::string title;
    bool have_read = false;
    bool have_attachment = false;
    bool have_link = false;
    int link_type = 0;
    std::string link_show;
    std::string link_url;
    std::string send_date;
    int expiry_date = 0;
    std::string sender;
    std::string content;
    std::vector<RewardData> rewards;
};
JSON_RECORD(EmailCellData, id, title, have_read, have_attachment, have_link, link_type, link_show, link_url,
            send_date, expiry_date, sender, content, rewards)

struct EmailListData {
    std::vector<EmailCellData> list;
};
JSON_RECORD(EmailListData, list)
