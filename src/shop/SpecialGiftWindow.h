#pragma once
// The offer pop-up, shown by Home's pop-up chain for the first offer of the list under one of three ids
// with their own templates: GeneralGift (24) for frame 0, HalloweenGift (30) for frame 4, SpecialGift (66)
// for any other frame; the caller sets sData in the Show callback. Entering, it uses up the login's offer
// pop-up (popGift) and counts today's pop-ups (the pop record). It sells the offer like the shop's section
// and closes itself after the reward chain, when the countdown runs out, or before the feedback form.
// Close and the back key (once entered) close it, kept in the cache.
#include <memory>

#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"
#include "shop/SpecialOffer.h"

class SpecialGiftWindow : public BaseWindow {
public:
    SpecialData sData;
    SpecialOfferParts parts;
    engine::RectTransform* Bg = nullptr;

    // The window id that shows an offer of that frame.
    static UIWindowName IdFor(int frame);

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
    std::unique_ptr<SpecialOffer> offer_;
};
