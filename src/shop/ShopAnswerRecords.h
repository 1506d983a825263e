#pragma once
// Envelopes of the cash pack and chest pack lists.
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "shop/ShopRecords.h"

using CashShopCondom = Envelope<std::vector<CashShopData>>;

using ShopCardsCondom = Envelope<std::vector<ShopCardsData>>;
