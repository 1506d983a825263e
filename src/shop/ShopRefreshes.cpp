// The shop's background refreshes: the cash packs and the chest packs from their resource answers (the
// chest packs only once: a filled list answers at once).
#include "net/BackgroundDownload.h"
#include "shell/MessageDefine.h"
#include "shop/ShopAnswerRecords.h"
#include "shop/ShopCache.h"

using M = MessageDefine;
using Row = BackgroundDownload;

REGISTER_REFRESH(CashInfo, Row::ResourceRefresh<CashShopCondom>{
                               .messageId = M::Msg_RequestCashInfo,
                               .resource = "purchase",
                               .store = [](CashShopCondom& a) { ShopCache::Instance()->cashData = a.data; },
                               .accept = [](const CashShopCondom& a) { return a.success == "true"; },
                           });
REGISTER_REFRESH(CardInfo, Row::ResourceRefresh<ShopCardsCondom>{
                               .messageId = M::Msg_RequestCardInfo,
                               .resource = "card",
                               .store = [](ShopCardsCondom& a) { ShopCache::Instance()->cardData = a.data; },
                               .accept = [](const ShopCardsCondom& a) { return a.success == "true"; },
                               .cached =
                                   [] {
                                       const auto& cards = ShopCache::Instance()->cardData;
                                       return cards && !cards->empty();
                                   },
                           });
