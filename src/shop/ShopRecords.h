#pragma once
// Answer records of the shop lists, the hot offers and the offer after a lost duel.
#include <cstdint>
#include <string>
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Json.h"

// One cash pack's entry of the "purchase" answer; element i is the pack of id i + 1.
struct CashShopData {
    int cash = 0;
    // The pack's next purchase is credited twice.
    bool is_double = false;
};
JSON_RECORD(CashShopData, cash, is_double)

// A chest pack sold for cash: its kind (1, 2, 3), price and contents (whole numbers as texts).
struct ShopCardsData {
    int id = 0;
    int cost_cash = 0;
    int quality = 0;
    std::string gold;
    std::string total;
    std::string rare;
    std::string legend;
};
JSON_RECORD(ShopCardsData, id, cost_cash, quality, gold, total, rare, legend)

// A timed offer pack sold in the store: an equipment item with coins and cash.
struct SpecialData {
    int item_id = 0;  // an equipment category id
    int coin = 0;
    int cash = 0;
    std::string original_price;  // carried; the shown original price is computed from price and discount
    std::string price;           // currency units as decimal text, "4.99"
    std::string discount;        // a whole percent as decimal text; "0": no discount
    int frame = 0;               // 0 general, 4 themed, other values special (and their background)
    int reset_time = 0;          // seconds the offer lasts from the list's arrival
    std::string identifier;      // the store product id
    int limite = 0;              // how often it may be bought
    std::string purchase_id;     // the server's id of the offer
};
JSON_RECORD(SpecialData, item_id, coin, cash, original_price, price, discount, frame, reset_time, identifier,
            limite, purchase_id)

struct SpecialDataList {
    std::vector<SpecialData> list;
};
JSON_RECORD(SpecialDataList, list)

using SpecialCondom = Envelope<SpecialDataList>;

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

// The balances after a server-checked purchase or reward, as the server counts them.
struct CoinShopData {
    int64_t current_coin = 0;
    int64_t current_cash = 0;
};
JSON_RECORD(CoinShopData, current_coin, current_cash)

using CoinShopCondom = Envelope<CoinShopData>;
