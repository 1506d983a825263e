#pragma once
// The rank pages' slot of the data cache: the last ladder, board and career answers since start-up (null:
// no answer yet).
#include <memory>

#include "data/DataCache.h"
#include "home/RankRecords.h"

struct RankCache {
    std::shared_ptr<RankLevelData> rankLevelData;
    std::shared_ptr<RankLevelData> rankCheckOutData;
    std::shared_ptr<RankData> globalData;
    std::shared_ptr<RankData> nationalData;
    std::shared_ptr<CareerData> careerData;

    static RankCache* Instance() { return &DataCache::Instance()->Slot<RankCache>(); }

    // A new login asks again for this week's ladder group and last week's result.
    void ClearPerLogin() {
        rankCheckOutData = nullptr;
        rankLevelData = nullptr;
    }
};
