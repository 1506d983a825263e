#pragma once
// The server side's slot of the data cache: the player's address as the address lookup last reported it
// (null: no lookup succeeded yet). It stays over a new login.
#include <memory>

#include "data/DataCache.h"
#include "net/IPManager.h"

struct NetCache {
    std::shared_ptr<IpData> IPData;

    static NetCache* Instance() { return &DataCache::Instance()->Slot<NetCache>(); }

    void ClearPerLogin() {}
};
