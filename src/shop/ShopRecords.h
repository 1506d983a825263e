#pragma once
// Answer records of the shop lists and the hot offers.
#include <vector>

#include "engine/Json.h"

struct CashShopData {};
JSON_RECORD(CashShopData)

struct ShopCardsData {};
JSON_RECORD(ShopCardsData)

struct SpecialData {
    int item_id = 0;
};
JSON_RECORD(SpecialData, item_id)

struct SpecialDataList {
    std::vector<SpecialData> list;
};
JSON_RECORD(SpecialDataList, list)
