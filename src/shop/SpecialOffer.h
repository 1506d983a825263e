#pragma once
// What the offer hosts share (the shop page's offer sections SpecialGiftPanel, the offer pop-up
// SpecialGiftWindow, the lost-duel offer LoseGiftWindow): the drawing of one offer, its countdown, its
// store purchase (the offer member of PurchaseFlow) and the reward chain after a grant.
//
// Drawing: item name, price (the store's local text, else the table price), the original price computed
// from the price and the discount (hidden with the badge for a discount of 0, and for a discount of 100 or
// more, which has no price before it), coins and cash, the item's level-1 attribute rows, the background
// of the frame (frames 1..N only; 0 and 4 keep the template's). Countdown: reset_time from the list's
// arrival (TimeManager::ServerSetSpecialMoment), standing still while a purchase runs; "0" retires.
//
// The reward chain (offer packs): coin pop-up, then on "Msg_RewardAnimOver" the cash pop-up, then the
// item pop-up ("Msg_SpecialStateChange"), then retirement. It runs only after this host's own grant, so a
// reward pop-up of another feature never moves it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shop/PurchaseFlow.h"
#include "shop/ShopRecords.h"

enum class GiftType { TheamGift = 0, NormalGift = 1, DailyGift = 2 };

struct SpecialOfferParts {
    engine::Image* Bg = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    engine::Text* itemName = nullptr;
    // The offered item's picture (the shop page's card).
    engine::Image* icon = nullptr;
    engine::Text* coin = nullptr;
    engine::Text* cash = nullptr;
    engine::Text* price = nullptr;
    engine::Text* original_price = nullptr;
    engine::Text* off = nullptr;
    engine::GameObject* offObj = nullptr;
    engine::Text* timeTxt = nullptr;
    engine::GameObject* attr1Obj = nullptr;
    engine::GameObject* attr2Obj = nullptr;
    engine::Text* attr1Name = nullptr;
    engine::Text* attr2Name = nullptr;
    engine::Text* attr1 = nullptr;
    engine::Text* attr2 = nullptr;
    engine::Image* progressBar1 = nullptr;
    engine::Image* progressBar2 = nullptr;
};

class SpecialOffer : public Subscriptions {
public:
    // `retire` runs when the offer is over (countdown at 0, or after the chain); `pack` false: the
    // lost-duel offer (one item, no amounts, no chain, no countdown).
    SpecialOffer(SpecialOfferParts parts, bool pack, std::function<void(bool soldOut)> retire);

    SpecialData sData;
    GiftType CurGiftType = GiftType::DailyGift;
    bool isPurchasing = false;
    int level = 0;
    bool isBow = false;
    float count = 1.0f;

    // The host's part of "Contact us" (a window closes itself before the feedback form).
    std::function<void()> onContact;
    void SetParts(SpecialOfferParts parts) { parts_ = std::move(parts); }

    // The flow listens from now until StopListening (windows: while shown).
    void Listen();
    void StopListening();
    void Init();
    // Every frame: the store purchase's watch (PurchaseFlow::Poll) and the countdown (offer packs).
    void Tick(float dt);
    // Remaining seconds, rounded up; 0 or less when over.
    int Remaining() const;
    void OnClickBuy();
    void OnGotSku();
    PurchaseFlow* Flow() { return flow_.get(); }

    // The price text shown and the original price for the discount; "" when there is none to show.
    static std::string OriginalPrice(const std::string& shownPrice, const std::string& tablePrice, int discount);
    // The parts of an offer's template under `bg` (with a Buy button calling `onBuy`).
    static SpecialOfferParts BuildParts(engine::Image* bg, bool pack, const engine::Object* owner,
                                        std::function<void()> onBuy);
    // The design event of a bought offer pack.
    static std::string DesignEvent(GiftType type, const SpecialData& offer);

private:
    void DrawPrice();
    void OnAnimOver0(const MsgData&);
    void Granted();

    SpecialOfferParts parts_;
    bool pack_;
    std::function<void(bool)> retire_;
    std::unique_ptr<PurchaseFlow> flow_;
    bool chain_ = false;
};
