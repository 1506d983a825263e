#pragma once
// Envelopes of the cash pack and chest pack lists.
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "shop/ShopRecords.h"

struct CashShopCondom : NetBaseData {
    std::vector<CashShopData> data;
};
JSON_RECORD_DERIVED(CashShopCondom, NetBaseData, data)

struct ShopCardsCondom : NetBaseData {
    std::vector<ShopCardsData> data;
};
JSON_RECORD_DERIVED(ShopCardsCondom, NetBaseData, data)
