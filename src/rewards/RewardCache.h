#pragma once
// The reward features' slot of the data cache: the last chest, star box, free-coin, daily reward, wheel,
// random gift, festival chest and notice answers since start-up (null: no answer yet).
#include <memory>
#include <optional>
#include <vector>

#include "data/DataCache.h"
#include "rewards/RewardRecords.h"

struct RewardCache {
    std::shared_ptr<DailyData> dailyData;
    std::shared_ptr<LuckyWheelData> wheelData;
    std::shared_ptr<FreeBoxData> freeBoxData;
    std::shared_ptr<FreeBoxData> masterBoxData;
    std::optional<std::vector<PvpBoxData>> PVPBoxs;
    std::shared_ptr<StarInfoData> starData;
    std::shared_ptr<HalloweenBoxList> halloweenBoxList;
    std::shared_ptr<AnnouncementData> announcementData;
    std::shared_ptr<BonusData> bonusData;
    bool bonus = false;
    std::shared_ptr<RandomGiftData> randomData;
    bool day_active = false;

    static RewardCache* Instance() { return &DataCache::Instance()->Slot<RewardCache>(); }

    // A new login asks again for the chests, the daily reward, the random gift, the notice and the festival
    // chests.
    void ClearPerLogin() {
        freeBoxData = nullptr;
        masterBoxData = nullptr;
        PVPBoxs.reset();
        dailyData = nullptr;
        randomData = nullptr;
        announcementData = nullptr;
        halloweenBoxList = nullptr;
        day_active = false;
    }
};
