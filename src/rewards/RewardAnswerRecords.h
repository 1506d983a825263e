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

using BoxDataCondom = Envelope<BoxData>;

using StarInfoCondom = Envelope<StarInfoData>;

using BonusCondom = Envelope<BonusData>;

using RandomGiftCondom = Envelope<RandomGiftData>;

using HalloweenBoxWrapper = Envelope<HalloweenBoxList>;

using LuckyWheelCondom = Envelope<LuckyWheelData>;
using LuckyWheelResultDataCondom = Envelope<LuckyWheelResultData>;

using DailyCondom = Envelope<DailyData>;

// A slot's new timer after a rewarded video.
struct CoolDownData {
    int coolDown = 0;
};
JSON_RECORD(CoolDownData, coolDown)

using CoolDownDataCondom = Envelope<CoolDownData>;
