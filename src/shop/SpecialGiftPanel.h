#pragma once
// One offer section of the shop page: the offer the page hands it (sData), drawn, counted down and sold
// (SpecialOffer). It listens from creation to destruction, so a purchase finishes while the page is off;
// it switches itself off when the countdown runs out, or after the reward chain when the offer may be
// bought only once, and sends "Msg_SpecialStateChange" then.
#include <memory>

#include "engine/Component.h"
#include "shop/SpecialOffer.h"

class SpecialGiftPanel : public engine::MonoBehaviour {
public:
    int Index = 0;
    engine::Text* title = nullptr;
    SpecialOfferParts parts;
    bool started = false;

    // Hands the section its offer and draws it.
    void SetOffer(const SpecialData& offer);
    // Made on first use (the page may hand an offer before the section has woken).
    SpecialOffer* Offer();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnClickBuy();

private:
    std::unique_ptr<SpecialOffer> offer_;
};
