#pragma once
// What a chest slot holds and how to open it (window SlotsInfo = 65, opened by SingleSlot, which sets
// `slot` in the Show callback): the chest's name, coins and card count, the ladder bonus, and either
//   - a locked chest: Unlock (starts its timer, "chest/coolDown"), or Open now for the price of its whole
//     timer when another slot is already counting down (one unlock at a time);
//   - a counting chest: the time left, Open now for one cash per started 600 seconds
//     ("chest/unlock/atOnce"), and the video cut of an hour when a rewarded video is ready.
// The window fills itself on every showing, after each accepted answer and when the time runs out (which
// closes it). An unlock restarts the card clock and shifts every other value counted on it, so no other
// timer moves. Open now sets the cash balance to the answer's current_cash; it, the unlock and the video
// answer change nothing unless accepted (code "200", success "true", their fields present), and then offer
// Retry. Short of cash, Open now closes the window and leads to the cash shop.
//
// Listens to "Msg_VideoStateChange" and "Msg_VideoOver" while shown; sends "PLAY_EFFECT" ("unlocking") when
// it fills itself for a counting chest.
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "rewards/SingleSlot.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class SlotsInfoWindow : public BaseWindow {
public:
    static constexpr const char* kVideoPos = "losecd";

    engine::RectTransform* Bg = nullptr;
    engine::Text* fieldName = nullptr;
    engine::Text* coinNum = nullptr;
    engine::Text* cardsNum = nullptr;
    engine::Text* ladder_totalNum = nullptr;
    engine::Text* timeTxt = nullptr;
    engine::Text* priceTxt = nullptr;
    engine::Text* videoTxt = nullptr;
    engine::Text* boxName = nullptr;
    engine::GameObject* countingObj = nullptr;
    engine::GameObject* anotherCountingObj = nullptr;
    engine::GameObject* OpenBtnObj = nullptr;
    engine::GameObject* UnlockBtnObj = nullptr;
    engine::GameObject* videoObj = nullptr;
    engine::GameObject* videoEff = nullptr;
    engine::Button* video = nullptr;
    float count = 0.0f;
    int cashNum = 0;
    engine::Handle<SingleSlot> slot;

    // The ladder's extra cards for a chest of `total` cards at that bonus percent.
    static int LadderBonus(int total, int incomeAdd);

    void Init();
    void InitVideo(const MsgData& = {});
    void OnClickUnlock();
    void OnClickOpen();
    void OnClickVideo();
    void OnClickClose();
    void OnUnlockCard(const NetResponse& response);
    void OnQuickOpenCard(const NetResponse& response);
    void OnGetVertificationCode(const NetResponse& response);
    void OnVideoOver(bool completed);
    void OnGetVideoRes(const NetResponse& response);
    void GetVertification();
    void ReGetVideoRes();

    void Update() override;

protected:
    void RegisterWindowEvent() override;
    void RemoveWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void CloseSelf(bool destroy);
    void SendUnlock();
    void SendOpen();
    void SendVideoRes();
};
