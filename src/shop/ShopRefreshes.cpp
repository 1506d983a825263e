// The shop's background refreshes: the cash packs, the chest packs (only once: a filled list answers at
// once) and the timed offers from their resource answers. The offers' countdowns run from the moment
// their list arrived; an offer of an unknown equipment category is dropped.
#include <algorithm>

#include "data/GameData.h"
#include "engine/Time.h"
#include "net/BackgroundDownload.h"
#include "shell/TimeManager.h"
#include "shell/MessageDefine.h"
#include "shop/ShopAnswerRecords.h"
#include "shop/ShopCache.h"

using M = MessageDefine;
using Row = BackgroundDownload;

// The list is stored as it came, even when empty; the optional then holds an empty list, which
// differs from no answer yet. Without a `cached` test, a list already held does not stand in for a
// new request.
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
                                       // Both tests are needed: before the first answer the
                                       // optional is empty, and an answer with no packs leaves an
                                       // empty list. Neither counts as filled, so a later request
                                       // can still fetch the packs.
                                       const auto& cards = ShopCache::Instance()->cardData;
                                       return cards && !cards->empty();
                                   },
                           });
REGISTER_REFRESH(HotInfo, Row::ResourceRefresh<SpecialCondom>{
                              .messageId = M::Msg_RequestHotInfo,
                              .resource = "special",
                              .store =
                                  [](SpecialCondom& a) {
                                      auto& list = a.data.list;
                                      const auto& known = GameData::GetInstance()->ItemData;
                                      // Filtering happens in the answer itself, before it is
                                      // copied into the cache, so readers of the cache never see
                                      // an offer whose item_id is missing from ItemData.
                                      std::erase_if(list, [&known](const SpecialData& d) {
                                          return !known.count(d.item_id);
                                      });
                                      // A new list object replaces the old one instead of changing
                                      // it, so code still holding the earlier pointer keeps its
                                      // list unchanged.
                                      ShopCache::Instance()->specialDataList =
                                          std::make_shared<SpecialDataList>(a.data);
                                      // Set together with the list, so that the countdowns start
                                      // from this list's arrival and not from an earlier one's.
                                      TimeManager::ServerSetSpecialMoment = engine::Time::realtimeSinceStartup();
                                  },
                              .accept = [](const SpecialCondom& a) { return a.success == "true"; },
                          });
