#pragma once
// A festival or general chest offer on the shop page: the card picks the last offer of its `frame` from the
// festival list, shows its prices, its discount and its remaining time (counted once a second from the
// moment the list arrived), and hides itself once the offer has run out. A tap on the card opens the offer
// window (HalloweenPackInfo); its two buttons buy one chest or five (FestivalPurchase).
//
// Messages: in "Msg_RequestHalloweenBoxInfoComplete" (bool) from creation to destruction.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "rewards/FestivalPurchase.h"
#include "rewards/RewardRecords.h"
#include "shell/Subscriptions.h"

class HalloweenCard : public engine::MonoBehaviour, public Subscriptions {
public:
    int frame = 1;
    engine::GameObject* discountObj = nullptr;
    engine::Text* discountTxt = nullptr;
    engine::Text* price = nullptr;
    engine::Text* price_5 = nullptr;
    engine::Text* timeTxt = nullptr;
    float count = 0.0f;
    bool started = false;
    HalloweenBoxData data;

    // Whether the card has an offer of its frame at all.
    bool HasOffer() const { return hasOffer_; }
    // Seconds the offer still runs (rounded up), 0 once over.
    int Remaining() const;

    void PickOffer();
    void Init();
    void OnClickSelf();
    void OnClickOpen() { purchase_.BuyOne(data); }
    void OnClickOpen5() { purchase_.BuyFive(data); }
    void OnGetHalloweenBoxInfo(bool ok);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    bool hasOffer_ = false;
    FestivalPurchase purchase_{this, {}};
};
