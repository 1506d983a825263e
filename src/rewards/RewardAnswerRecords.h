#pragma once
// Envelopes of the chest, campaign star, free-coin bonus, random gift, festival chest and daily reward
// answers, as the background refreshes read them.
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "rewards/RewardRecords.h"

struct BoxData {
    FreeBoxData free_box;
    FreeBoxData major_box_box;  // the master chest
    std::vector<PvpBoxData> box;
};
JSON_RECORD(BoxData, free_box, major_box_box, box)

struct BoxDataCondom : NetBaseData {
    BoxData data;
};
JSON_RECORD_DERIVED(BoxDataCondom, NetBaseData, data)

struct StarInfoCondom : NetBaseData {
    StarInfoData data;
};
JSON_RECORD_DERIVED(StarInfoCondom, NetBaseData, data)

struct BonusCondom : NetBaseData {
    BonusData data;
};
JSON_RECORD_DERIVED(BonusCondom, NetBaseData, data)

struct RandomGiftCondom : NetBaseData {
    RandomGiftData data;
};
JSON_RECORD_DERIVED(RandomGiftCondom, NetBaseData, data)

struct HalloweenBoxWrapper : NetBaseData {
    HalloweenBoxList data;
};
JSON_RECORD_DERIVED(HalloweenBoxWrapper, NetBaseData, data)

struct DailyCondom : NetBaseData {
    DailyData data;
};
JSON_RECORD_DERIVED(DailyCondom, NetBaseData, data)
