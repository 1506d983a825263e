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
using StarRewardCondom = Envelope<StarRewardData>;

// The answer of a level-progress call.
using LevelCondom = Envelope<std::string>;
