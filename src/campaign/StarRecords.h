#pragma once
// Answers of the campaign star boxes and the level progress. The star state itself (StarInfoData) is kept
// in the data cache.
#include <string>

#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "rewards/OpenBoxReward.h"
#include "rewards/RewardRecords.h"

struct StarRewardData {
    StarInfoData info;  // the star state after the claim
    OpenBoxReward reward;
};
JSON_RECORD(StarRewardData, info, reward)

// The answer of a star box claim.
struct StarRewardCondom : NetBaseData {
    StarRewardData data;
};
JSON_RECORD_DERIVED(StarRewardCondom, NetBaseData, data)

// The answer of a level-progress call.
struct LevelCondom : NetBaseData {
    std::string data;
};
JSON_RECORD_DERIVED(LevelCondom, NetBaseData, data)
