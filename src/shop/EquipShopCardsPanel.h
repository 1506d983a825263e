#pragma once
// The chest packs sold for cash on the shop page: three EquipShopSingleCard cards from the "card" list
// ("Msg_RequestCardInfo" when switched on and logged in; "Msg_RequestCardInfoComplete" false: asked again
// after 0.5 s). A card shows its price in cash; a tap opens the pack window (PackInfo).
#include <array>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shop/ShopRecords.h"

class EquipShopSingleCard : public engine::MonoBehaviour {
public:
    engine::Text* price = nullptr;
    // The pack's name and its chest, the one its reveal shows.
    engine::Text* nameTxt = nullptr;
    engine::Image* chest = nullptr;
    ShopCardsData data;

    void Draw();
    void OnClick();
};

class EquipShopCardsPanel : public engine::MonoBehaviour, public Subscriptions {
public:
    std::array<EquipShopSingleCard*, 3> cards{};
    engine::GameObject* content = nullptr;
    engine::GameObject* waiting = nullptr;
    bool started = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    static void BuildTemplate(engine::RectTransform* section, EquipShopCardsPanel* panel);

private:
    void RequestInfo();
    void OnRequestComplete(bool ok);
    engine::Routine RequestLater(float seconds);
};
