#pragma once
// The festival chest's offer window (window HalloweenPackInfo = 31): the chest's picture (festival or
// general), its coins, the ladder bonus lines, its discount and the two prices, with the buttons that buy
// one chest or five (FestivalPurchase; the window closes itself before the reveal or before going to the
// shop). The opener passes the offer:
//
//   HalloweenPackInfoWindow::Open(card.data);
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/ChestOfferWindow.h"
#include "rewards/FestivalPurchase.h"

class HalloweenPackInfoWindow : public ChestOfferWindow {
public:
    engine::Text* title = nullptr;
    engine::Text* coinNum = nullptr;
    engine::Text* price = nullptr;
    engine::Text* price_5 = nullptr;
    engine::Image* boxImg = nullptr;
    engine::GameObject* discountObj = nullptr;
    engine::Text* discountTxt = nullptr;
    engine::Text* ladder_rareNum = nullptr;
    engine::Text* ladder_epicNum = nullptr;
    std::shared_ptr<engine::Sprite> FestivalBoxSprite;
    std::shared_ptr<engine::Sprite> GeneralBoxSprite;
    int cashNum = 0;
    HalloweenBoxData slot;

    static void Open(const HalloweenBoxData& offer);

    void Init();
    void OnClickOpen() { purchase_.BuyOne(slot); }
    void OnClickOpen5() { purchase_.BuyFive(slot); }

protected:
    void OnEnter() override;

private:
    FestivalPurchase purchase_{this, [this] { CloseSelf(); }};
};
