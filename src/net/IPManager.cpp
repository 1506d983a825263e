#include "net/IPManager.h"

#include "data/DataCache.h"

std::string IPManager::GetIP() {
    const auto& ip = DataCache::Instance()->IPData;
    return ip ? ip->ip : std::string();
}
