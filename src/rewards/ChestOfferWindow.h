#pragma once
// The base of the windows that offer a chest for cash (the shop's chest pack, the random gift, the festival
// chest): a panel `Bg` that pops in (scale 0 to 1 in 0.3 s, ease out-back) beside the window's fade, touches
// only while entered, the back key as the close button, a chest picture that bobs once entered, and the
// pieces every purchase of theirs goes through: the balance check that sends a player short of cash to the
// shop's cash section, the Waiting hold of the request, and the closing (kept in the cache).
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class ChestOfferWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    // Bobs while the window is entered (the chest's animation).
    engine::RectTransform* bobbing = nullptr;

    virtual void OnClickClose();

    // True when the cash covers `price`; otherwise the window closes and the shop opens at its cash section.
    bool AffordOrGoToShop(int price);
    // The text a failure tip shows: the answer's error, or a general one when it has none.
    static std::string Why(const NetResponse& response);

    static constexpr float kRequestLimit = 20.0f;

protected:
    void Awake() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnBack() override;
    void CloseSelf();

    WaitingHold waiting_;
};
