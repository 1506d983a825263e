/*
 * Copies one offer out of the cached festival list and draws its prices, discount and countdown.
 * Start and each later enabling pick and draw anew, Update recounts the time, and the list message
 * picks again and may hide the card. Taps use the same copied offer.
 */
#include "rewards/HalloweenCard.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Time.h"
#include "rewards/HalloweenPackInfoWindow.h"
#include "rewards/RewardCache.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"

void HalloweenCard::Awake() {
    Listen(MessageDefine::Msg_RequestHalloweenBoxInfoComplete, &HalloweenCard::OnGetHalloweenBoxInfo);
}

void HalloweenCard::Start() {
    PickOffer();
    Init();
    started = true;
}

void HalloweenCard::OnEnable() {
    // Before Start has run, enabling does nothing, so the first pick uses a frame set after
    // creation.
    if (!started) return;
    PickOffer();
    Init();
}

void HalloweenCard::PickOffer() {
    const auto& list = RewardCache::Instance()->halloweenBoxList;
    if (!list) return;
    for (const HalloweenBoxData& offer : list->list)
        if (offer.frame == frame) {
            data = offer;
            hasOffer_ = true;
        }
}

int HalloweenCard::Remaining() const {
    const float passed = engine::Time::realtimeSinceStartup() - TimeManager::ServerSetHalloweenBoxMoment;
    // With diff 100 and 40.3 s passed, 59.7 becomes 60, so 0 appears only when the time is up.
    const int left = static_cast<int>(std::ceil(data.diff - passed));
    return left > 0 ? left : 0;
}

void HalloweenCard::Init() {
    if (price) price->SetText(engine::Format("{0:N0}", data.cost_cash));
    if (price_5) price_5->SetText(engine::Format("{0:N0}", data.cost_cash_5));
    if (discountObj) discountObj->SetActive(data.discount != 0);
    if (discountTxt && data.discount != 0) discountTxt->SetText(std::to_string(data.discount) + "% OFF");
    if (timeTxt) timeTxt->SetText(GameUtil::ConvertToTimeStrDHM(Remaining()));
}

void HalloweenCard::Update() {
    count += engine::Time::deltaTime();
    if (count < 1.0f) return;
    // Subtracting keeps the remainder: 1.02 leaves 0.02, so the ticks don't drift.
    count -= 1.0f;
    const int left = Remaining();
    if (left <= 0) gameObject()->SetActive(false);
    if (timeTxt) timeTxt->SetText(GameUtil::ConvertToTimeStrDHM(left));
}

void HalloweenCard::OnGetHalloweenBoxInfo(bool ok) {
    if (!ok || !gameObject()->activeInHierarchy()) return;
    PickOffer();
    if (!hasOffer_ || data.diff <= 0) gameObject()->SetActive(false);
}

void HalloweenCard::OnClickSelf() {
    HalloweenPackInfoWindow::Open(data);
}
