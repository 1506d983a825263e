#pragma once
// The platform's slot of the data cache: the last ad-limit answer (null: none yet). It stays over a new
// login.
#include <memory>

#include "data/DataCache.h"
#include "platform/PlatformRecords.h"

struct PlatformCache {
    std::shared_ptr<AdLimitData> AdData;

    static PlatformCache* Instance() { return &DataCache::Instance()->Slot<PlatformCache>(); }

    void ClearPerLogin() {}
};
