#pragma once
// The shop's slot of the data cache: the last cash pack, chest pack and hot offer answers since start-up
// (empty: no answer yet). They stay over a new login.
#include <memory>
#include <optional>
#include <vector>

#include "data/DataCache.h"
#include "shop/ShopRecords.h"

struct ShopCache {
    std::shared_ptr<SpecialDataList> specialDataList;
    std::optional<std::vector<CashShopData>> cashData;
    std::optional<std::vector<ShopCardsData>> cardData;

    static ShopCache* Instance() { return &DataCache::Instance()->Slot<ShopCache>(); }

    void ClearPerLogin() {}
};
