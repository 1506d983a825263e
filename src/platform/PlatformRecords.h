#pragma once
// Answers of the ad configuration and the ad-limit refresh.
#include <string>
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Json.h"

struct AdLimitData {
    int ad_limit = 0;
    int ad_last = 0;
};
JSON_RECORD(AdLimitData, ad_limit, ad_last)

using AdLimitWrapper = Envelope<AdLimitData>;

// One interstitial rule.
struct InterstitialCondition {
    int id = 0;
    std::string country;                  // the country code it applies to
    std::string situation;                // "join_arena", "single_game" or "page_switch"
    std::string limitation;               // arena ids or page switch ids, separated by ","
    int rate = 0;                         // every rate-th count; -1 every count, 0 none
    int first_condition = 0;              // the count needed before the first
    int stop_condition_video = 0;         // none once this many rewarded videos were shown today
    int stop_condition_interstitial = 0;  // daily cap
    bool open = false;
};
JSON_RECORD(InterstitialCondition, id, country, situation, limitation, rate, first_condition,
            stop_condition_video, stop_condition_interstitial, open)

struct ConditionList {
    std::vector<InterstitialCondition> conditions;
};
JSON_RECORD(ConditionList, conditions)

// The ad configuration (resource answer "Adconfig").
using ConditionWrapper = Envelope<ConditionList>;
