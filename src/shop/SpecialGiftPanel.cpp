/*
 * Shows one special offer as a section that hides itself when the offer ends. The panel passes its
 * frame time and buy clicks to a SpecialOffer, which is made on first use, so SetOffer may come
 * before Awake. Init waits for Start: an offer set earlier is only stored, and Start sets it up.
 */
#include "shop/SpecialGiftPanel.h"

#include "engine/Localization.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

SpecialOffer* SpecialGiftPanel::Offer() {
    if (offer_) return offer_.get();
    // The callback reaches the panel through a handle and tests it, since the panel may be gone or
    // hidden by then.
    engine::Handle<SpecialGiftPanel> self(this);
    offer_ = std::make_unique<SpecialOffer>(parts, true, [self](bool soldOut) {
        SpecialGiftPanel* p = self.Get();
        if (!p || !p->gameObject()->activeSelf()) return;
        // Expired, or sold out: the section goes; an offer that may be bought again stays.
        if (!soldOut && p->offer_->Remaining() > 0) return;
        p->gameObject()->SetActive(false);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SpecialStateChange);
    });
    return offer_.get();
}

void SpecialGiftPanel::Awake() {
    Offer()->Listen();
}

void SpecialGiftPanel::SetOffer(const SpecialData& offer) {
    // A purchase of the offer shown finishes with that offer.
    if (Offer()->isPurchasing) return;
    Offer()->sData = offer;
    if (started) Offer()->Init();
}

void SpecialGiftPanel::Start() {
    started = true;
    if (title) title->SetText(engine::LocalizationManager::GetTranslation("SPECIAL PACK"));
    if (!Offer()->sData.identifier.empty()) Offer()->Init();
}

// Sets the offer up again when the panel is shown again; before Start has run, this is left to
// Start.
void SpecialGiftPanel::OnEnable() {
    if (started && !Offer()->sData.identifier.empty()) Offer()->Init();
}

void SpecialGiftPanel::Update() {
    if (!Offer()->sData.identifier.empty()) Offer()->Tick(engine::Time::deltaTime());
}

void SpecialGiftPanel::OnClickBuy() {
    Offer()->OnClickBuy();
}
