#pragma once
// The shop's chest pack (window PackInfo = 49): what a pack holds (coins, cards, rare and legendary cards and
// the ladder bonus lines) and its price, bought for cash on "purchase/card/purchase". The opener passes the
// pack:
//
//   PackInfoWindow::Open(card.data);
//
// Short of cash the window closes and the shop scrolls to its cash section; nothing is sent. Only an
// accepted answer (code "200", success "true", the reward and current_cash present) changes anything: the
// cash becomes current_cash, the coins and cards are added (the reward's cash is not: the server's balance
// holds it), the window closes and the chest reveal shows pack 1 as Diamond, 2 as Ace, any other as
// Champion. A failed or refused purchase changes nothing and offers Retry (the whole purchase again,
// balance check included) or Cancel.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/ChestOfferWindow.h"
#include "shop/ShopRecords.h"

class PackInfoWindow : public ChestOfferWindow {
public:
    engine::Text* coinNum = nullptr;
    engine::Text* cardsNum = nullptr;
    engine::Text* price = nullptr;
    engine::Text* rareNum = nullptr;
    engine::Text* epicNum = nullptr;
    engine::Text* ladder_rareNum = nullptr;
    engine::Text* ladder_epicNum = nullptr;
    engine::Text* ladder_totalNum = nullptr;
    engine::Image* pack = nullptr;
    int cashNum = 0;
    ShopCardsData slot;

    static void Open(const ShopCardsData& offer);
    // The chest kind the reveal shows for a pack id.
    static int BoxOf(int packId);
    // The pack's name term: "Diamond Chest", "Ace Chest" or "Champion Chest", as its chest.
    static const char* NameOf(int packId);
    // Present beside the other chest windows; nothing calls it.
    static int GetLevelByQuality(int quality);

    void Init();
    void OnClickOpen();
    void OnSuccess(const NetResponse& response);

protected:
    void OnEnter() override;
};
