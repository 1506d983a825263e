#pragma once
// The one-item offer after a lost duel (window LoseGift = 42). The duel result screen opens it when the
// player won fewer sets than the opponent and the duel kept an offer with `popup` set:
//
//   ui->Show(UIWindowName::LoseGift, true, [gift](BaseWindow* w) {
//       if (auto* offer = dynamic_cast<LoseGiftWindow*>(w)) offer->sData = gift;   // a LoseGiftData
//   });
//
// The callback runs before the window enters; the offer is drawn then (item, price, the price before the
// discount, the attribute bars of the player's own level of the item, else level 1). Buy goes through the
// store purchase (the lost-duel member of PurchaseFlow): on a grant the item is added, the window closes
// itself (kept in the cache) and the item pop-up shows. Close, and the back key once entered, close and
// destroy it. It listens to the store's answers only while shown; it does not listen to
// "Msg_RewardAnimOver" (one pop-up only).
#include <memory>

#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"
#include "shop/ShopRecords.h"
#include "shop/SpecialOffer.h"

class LoseGiftWindow : public BaseWindow {
public:
    LoseGiftData sData;
    SpecialOfferParts parts;
    engine::RectTransform* Bg = nullptr;

    void Awake() override;
    void Update() override;
    void OnClickBuy();
    void OnClickCLose();
    SpecialOffer* Offer() { return offer_.get(); }

protected:
    void RegisterWindowEvent() override;
    void RemoveWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;

private:
    void CloseKept();
    std::unique_ptr<SpecialOffer> offer_;
};
