/*
 * Takes one order through the store and the server check to the reward. Start moves the flow from
 * Idle to AtStore, a store success moves it to Verifying, and the verdict leads back to Idle or to
 * Unverified, from where Retry verifies again. order_ and record_ carry the purchase between these
 * steps, and state_ decides which answers are accepted. Poll has to be called regularly, as it
 * alone notices a store that stopped without answering. The policy sets how waiting, messages and
 * callbacks differ between screens.
 */
#include "shop/PurchaseFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/GameData.h"
#include "data/ProjectConfig.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "rewards/AddCurrencyWindow.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shop/PendingPurchases.h"
#include "shop/ShopPopUps.h"

using M = MessageDefine;

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

PurchaseFlow::PurchaseFlow(PurchasePolicy policy)
    : policy_(std::move(policy)), self_(std::make_shared<PurchaseFlow*>(this)) {}

PurchaseFlow::~PurchaseFlow() = default;

void PurchaseFlow::Listen() {
    // Keeps a repeated call from subscribing twice, which would handle one answer two times.
    if (IsListening()) return;
    Subscriptions::Listen(M::Msg_PaySuccess, &PurchaseFlow::OnPaySuccess);
    Subscriptions::Listen(M::Msg_PayFailed, &PurchaseFlow::OnPayFailed);
}

int PurchaseFlow::Cents(double price) {
    // Rounds because a product of doubles can land just below the whole number: 19.99 * 100 is
    // 1998.9999999999998, which a plain cast would cut to 1998 instead of 1999.
    return static_cast<int>(std::lround(price * 100.0));
}

// Reads the number at the start of the text: "4.99" and "4.99 USD" give 499. Empty text, text
// starting with a currency sign, negative and non-finite values give 0.
int PurchaseFlow::Cents(const std::string& price) {
    char* end = nullptr;
    const double value = std::strtod(price.c_str(), &end);
    if (price.empty() || end == price.c_str() || !std::isfinite(value) || value < 0) return 0;
    return Cents(value);
}

bool PurchaseFlow::Start(PurchaseOrder order) {
    // The purchasing flag belongs to SDKManager, not to this object, so a purchase begun by
    // another flow also blocks this one.
    if (SDKManager::purchasing) return false;
    if (policy_.tolvaSwitch && GameData::GetInstance()->GetChannel() == AppChannel::TOLVA &&
        !SDKManager::SwitchState("pay_estimate")) {
        TipsSingleButtonWindow::Tell("该计费暂不可用！", "确定");
        return false;
    }
    PurchaseDataCache::curPayIdentifier.clear();
    if (order.cashPack > 0) PurchaseDataCache::curPayId = order.cashPack;
    if (order.item_id > 0) PurchaseDataCache::curPayItemId = order.item_id;
    // An order that names no answers accepts its own product id, so Mine has at least one entry to
    // compare with.
    if (order.answers.empty()) order.answers.push_back(order.product);
    order_ = std::move(order);
    lateAnswer_ = false;
    if (policy_.waitingFromTap) waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    SDKManager::Buy(order_.product, order_.name, order_.desc, order_.cents);
    if (!SDKManager::purchasing) {
        // The bridge refused the call (no order records yet): nothing runs.
        if (policy_.waitingFromTap) waiting_.End();
        state_ = PurchaseState::Idle;
        return false;
    }
    state_ = PurchaseState::AtStore;
    return true;
}

// Catches a store call that ended without a success or failure message: the flag is down but the
// state is still AtStore. The screen is given back, and lateAnswer_ lets an answer that comes
// afterwards still count.
void PurchaseFlow::Poll() {
    if (state_ != PurchaseState::AtStore || SDKManager::purchasing) return;
    state_ = PurchaseState::Idle;
    lateAnswer_ = true;
    if (policy_.waitingFromTap) waiting_.End();
    if (policy_.onStoreAnswer) policy_.onStoreAnswer();
    if (policy_.onStoreGaveUp) policy_.onStoreGaveUp();
}

// Several flows may hear the same message, so the identifier has to be among this order's answers.
// The flow also has to be at the store or be waiting for a late answer; while it is Verifying or
// Unverified, further store messages are ignored.
bool PurchaseFlow::Mine(const std::string& identifier) const {
    return (state_ == PurchaseState::AtStore || (state_ == PurchaseState::Idle && lateAnswer_)) &&
           std::find(order_.answers.begin(), order_.answers.end(), identifier) != order_.answers.end();
}

void PurchaseFlow::OnPaySuccess(const std::string& identifier) {
    if (!Mine(identifier)) return;
    const bool late = state_ != PurchaseState::AtStore;
    lateAnswer_ = false;
    UserData* user = UserData::GetInstance();
    record_ = PurchaseRecord{};
    record_.user_id = user->user_id;
    record_.channel = static_cast<int>(GameData::GetInstance()->GetChannel());
    // The payment details come from the shared cache, which the next Start begins to clear, so
    // they are copied into record_ now.
    record_.identifier = PurchaseDataCache::curPayIdentifier;
    record_.signature = PurchaseDataCache::curPaySignature;
    record_.oder = PurchaseDataCache::curPayOder;
    record_.json = PurchaseDataCache::curPayJson;
    record_.item_id = order_.item_id;
    record_.purchase_id = order_.purchase_id;
    record_.cashNum = order_.cashNum;
    record_.coinNum = order_.coinNum;
    // Stored before the server is asked, so a payment whose check never finishes is still listed.
    // The result is not tested: verification goes on even if the file could not be written.
    pending_purchases::Append(record_);
    state_ = PurchaseState::Verifying;
    if (policy_.onStoreAnswer) policy_.onStoreAnswer();
    if (policy_.successSound)
        UnsafeMsgCenter::Instance().RunListener(M::PLAY_EFFECT, MicData("wheel_get_normal", false));
    // With waitingFromTap the wait has been running since Start, unless Poll ended it; a late
    // answer therefore begins it again.
    if (!policy_.waitingFromTap || late) waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    Verify();
}

void PurchaseFlow::OnPayFailed(const std::string& identifier) {
    if (!Mine(identifier)) return;
    const bool late = state_ != PurchaseState::AtStore;
    state_ = PurchaseState::Idle;
    lateAnswer_ = false;
    // The player was already given the screen back when the bridge gave up; nothing more to say.
    if (late) return;
    if (policy_.onStoreAnswer) policy_.onStoreAnswer();
    if (policy_.onStoreFailed) policy_.onStoreFailed();
    if (policy_.waitingFromTap) {
        waiting_.End();
        PurchaseDataCache::curPayIdentifier.clear();
    }
    TipsSingleButtonWindow::Tell(T("Purchase failed!"), T("Continue"));
}

void PurchaseFlow::Verify() {
    std::weak_ptr<PurchaseFlow*> alive = self_;
    // The lambda locks the weak pointer first, so an answer that arrives after the flow is
    // destroyed does nothing.
    PurchaseVerification::Verify(record_, NetCallback(this, [alive](NetResponse r) {
                                     if (auto flow = alive.lock()) (*flow)->OnCashSuccess(r);
                                 }));
}

void PurchaseFlow::OnCashSuccess(const NetResponse& response) {
    // Accepts one answer for each Verify, because every verdict below leaves the Verifying state.
    if (state_ != PurchaseState::Verifying) return;
    waiting_.End();
    // Just these two kinds set cash and coins from the answer in Grant, so Judge is told whether
    // balances matter.
    const bool balances = policy_.kind == PurchaseKind::CashPack || policy_.kind == PurchaseKind::OfferPack;
    CoinShopData confirmed;
    switch (PurchaseVerification::Judge(response, balances, confirmed, "Purchase")) {
    case PurchaseVerdict::Unsettled:
        // The record stays in the pending list, and Retry sends this same record_ again instead of
        // buying anew.
        state_ = PurchaseState::Unverified;
        TipsDoubleButtonWindow::Ask(T(kVerifyFailed), T("Retry"), T("Contact us"), [alive = std::weak_ptr(self_)] {
            if (auto flow = alive.lock()) (*flow)->Retry();
        }, [alive = std::weak_ptr(self_)] {
            if (auto flow = alive.lock()) (*flow)->Contact();
        });
        return;
    case PurchaseVerdict::Refused:
        state_ = PurchaseState::Idle;
        // A refusal is final, so the record is removed and will not be verified again.
        pending_purchases::Erase(record_);
        if (policy_.waitingFromTap) PurchaseDataCache::curPayIdentifier.clear();
        if (policy_.onRefused) policy_.onRefused();
        TipsSingleButtonWindow::Tell(response.Error, T("Continue"));
        return;
    case PurchaseVerdict::Granted:
        state_ = PurchaseState::Idle;
        // The record leaves the list before the reward is given, so a granted payment is no longer
        // waiting there when the callbacks run.
        pending_purchases::Erase(record_);
        Grant(confirmed);
        return;
    }
}

void PurchaseFlow::Grant(const CoinShopData& balances) {
    UserData* user = UserData::GetInstance();
    GameData* data = GameData::GetInstance();
    if (policy_.designEvent) {
        const std::string event = policy_.designEvent(order_);
        if (!event.empty()) Statistics::GA_DesignEvent(event);
    }
    switch (policy_.kind) {
    case PurchaseKind::CashPack:
        SDKManager::CountPayEvent();
        // The answer carries totals, not amounts to add: with 50 cash and a pack of 100, a
        // current_cash of 150 is set as it is. order_.cashNum just feeds the pop-up.
        user->SetCash(balances.current_cash, false);
        user->SetCoin(balances.current_coin, true);
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, order_.cashNum);
        break;
    case PurchaseKind::EpicItem:
        SDKManager::CountPaySpecial(order_.product, order_.price);
        data->AddItem(order_.item_id, 1, false);
        break;
    case PurchaseKind::OfferPack:
        SDKManager::CountPaySpecial(order_.product, order_.price);
        user->SetCash(balances.current_cash, false);
        user->SetCoin(balances.current_coin, false);
        data->AddItem(order_.item_id, 1, true);
        data->RefreshAndUpdateItemTable();
        break;
    case PurchaseKind::LoseGift:
        SDKManager::CountPaySpecial(order_.product, order_.price);
        data->AddItem(order_.item_id, 1, true);
        data->RefreshAndUpdateItemTable();
        break;
    }
    // Runs last, when balances and items are already updated, so the screen's callback can draw
    // the new values or close the window.
    if (policy_.onGranted) policy_.onGranted(order_);
}

void PurchaseFlow::Retry() {
    // A second tap finds the state already at Verifying and sends nothing.
    if (state_ != PurchaseState::Unverified) return;
    state_ = PurchaseState::Verifying;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    Verify();
}

void PurchaseFlow::Contact() {
    // The callback comes first so that a screen can close itself before the contact window opens.
    // The state stays Unverified and the record stays pending.
    if (policy_.onContact) policy_.onContact();
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Contact);
}

void PurchaseFlow::OnClickLogin() {
    UnsafeMsgCenter::Instance().RunListener(M::Msg_ReLogin);
}
