/*
 * Walks a list of pending payments from its last index down to 0, one at a time. Restore sends a
 * payment to the server, OnCashSuccess acts on the verdict, and RestoreNext moves on after a
 * refusal, a skip or the last pop-up of a grant, until RestoreOver closes the window. Between
 * those callbacks restoreIndex holds the place in the list, and level and limit the place in the
 * pop-ups of the current grant. A step that reaches neither RestoreNext nor another Restore leaves
 * the window open.
 */
#include "shop/PurchaseRestoreWindow.h"

#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/PendingPurchases.h"
#include "shop/PurchaseFlow.h"
#include "shop/ShopPopUps.h"

using M = MessageDefine;

void PurchaseRestoreWindow::RegisterWindowEvent() {
    Listen(M::Msg_RewardAnimOver, &PurchaseRestoreWindow::OnAnimOver0);
}

// The pending payments are read once, into a list of the window's own. Erasing a record later
// changes the file but not this list, so the indices and the total in the progress text stay
// valid.
void PurchaseRestoreWindow::OnEnter() {
    records = pending_purchases::Records();
    if (records.empty()) {
        RestoreOver();
        return;
    }
    Restore(static_cast<int>(records.size()) - 1);
}

// Full opacity is set at once and the routine ends without waiting for a frame, so there is no
// fade.
engine::Routine PurchaseRestoreWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(1.0f);
    co_return;
}

engine::Routine PurchaseRestoreWindow::ExitAnimatoion() {
    co_return;
}

void PurchaseRestoreWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Instance().RunListener(M::Msg_RestoreClose);
}

// Runs for the next record and again, with the same index, for a Retry. An index outside the list
// does nothing. The progress text counts down from the end: with three records, index 2 shows
// "1/3" and index 0 shows "3/3".
void PurchaseRestoreWindow::Restore(int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return;
    restoreIndex = index;
    isRestoring = true;
    // At level 0 OnAnimOver0 ignores pop-up endings, so none can move the list on while the
    // server's answer is awaited.
    level = 0;
    if (infoTxt)
        infoTxt->SetText(engine::LocalizationManager::GetTranslation("Restoring purchases") + " " +
                         std::to_string(records.size() - index) + "/" + std::to_string(records.size()));
    // The callback keeps the number of its own check. A newer check raises asked_, so an older
    // answer no longer matches and is dropped; isRestoring drops one that comes after RestoreOver.
    const int asked = ++asked_;
    PurchaseVerification::Verify(records[index], NetCallback(this, [this, asked](NetResponse r) {
                                     if (asked_ == asked && isRestoring) OnCashSuccess(r);
                                 }));
}

void PurchaseRestoreWindow::OnCashSuccess(const NetResponse& response) {
    const PurchaseRecord record = records[restoreIndex];
    const PurchaseKind kind = PurchaseVerification::KindOf(record.identifier);
    // Only these two kinds store the server's balances below. For the others the answer may lack
    // them and still count as granted.
    const bool balances = kind == PurchaseKind::CashPack || kind == PurchaseKind::OfferPack;
    CoinShopData confirmed;
    switch (PurchaseVerification::Judge(response, balances, confirmed, "PurchaseRestore")) {
    case PurchaseVerdict::Unsettled: {
        auto T = engine::LocalizationManager::GetTranslation;
        // The question can outlive the window, so its buttons hold the window weakly and do
        // nothing once it is gone.
        std::weak_ptr<PurchaseRestoreWindow*> alive = self_;
        const int index = restoreIndex;
        TipsDoubleButtonWindow::Ask(T(PurchaseFlow::kVerifyFailed), T("Cancel"), T("Retry"), [alive] {
                if (auto w = alive.lock()) (*w)->Skip();
            }, [alive, index] {
                if (auto w = alive.lock()) (*w)->Restore(index);
            });
        return;
    }
    case PurchaseVerdict::Refused:
        pending_purchases::Erase(record);
        RestoreNext();
        return;
    case PurchaseVerdict::Granted:
        break;
    }
    // Out of the file before anything is granted: a kill from here on cannot grant it twice.
    pending_purchases::Erase(record);
    UserData* user = UserData::GetInstance();
    GameData* data = GameData::GetInstance();
    // level is the number of the pop-up being shown and limit how many this kind shows. It must
    // leave 0 before the switch, because ShowItem may call OnAnimOver0 directly, which returns at
    // level 0.
    level = 1;
    switch (kind) {
    case PurchaseKind::OfferPack:
        limit = 3;
        user->SetCash(confirmed.current_cash, false);
        user->SetCoin(confirmed.current_coin, false);
        data->AddItem(record.item_id, 1, true);
        data->RefreshAndUpdateItemTable();
        AddCurrencyWindow::Pop(CurrencyAnimType::Coin, record.cashNum);
        break;
    case PurchaseKind::LoseGift:
    case PurchaseKind::EpicItem:
        limit = 1;
        data->AddItem(record.item_id, 1, true);
        data->RefreshAndUpdateItemTable();
        ShowItem();
        break;
    case PurchaseKind::CashPack:
        limit = 1;
        // The record names no pack; its product id does.
        if (int pack = PurchaseVerification::CashPackOf(record.identifier)) {
            PurchaseDataCache::curPayId = pack;
            SDKManager::CountPayEvent();
        }
        user->SetCash(confirmed.current_cash, false);
        user->SetCoin(confirmed.current_coin, true);
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, record.cashNum);
        break;
    }
}

void PurchaseRestoreWindow::ShowItem() {
    const PurchaseRecord& record = records[restoreIndex];
    UnsafeMsgCenter::Instance().RunListener(M::Msg_SpecialStateChange);
    // Without an item pop-up nothing would end this step: go on at once.
    if (!ShowItemPopUp(record.item_id, 1)) {
        level = limit;
        OnAnimOver0(MsgData{});
    }
}

// Each pop-up's end brings the next one or finishes the record. An offer pack has limit 3: the
// first ending finds level 1 and shows the cash, the second finds 2 and shows the item, the third
// finds 3 and goes on. With limit 1 the first ending already finishes the record.
void PurchaseRestoreWindow::OnAnimOver0(const MsgData&) {
    if (!isRestoring || level == 0) return;
    if (level >= limit) {
        level = 0;
        RestoreNext();
    } else if (level == 1) {
        level = 2;
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, records[restoreIndex].coinNum);
    } else if (level == 2) {
        level = 3;
        ShowItem();
    }
}

void PurchaseRestoreWindow::Skip() {
    // The player gave up for now: the record stays in the file for the next entry into Home.
    engine::Debug::LogWarning("PurchaseRestore: a payment stays pending");
    RestoreNext();
}

void PurchaseRestoreWindow::RestoreNext() {
    level = 0;
    if (restoreIndex - 1 < 0) {
        RestoreOver();
        return;
    }
    Restore(restoreIndex - 1);
}

// Also the way out when there was nothing to restore. isRestoring goes down before the window
// closes, so answers and pop-up endings that arrive from then on are ignored. The cleared cache
// fields are the ones PurchaseVerification::Verify filled.
void PurchaseRestoreWindow::RestoreOver() {
    isRestoring = false;
    PurchaseDataCache::curPayIdentifier.clear();
    PurchaseDataCache::curPayJson.clear();
    PurchaseDataCache::curPayOder.clear();
    PurchaseDataCache::curPaySignature.clear();
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

namespace {

void BuildPurchaseRestore(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<PurchaseRestoreWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.5f));
    engine::Image* bg = WindowFactory::AddImage("Bg", t, {760, 260}, engine::Color(0.16f, 0.2f, 0.3f, 0.95f));
    w->infoTxt = WindowFactory::AddText("infoTxt", bg->transform(), {700, 200}, 44);
}

}  // namespace

REGISTER_WINDOW(PurchaseRestore, BuildPurchaseRestore);
