/*
 * Buys one or five chests for cash and applies the answer. BuyOne and BuyFive check the price
 * against the balance, begin the waiting hold and send the request; OnSuccess and OnBatchSuccess
 * end the hold and read the answer. A rejected answer goes to Refused, whose Retry enters the same
 * Buy method again, so the balance is checked anew. An accepted one runs the owner's leave step
 * first, then grants and reports, and opens the reveal last.
 */
#include "rewards/FestivalPurchase.h"

#include <map>
#include <string>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestOfferWindow.h"
#include "rewards/ChestPopups.h"
#include "rewards/OpenBatchBoxWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/TipsDoubleButtonWindow.h"

using engine::LocalizationManager;

namespace {

constexpr float kLimit = 20.0f;

// Ids from 1000 on carry their category in the first three digits, so 10105 gives 101, while 101
// stays 101. ItemData and OwnItemDic are looked up by this category.
int CategoryOf(int id) {
    return id >= 1000 ? std::stoi(std::to_string(id).substr(0, 3)) : id;
}

}  // namespace

// False means the purchase must stop: the owner's leave step has run and the shop has been asked
// for its cash section. A balance equal to the price is enough.
bool FestivalPurchase::Afford(int price) {
    if (UserData::GetInstance()->GetCash() >= price) return true;
    if (leave_) leave_();
    HomePage::GoToShop(ShopPageEnum::Cash);
    return false;
}

void FestivalPurchase::Refused(const NetResponse& response, std::function<void()> retry) {
    TipsDoubleButtonWindow::Ask(ChestOfferWindow::Why(response), LocalizationManager::GetTranslation("Cancel"),
                                LocalizationManager::GetTranslation("Retry"), {}, std::move(retry));
}

void FestivalPurchase::BuyOne(const HalloweenBoxData& offer) {
    if (!Afford(offer.cost_cash)) return;
    waiting_.Begin(kLimit);
    HttpNetWork::GetInstance()->BuyHalloweenBox(std::to_string(offer.id),
                                                NetCallback(owner_, [this, offer](NetResponse r) { OnSuccess(offer, r); }));
}

void FestivalPurchase::BuyFive(const HalloweenBoxData& offer) {
    if (!Afford(offer.cost_cash_5)) return;
    waiting_.Begin(kLimit);
    HttpNetWork::GetInstance()->BuyFiveBox(std::to_string(offer.id),
                                           NetCallback(owner_, [this, offer](NetResponse r) { OnBatchSuccess(offer, r); }));
}

void FestivalPurchase::OnSuccess(const HalloweenBoxData& offer, const NetResponse& response) {
    waiting_.End();
    OpenBoxData bought;
    // The Retry prompt may outlive the owner, so its closure carries a handle and tests it before
    // touching this object; the offer is captured by value for the same reason.
    engine::Handle<engine::Component> owner(owner_);
    if (!ChestGrant::Read(response, bought, "FestivalPurchase: one chest", ChestGrant::Cash::FromAnswer)) {
        Refused(response, [this, owner, offer] {
            if (owner) BuyOne(offer);
        });
        return;
    }
    if (leave_) leave_();
    // The coins of a one-chest purchase are the offer's, as its window showed them.
    bought.reward.coin = offer.gold;
    Statistics::GA_SourceEvent("cash", static_cast<float>(offer.cost_cash), "cashItem", "buyBox");
    // Cash won from the chest is reported apart from the cash spent, and only when there was some.
    if (bought.reward.cash > 0)
        Statistics::GA_SourceEvent("cash", static_cast<float>(bought.reward.cash), "cashItem", "openBox");
    const OpenBoxReward shown = ChestGrant::Grant(bought, ChestGrant::Cash::FromAnswer, "FestivalPurchase: one chest");
    Statistics::GA_DesignEvent(offer.frame == 1 ? "easter_1box" : "general_1box");
    ChestPopups::Reveal(static_cast<int>(KindOf(offer.frame)), shown);
}

void FestivalPurchase::OnBatchSuccess(const HalloweenBoxData& offer, const NetResponse& response) {
    waiting_.End();
    BatchBoxWrapper answer;
    engine::Handle<engine::Component> owner(owner_);
    if (!AcceptedAnswer::Read(response, answer, "FestivalPurchase: five chests",
                              {{"success", AnswerField::Text},
                               {"data.list", AnswerField::Array},
                               {"data.current_cash", AnswerField::Integer},
                               {"data.current_coin", AnswerField::Integer}})) {
        Refused(response, [this, owner, offer] {
            if (owner) BuyFive(offer);
        });
        return;
    }
    if (leave_) leave_();
    UserData* user = UserData::GetInstance();
    // Read before the grant overwrites the balance, because the reveal is given the coins as they
    // were.
    const int64_t coinsBefore = user->GetCoin();
    GameData* game = GameData::GetInstance();
    BatchBoxList& chests = answer.data;
    // Experience before the purchase, keyed by the card's full id. It has to be filled before the
    // grant below, since AddItem changes what the player owns.
    std::map<int, int> origin;
    // Only cards the item table knows are granted and shown; each item's first card is "new" exactly when
    // the player did not own it before this purchase.
    for (BatchBoxReward& chest : chests.list) {
        std::vector<BatchBoxOneCard> known;
        for (BatchBoxOneCard card : chest.reward) {
            const int category = CategoryOf(card.id);
            if (!game->ItemData.count(category) || card.count <= 0) {
                engine::Debug::LogWarning("FestivalPurchase: five chests: card of item " + std::to_string(card.id) +
                                          " skipped");
                continue;
            }
            // With category 101 not yet owned, two cards of id 10105 in different chests give
            // origin[10105] = 0; the first is marked first_get, the second is not.
            if (!origin.count(card.id)) {
                auto owned = game->OwnItemDic.find(category);
                origin[card.id] = owned != game->OwnItemDic.end() ? owned->second.exp : 0;
                card.first_get = owned == game->OwnItemDic.end();
            } else {
                card.first_get = false;
            }
            known.push_back(card);
        }
        // The filtered list replaces the answer's, so the grant and the reveal work from the same
        // cards.
        chest.reward = std::move(known);
    }
    {
        // The scope joins balances, cards and table refresh into one grant that is over before the
        // reveal opens. Both balances are set to the answer's totals, not added to.
        Grant grant("five festival chests");
        user->SetCash(chests.current_cash, true);
        user->SetCoin(chests.current_coin, true);
        for (const BatchBoxReward& chest : chests.list)
            for (const BatchBoxOneCard& card : chest.reward) game->AddItem(card.id, card.count, true);
        game->RefreshAndUpdateItemTable();
        grant.Commit();
    }
    Statistics::GA_SourceEvent("cash", static_cast<float>(offer.cost_cash_5), "cashItem", "buyBox");
    Statistics::GA_DesignEvent(offer.frame == 1 ? "easter_5box" : "general_5box");
    OpenBatchBoxWindow::Reveal(KindOf(offer.frame), chests, coinsBefore, std::move(origin));
}
