#pragma once
// The random gift (window RandomGift = 53): the day's lucky box, a chest built around one equipment item,
// offered for cash (or a rewarded video when one is ready). Its openers pass nothing: entering takes the box
// of the random-gift data and clears the "due" flag, so each setting of the flag pops the window once. The
// layout follows the item's quality (normal, rare or epic; a legendary item shows the normal one without a
// bonus line).
//
// Buying asks "reward/random/receive" (the stored verification code, type 0 cash or 1 video, the item and
// the price). Only an accepted answer changes anything: the cash becomes current_cash, the coins and cards
// are added, the window closes and the reveal shows a Master chest. A failed or refused answer changes
// nothing and offers Retry (cash: the balance is checked again) or Cancel; the window stays. Short of cash
// the window closes and the shop opens at its cash section. After closing, an interstitial is shown when
// the rules call for one.
//
// Messages: in "Msg_VideoStateChange", "Msg_VideoOver" (acted on only for "openrandom") while shown.
#include "data/RewardData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/ChestOfferWindow.h"

class RandomGiftWindow : public ChestOfferWindow {
public:
    static constexpr const char* kVideoPos = "openrandom";

    int level = 1;
    engine::Text* coinNum1 = nullptr;
    engine::Text* coinNum2 = nullptr;
    engine::Text* coinNum3 = nullptr;
    engine::Text* ladder_totalNum = nullptr;
    engine::Text* ladder_rareNum = nullptr;
    engine::Text* ladder_epicNum = nullptr;
    engine::Text* ladder_onlyEpicNum = nullptr;
    engine::GameObject* OpenBtnObj = nullptr;
    engine::GameObject* greenObj = nullptr;
    engine::GameObject* blueObj = nullptr;
    engine::GameObject* yellowObj = nullptr;
    engine::Text* priceTxt = nullptr;
    engine::GameObject* videoObj = nullptr;
    engine::Button* videoBtn = nullptr;
    engine::Text* videoTxt = nullptr;
    engine::GameObject* videoEff = nullptr;
    engine::Image* itemImg = nullptr;
    float count = 0.0f;
    int typ = 0;
    RandomBoxData boxData;

    // The quality of the box's item (its category's), 0 when the category is unknown.
    int GetEquipQuality() const;
    void Init();
    void OnClickOpen();
    void OnClickVideo();
    void OnRetryOpen();
    void InitVideo(const MsgData& = MsgData());
    void OnVideoOver(bool watched);
    void GetVertification();
    void OnGetVertificationCode(const NetResponse& response);
    void ShowVideo();
    void OnQuickOpenCard(const NetResponse& response);

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnDidExit() override;
    void Update() override;

private:
    void Request();
};
