/*
 * Reads the address from the shared cache; a null record gives empty.
 */
#include "net/IPManager.h"

#include "data/DataCache.h"
#include "net/NetCache.h"

std::string IPManager::GetIP() {
    const auto& ip = NetCache::Instance()->IPData;
    return ip ? ip->ip : std::string();
}
