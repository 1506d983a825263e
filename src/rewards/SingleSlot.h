#pragma once
// One of the chest panel's four chest slots (positions 1 to 4). A won chest waits locked until its unlock
// timer is started (SlotsInfoWindow), counts down on the card clock and opens when the timer has run out;
// only one slot counts down at a time. The slot's state follows from its record and the card clock:
//
//   no record -> Empty;  start_at empty -> Lock;  coolDown - card clock > 0 -> CountDown;  else Ready.
//
// While counting down the slot shows the time left ("hh:mm:ss") and the price of opening at once: one cash
// for each started 600 seconds. A tap on a locked or counting slot shows SlotsInfo (65) for it; a tap on a
// ready one opens the chest ("chest/unlock/reward"), grants it through ChestGrant, empties the slot, keeps
// the device's chest record and shows the reveal (OpenBox 48). A refused answer changes nothing and offers
// Retry (TipsDoubleButton 69).
//
// A record marked new (won in the last duel, still flying in) keeps the slot's old look until
// "Msg_BoxArrive". Sends "Msg_HomeShowPage" (Shop) from the quick-buy button when short of cash.
#include <array>
#include <functional>
#include <string_view>
#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "rewards/ChestGrant.h"
#include "rewards/RewardRecords.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"

enum class SlotsState { Empty = 0, Lock = 1, CountDown = 2, Ready = 3 };

class SingleSlot : public engine::MonoBehaviour, public Subscriptions {
public:
    std::array<std::shared_ptr<engine::Sprite>, 4> sprites;
    engine::Image* bg = nullptr;
    engine::GameObject* emptyPanel = nullptr;
    engine::GameObject* lockedPanel = nullptr;
    engine::GameObject* cooldownPanel = nullptr;
    engine::GameObject* unlockPanel = nullptr;
    engine::Text* timeTxt = nullptr;
    engine::Text* price = nullptr;
    engine::Image* card = nullptr;
    std::shared_ptr<engine::Sprite> emptySp, lockedSp, cooldownSp, unlockSp;
    engine::Button* selfBtn = nullptr;
    engine::GameObject* lightObj = nullptr;
    engine::CanvasGroup* group = nullptr;
    SlotsState state = SlotsState::Empty;
    int cash = 0;
    std::optional<PvpBoxData> data;
    int position = 0;  // 1..4, set by the panel

    // The price of opening a timer of that many seconds at once: one cash per started 600 seconds.
    static int PriceOf(float remainingSeconds);
    // The state a record shows at the card clock's present value.
    static SlotsState StateOf(const std::optional<PvpBoxData>& record);

    void Fresh(std::optional<PvpBoxData> record);
    void Init();
    void OnClickSelf();
    void OnclickQuickBuy();
    void OpenCard();
    void OnOpenCard(const NetResponse& response);
    void CoolDownOver();
    // An accepted opening of this slot's chest: the slot empties, the chest is granted (the cash added, or
    // the balance taken from the answer after a payment), the chest record kept and the reveal shown.
    void Opened(const OpenBoxData& chest, ChestGrant::Cash cashFrom, std::string_view where);
    // Runs once just before the next reveal shows (the info window closes itself there).
    std::function<void()> beforeReveal;

    void Awake() override;
    void Update() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void OnBoxArrive(const MsgData&);
    void ShowTimer(float remaining);
};
