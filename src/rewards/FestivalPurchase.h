#pragma once
// Buying festival chests (offer frame 1, the Theam chest) and general chests (any other frame, the General
// chest), one at a time ("halloween/chest/purchase") or five at once ("chest/batch/box"): what the shop
// page's offer card and the offer window share.
//
// Short of cash nothing is sent: the owner's `leave` runs (the window closes itself) and the shop scrolls
// to its cash section. Only an accepted answer (code "200", success "true", the balances and the chests
// present) changes anything; a failed or refused one changes nothing, says why and offers Retry (the same
// purchase) or Cancel. One chest: the cash becomes current_cash, the offer's coins are added, the cards
// are added and the chest reveal shows them. Five chests: both balances become the answer's, every card is
// added (each item's experience from before its first card is kept for the reveal) and the five-chest
// reveal shows them.
#include <functional>

#include "engine/Component.h"
#include "net/NetResponse.h"
#include "rewards/OpenBoxReward.h"
#include "rewards/RewardRecords.h"
#include "shell/WaitingWindow.h"

class FestivalPurchase {
public:
    // `owner` receives the answers (they are dropped once it is gone); `leave` closes a window first.
    FestivalPurchase(engine::Component* owner, std::function<void()> leave) : owner_(owner), leave_(std::move(leave)) {}

    static BoxLevel KindOf(int frame) { return frame == 1 ? BoxLevel::Theam : BoxLevel::General; }

    void BuyOne(const HalloweenBoxData& offer);
    void BuyFive(const HalloweenBoxData& offer);

    void OnSuccess(const HalloweenBoxData& offer, const NetResponse& response);
    void OnBatchSuccess(const HalloweenBoxData& offer, const NetResponse& response);

private:
    bool Afford(int price);
    void Refused(const NetResponse& response, std::function<void()> retry);

    engine::Component* owner_;
    std::function<void()> leave_;
    WaitingHold waiting_;
};
