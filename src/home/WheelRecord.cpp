/*
 * Takes lucky wheel answers from local resources into the one record kept in RewardCache, drawing
 * the prizes of its equipment sectors on the way. TakeIn runs the whole path: read, fill, store,
 * then set the cool-down length and the moment it started counting, which CooldownLeft works from
 * later. Readers reach the stored record through Current and pick prizes out of it with SectorOf.
 */
#include "home/WheelRecord.h"

#include <cmath>
#include <functional>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/SDKManager.h"
#include "rewards/RewardAnswerRecords.h"
#include "rewards/RewardCache.h"
#include "shell/TimeManager.h"

namespace WheelRecord {

namespace {

// The three families leave gaps: 101, 200, 201, 300 and 301 belong to none of them, so items of
// those categories are never drawn.
bool IsBow(int category) { return category <= 199 && category != 101; }
bool IsArrow(int category) { return category >= 202 && category <= 299; }
bool IsSight(int category) { return category >= 302; }

void Fill(std::vector<RewardData>& list, size_t index, const std::function<bool(int)>& family, int fallback) {
    if (index >= list.size()) return;
    std::vector<int> owned;
    for (const auto& [category, item] : GameData::GetInstance()->OwnItemDic)
        if (family(category)) owned.push_back(item.id);
    // The upper bound of Range is exclusive: with 3 owned items it gives index 0 to 2. An empty
    // list has to be caught first, since there would be no index to draw.
    list[index].item_id = owned.empty() ? fallback : owned[engine::Random::Range(0, static_cast<int>(owned.size()))];
    list[index].count = engine::Random::Range(2, 5);
}

}  // namespace

void FillEquipmentSectors(LuckyWheelData& record, Sectors which) {
    const int w = static_cast<int>(which);
    if (w & static_cast<int>(Sectors::Normal)) {
        Fill(record.lists, 2, IsBow, 10201);
        Fill(record.lists, 5, IsSight, 30201);
    }
    if (w & static_cast<int>(Sectors::Super)) {
        Fill(record.super_lists, 4, IsArrow, 21101);
        Fill(record.super_lists, 5, IsBow, 10201);
        Fill(record.super_lists, 7, IsSight, 30201);
    }
}

std::shared_ptr<LuckyWheelData> TakeIn(const char* name, Sectors which) {
    LuckyWheelCondom answer;
    if (!BackgroundDownload::ReadAnswer(name, answer)) return nullptr;
    auto record = std::make_shared<LuckyWheelData>(std::move(answer.data));
    FillEquipmentSectors(*record, which);
    RewardCache::Instance()->wheelData = record;
    DataCache::Instance()->spinResetTime = record->video_time;
    TimeManager::GetWheelVideoMoment = engine::Time::realtimeSinceStartup();
    return record;
}

LuckyWheelData* Current() {
    // The cache keeps ownership, and the next TakeIn replaces the record, so the pointer should
    // not be held across one.
    return RewardCache::Instance()->wheelData.get();
}

int CooldownLeft() {
    const LuckyWheelData* record = Current();
    if (!record) return 0;
    // With a video_time of 300 and 12.9 seconds gone the answer is 288. It turns negative once the
    // time has passed, so test for zero or less.
    return record->video_time - static_cast<int>(std::floor(TimeManager::GetLuckyWheelThroughTime()));
}

bool VideoAvailable() {
    return SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation);
}

void TakeCode() {
    VertificationCondom code;
    if (BackgroundDownload::ReadAnswer(kCode, code)) HttpNetWork::vertificationCode = code.data.code;
}

RewardData SectorOf(const std::vector<RewardData>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : RewardData();
}

}  // namespace WheelRecord
