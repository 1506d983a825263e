/*
 * Moves chest data between the disk record, the reward cache and the card clock. LoadLocal brings
 * the saved remaining times up to the present, Store puts such data into the cache and starts the
 * clock afresh, and SaveLocal turns the cached values back into remaining times. Between those
 * calls a cached time means nothing without the clock reading, so code that restarts the clock
 * must shift the values with it, as RestartCardClock does. The slot helpers change the cache
 * alone; SaveLocal has to follow for a change to last.
 */
#include "rewards/ChestBoxes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "data/UserRecords.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "net/BackgroundDownload.h"
#include "rewards/RewardCache.h"
#include "shell/TimeManager.h"

namespace {

constexpr const char* kWhat = "ChestBoxes: chest record";

// What a chest won in a duel holds, by quality 1..4, while the server's chest info is out of reach.
struct WonChestKind {
    int coolDown;
    const char* name;
    const char* coin;
    const char* total;
    const char* level;
};
// Indexed by quality minus one, with coolDown in seconds: 10800 is three hours.
constexpr WonChestKind kWonChests[] = {
    {10800, "Wooden Chest", "200", "6", "1"},
    {28800, "Silver Chest", "600", "12", "2"},
    {43200, "Gold Chest", "1500", "24", "3"},
    {86400, "Legend Chest", "4000", "48", "4"},
};

// Time is taken off started slots only, so a locked chest keeps its full coolDown however long it
// waits.
bool Started(const PvpBoxData& slot) {
    return !slot.start_at.empty();
}

int WholeSeconds(float seconds) {
    return static_cast<int>(std::lround(seconds));
}

}  // namespace

std::optional<std::string> ChestBoxes::RecordPath() {
    return user_records::PathFor("chest_", UserData::GetInstance()->user_id, ".txt");
}

void ChestBoxes::Store(BoxData data) {
    data.major_box_box.progress = engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0);
    RewardCache* cache = RewardCache::Instance();
    cache->freeBoxData = std::make_shared<FreeBoxData>(data.free_box);
    cache->masterBoxData = std::make_shared<FreeBoxData>(data.major_box_box);
    cache->PVPBoxs = std::move(data.box);
    TimeManager::ServerSetCardTime();
}

bool ChestBoxes::Cached() {
    RewardCache* cache = RewardCache::Instance();
    // An empty slot list still counts as cached; only an absent one does not.
    return cache->freeBoxData && cache->masterBoxData && cache->PVPBoxs;
}

bool ChestBoxes::LoadLocal(BoxData& out) {
    const std::optional<std::string> path = RecordPath();
    // A fresh record says "none yet" by its impossible moment: a first start, or a damaged record.
    LocalBoxData none;
    none.saved_at = -1;
    LocalBoxData record;
    if (!user_records::Read(path, record, none, kWhat)) {
        // The shipped chests would offer again what was opened: the server's chest info has to come.
        engine::Debug::LogError("ChestBoxes: no readable chest record; waiting for the server's chest info");
        return false;
    }
    if (record.saved_at < 0) {
        BoxDataCondom shipped;
        if (!BackgroundDownload::ReadAnswer("chest", shipped) || shipped.code != "200") {
            engine::Debug::LogError("ChestBoxes: no chest record and the shipped chest answer is refused");
            return false;
        }
        engine::Debug::Log("ChestBoxes: a first chest record from the shipped chest answer");
        out = std::move(shipped.data);
        return true;
    }
    // The running timers went on while the record lay on the disk.
    const int64_t away = std::max<int64_t>(0, engine::Clock::NowUnixSeconds() - record.saved_at);
    // The cap of 2^30 seconds, about 34 years, keeps the narrowing to int in range.
    const int passed = static_cast<int>(std::min<int64_t>(away, 1 << 30));
    // With 10800 seconds saved and 3600 passed, 7200 remain; after 12000 passed the result stops
    // at 0. The two reset times below have no such floor and may go negative.
    for (PvpBoxData& slot : record.data.box)
        if (Started(slot)) slot.coolDown = std::max(0, slot.coolDown - passed);
    record.data.free_box.reset_time -= passed;
    record.data.major_box_box.reset_time -= passed;
    out = std::move(record.data);
    return true;
}

bool ChestBoxes::SaveLocal() {
    // Without this check a partly filled cache would be dereferenced below, or replace a complete
    // record.
    if (!Cached()) return false;
    RewardCache* cache = RewardCache::Instance();
    const int clock = WholeSeconds(TimeManager::GetCardThroughTime());
    LocalBoxData record;
    record.saved_at = engine::Clock::NowUnixSeconds();
    record.data.free_box = *cache->freeBoxData;
    record.data.major_box_box = *cache->masterBoxData;
    record.data.free_box.reset_time -= clock;
    record.data.major_box_box.reset_time -= clock;
    // Each slot is copied, so subtracting the clock changes the record while the cached values go
    // on counting on the running clock.
    for (PvpBoxData slot : *cache->PVPBoxs) {
        if (Started(slot)) slot.coolDown = std::max(0, slot.coolDown - clock);
        slot.isNew = false;
        record.data.box.push_back(std::move(slot));
    }
    return user_records::Write(RecordPath(), record, kWhat);
}

void ChestBoxes::SettledBy(Grant& grant) {
    if (const std::optional<std::string> path = RecordPath()) grant.SettlesContentOf(*path);
}

void ChestBoxes::RestartCardClock() {
    // A negative clock reading counts as zero, otherwise the subtractions would lengthen the
    // timers.
    const float through = std::max(0.0f, TimeManager::GetCardThroughTime());
    // At a reading of 12.7 a coolDown of 100 becomes 88 and the clock 0.7, so 87.3 seconds remain
    // before and after. Rounding up instead would push the clock below zero.
    const int whole = static_cast<int>(std::floor(through));
    RewardCache* cache = RewardCache::Instance();
    if (cache->PVPBoxs)
        for (PvpBoxData& slot : *cache->PVPBoxs)
            if (Started(slot)) slot.coolDown = std::max(0, slot.coolDown - whole);
    if (cache->freeBoxData) cache->freeBoxData->reset_time -= whole;
    if (cache->masterBoxData) cache->masterBoxData->reset_time -= whole;
    // The clock moves back by the same whole seconds and keeps its fraction, so nothing on it jumps.
    TimeManager::SetCardTimeMoment += static_cast<float>(whole);
}

float ChestBoxes::Remaining(const PvpBoxData& slot) {
    // Goes negative once the timer has run out.
    return static_cast<float>(slot.coolDown) - TimeManager::GetCardThroughTime();
}

// The pointer leads into the cached vector: an append by Put, an erase by Remove or a new list
// from Store can invalidate it, so look it up again afterwards.
PvpBoxData* ChestBoxes::Find(int position) {
    auto& slots = RewardCache::Instance()->PVPBoxs;
    if (!slots) return nullptr;
    for (PvpBoxData& slot : *slots)
        if (slot.position == position) return &slot;
    return nullptr;
}

void ChestBoxes::Put(const PvpBoxData& slot) {
    if (PvpBoxData* found = Find(slot.position)) {
        *found = slot;
        return;
    }
    auto& slots = RewardCache::Instance()->PVPBoxs;
    if (!slots) slots.emplace();
    slots->push_back(slot);
}

void ChestBoxes::Remove(int position) {
    auto& slots = RewardCache::Instance()->PVPBoxs;
    if (!slots) return;
    auto it = std::find_if(slots->begin(), slots->end(),
                           [position](const PvpBoxData& s) { return s.position == position; });
    if (it != slots->end()) slots->erase(it);
}

bool ChestBoxes::IsAnyCardCounting(int position) {
    const auto& slots = RewardCache::Instance()->PVPBoxs;
    if (!slots) return false;
    // A started timer that has run out is no longer counting, drawn or not.
    return std::any_of(slots->begin(), slots->end(), [position](const PvpBoxData& s) {
        return s.position != position && Started(s) && s.coolDown > 0 && Remaining(s) > 0;
    });
}

PvpBoxData ChestBoxes::WonChest(const RewardBox& box) {
    // Quality 3 picks index 2, the 43200-second Gold Chest; the clamp keeps the index inside the
    // table for callers that have not checked the quality.
    const WonChestKind& kind = kWonChests[std::clamp(box.box_quality, 1, 4) - 1];
    PvpBoxData slot;
    slot.position = box.box_position;
    slot.quality = std::clamp(box.box_quality, 1, 4);
    slot.coolDown = kind.coolDown;
    slot.name = kind.name;
    slot.coin = kind.coin;
    slot.total = kind.total;
    slot.level = kind.level;
    return slot;
}

bool ChestBoxes::AddWonChests() {
    bool added = false;
    for (const RewardBox& box : DataCache::Instance()->newBoxes) {
        // Out-of-range qualities are refused here, so WonChest's clamp never turns one into a
        // different chest.
        if (box.box_position < 1 || box.box_position > 4 || box.box_quality < 1 || box.box_quality > 4) {
            engine::Debug::LogWarning("ChestBoxes: a won chest for slot " + std::to_string(box.box_position) +
                                      " of quality " + std::to_string(box.box_quality) + " skipped");
            continue;
        }
        // An occupied slot keeps its chest, and of two won chests for one position the first wins.
        if (Find(box.box_position)) continue;
        Put(WonChest(box));
        added = true;
    }
    return added;
}
