#pragma once
// The duel's slot of the data cache: the arena list and the challenge history last received (null: no
// answer yet). A lost connection drops the arena list; a new login keeps both.
#include <memory>

#include "data/DataCache.h"
#include "duel/DuelRecords.h"

struct DuelCache {
    std::shared_ptr<EntryCondom> entryData;
    std::shared_ptr<ChallengeRecordWrapper> challengeData;

    static DuelCache* Instance() { return &DataCache::Instance()->Slot<DuelCache>(); }

    void ClearPerLogin() {}
    void ClearOnLostConnection() { entryData = nullptr; }
};
