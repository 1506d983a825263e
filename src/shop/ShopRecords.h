#pragma once
// Answer records of the shop lists, the hot offers and the offer after a lost duel.
#include <string>
#include <vector>

#include "engine/Json.h"
#include "data/NetBaseData.h"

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

// The offer after a lost duel (the resource answer "fail"): one equipment item for real money.
struct LoseGiftData {
    bool popup = false;
    // An equipment category id; the offer stands only for a known category.
    int item_id = 0;
    std::string original_price;
    std::string price;
    std::string discount;
    int frame = 0;
    std::string identifier;
};
JSON_RECORD(LoseGiftData, popup, item_id, original_price, price, discount, frame, identifier)

using LoseGiftCondom = Envelope<LoseGiftData>;
