/*
 * Declares the payload of the login answer and the small records nested in it, each mapped to JSON
 * by its JSON_RECORD list. LoginCondom wraps the payload in the common envelope, so code and
 * success sit beside data. Members start from the defaults given here.
 */
#pragma once
// The login answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/NetBaseData.h"
#include "data/RewardData.h"
#include "engine/Json.h"

// The rule of one ladder division; the login answer carries all of them, index = division.
struct LadderRule {
    int ladder_level = 0;
    int income_add = 0;  // reward bonus in percent
    int frame_id = 0;
    int head_id = 0;
    std::vector<int> frame_ids;
    int rise = 0;
    int drop = 0;
};
// The listed member names are also the JSON keys, so renaming a member changes the key that is
// read, and a member left out of the list is not mapped.
JSON_RECORD(LadderRule, ladder_level, income_add, frame_id, head_id, frame_ids, rise, drop)

struct CountryData {
    std::string name;  // country code
    int count = 0;     // free changes left
    int cost = 0;      // cash per change
};
JSON_RECORD(CountryData, name, count, cost)

struct ItemData {
    // A string here, while OwnItem in OwnData.h has an int id, so copying between them needs a
    // conversion.
    std::string id;
    int exp = 0;
};
JSON_RECORD(ItemData, id, exp)

struct LoginData {
    std::string user_id;
    int head_id = 0;
    int frame_id = 0;
    std::string name;
    std::string nick_name;
    std::string connection_id;
    std::string facebook_id;
    // Optional, so check it before use; an absent country differs from one with an empty name.
    std::optional<CountryData> country;
    // Both balances are 64-bit and can pass 2147483647; storing them in an int could cut them off.
    int64_t coin = 0;
    int64_t cash = 0;
    // No value and an empty list are two different states here.
    std::optional<std::vector<std::string>> item_id;
    std::vector<ItemData> own_items;
    bool box = false;
    bool dayRewardReceive = false;
    bool freeSpin = false;
    bool freeCoin = false;
    bool inbox = false;
    bool facebook_reward = false;
    bool special_gift = false;
    bool wheel_ad = false;
    bool map_ad = false;
    bool auto_jump_bonus = false;
    bool immediate_jump_shop = false;
    bool rate = false;
    int share_reward = 0;
    bool share_reward_receive = false;
    bool popup = false;
    bool popup_normal = false;
    bool popup_theme = false;
    bool double_reward = false;
    int special_time = 0;
    bool day_active = false;
    // Held by value, so it exists with cost 0 and empty strings even when nothing filled it; its
    // presence tells nothing.
    RandomBoxData day_active_chest;
    std::string debug;
    int consumption_coin = 0;
    int consumption_cash = 0;
    int freeMatch_reset_time = 0;
    std::string normal_deeplink;
    std::string result_deeplink;
    std::string language;
    bool pay_user = false;
    int unread = 0;
    int spin_reset_time = 0;
    bool new_user = false;
    bool local_push = false;
    int test_percent = 0;
    int ladder_current = 0;
    std::string current_week;
    int ladder_receive_status = 0;
    // The position is the division, so keep the order. The list is empty by default: check an
    // index against its size before use.
    std::vector<LadderRule> ladder_rule;
    // Kept as text, so it must be parsed before any time arithmetic.
    std::string created_at;  // Unix seconds
    // The server notice shown on the way into Home, when show_announcement is set.
    bool show_announcement = false;
    std::string announcement;
};
// A new LoginData member must be added to this list as well, or it keeps its default whatever the
// answer says.
JSON_RECORD(LoginData, user_id, head_id, frame_id, name, nick_name, connection_id, facebook_id, country, coin,
            cash, item_id, own_items, box, dayRewardReceive, freeSpin, freeCoin, inbox, facebook_reward,
            special_gift, wheel_ad, map_ad, auto_jump_bonus, immediate_jump_shop, rate, share_reward,
            share_reward_receive, popup, popup_normal, popup_theme, double_reward, special_time, day_active,
            day_active_chest, debug, consumption_coin, consumption_cash, freeMatch_reset_time,
            normal_deeplink, result_deeplink, language, pay_user, unread, spin_reset_time, new_user,
            local_push, test_percent, ladder_current, current_week, ladder_receive_status, ladder_rule,
            created_at, show_announcement, announcement)

using LoginCondom = Envelope<LoginData>;
