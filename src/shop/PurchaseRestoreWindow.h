#pragma once
// Finishes the store payments the game server never confirmed (window PurchaseRestore = 51): the records
// of "purchase_<user_id>.txt", newest first, each sent to the same server check as the purchase. Home's
// pop-up chain shows it after entering when the player is logged in and a record waits; nothing is passed.
//
// Per record, by the server's verdict (PurchaseVerification):
//   Granted    the record leaves the file at once, then the grant of its kind (from its product id):
//              offer pack: the server's balances, the item, pop-ups coins (cashNum), cash (coinNum), item;
//              lost-duel offer, epic item: the item and its pop-up, balances untouched;
//              cash pack: the server's balances and the cash pop-up (cashNum);
//              the next record follows when the last pop-up has sent "Msg_RewardAnimOver";
//   Refused    the record leaves the file; the next follows at once;
//   Unsettled  the question Retry / Cancel: Retry asks again, Cancel goes on to the next record and keeps
//              this one in the file for the next entry into Home.
// With no record left it closes itself and, closed, sends "Msg_RestoreClose". It sends
// "Msg_SpecialStateChange" whenever it shows an item pop-up. The back key does nothing.
#include <memory>
#include <vector>

#include "data/UserRecords.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shop/PurchaseVerification.h"

class PurchaseRestoreWindow : public BaseWindow {
public:
    engine::Text* infoTxt = nullptr;

    std::vector<PurchaseRecord> records;
    int restoreIndex = -1;
    bool isRestoring = false;
    int level = 0;
    int limit = 1;

    void Restore(int index);
    void OnCashSuccess(const NetResponse& response);
    void RestoreNext();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override {}

private:
    void OnAnimOver0(const MsgData&);
    void ShowItem();
    void RestoreOver();
    void Skip();

    // Alive while this window object is; the server's callbacks hold it weakly.
    std::shared_ptr<PurchaseRestoreWindow*> self_ = std::make_shared<PurchaseRestoreWindow*>(this);
    // Counts the checks sent, so that only the answer to the latest one is read.
    int asked_ = 0;
};
