#pragma once
// The offer after a duel won while all four chest slots are taken (window QuickOpen = 52): open the won
// chest at once for its price, or give it up. The opener (the duel's result screen) sets the won chest in
// the Show callback:
//
//   QuickOpenWindow::Open({.box_id = reward.box_id, .box_quality = reward.box_quality,
//                          .cost_cash = reward.cost_cash});
//
// which shows the window (asynchronous load) and sets `chest` in its Show callback.
//
// Open with enough cash calls "box/unlock/atOnce" (chest_id, cash); only an accepted answer (code "200",
// success "true", the reward and current_cash present) sets the cash balance to current_cash, grants the
// chest through ChestGrant, closes the window and shows the reveal. A failed call offers Retry; a refused
// answer shows a one-button tip; both leave the window open. Short of cash, or on giving up (also the back
// key), it sends "Msg_EnableQuikOpen" and closes; short of cash it then shows FloatCash (22).
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

struct QuickOpenChest {
    int box_id = 0;       // the server's id of the won chest
    int box_quality = 0;  // 1..4
    int cost_cash = 0;    // the price of opening it now
};

class QuickOpenWindow : public BaseWindow {
public:
    QuickOpenChest chest;
    engine::Text* price = nullptr;

    // Shows the offer for that chest.
    static void Open(const QuickOpenChest& won);

    engine::Image* chestImg = nullptr;  // the won chest's picture, by its quality

    void OnClickContinue();
    void OnClickGiveup();
    void OnQuickOpen(const NetResponse& response);

protected:
    void OnEnter() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void CloseSelf();
};
