#pragma once
// Envelopes of the cash pack and chest pack lists.
#include <vector>

#include "engine/Json.h"
#include "net/NetBaseData.h"
#include "shop/ShopRecords.h"

struct CashShopCondom : NetBaseData {
    std::vector<CashShopData> data;
};
JSON_RECORD_DERIVED(CashShopCondom, NetBaseData, data)

struct ShopCardsCondom : NetBaseData {
    std::vector<ShopCardsData> data;
};
JSON_RECORD_DERIVED(ShopCardsCondom, NetBaseData, data)
