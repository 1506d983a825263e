#pragma once
// The store purchase of every screen that sells for real money (the cash lists, the epic items, the offer
// packs, the offer after a lost duel), as one object per screen with the policy of that screen's member.
//
//   tap ─ Start ─ SDKManager::Buy ─ "Msg_PaySuccess" ─ record appended to "purchase_<user_id>.txt"
//        ─ Waiting ─ server check (HttpNetWork::BuyCash) ─ verdict:
//            Granted    record dropped, balances from the server's answer, the member's grant and pop-up;
//            Refused    record dropped, tip with the server's text; nothing granted;
//            Unsettled  record kept; the Retry / "Contact us" question; the restore replays it later.
//   "Msg_PayFailed" ─ tip "Purchase failed!"; nothing recorded.
//
// A flow acts only on the store answer to a purchase that it started itself and only for its own product,
// so two live screens selling the same pack never both record one payment. The record of a payment is
// found again by its order id when it is dropped (PendingPurchases). Several flows may live at once; the
// bridge's `purchasing` flag (with its own time-out) lets one store purchase run at a time.
//
// Listening: a flow made with ListenNow listens from then until it is destroyed (the shop page's sections);
// a window's flow calls Listen() when shown and StopListening() when closed. Server answers that arrive
// after the flow is gone are dropped with it; their record stays pending.
//
// Messages: in "Msg_PaySuccess", "Msg_PayFailed" (product id); out "PLAY_EFFECT" (offers, on store
// success), "Msg_ReLogin" (OnClickLogin).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/UserRecords.h"
#include "net/NetResponse.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"
#include "shop/PurchaseVerification.h"
#include "shop/ShopRecords.h"

// What one purchase sells.
struct PurchaseOrder {
    // The product handed to the store, and every product id whose answer is this purchase's (a cash pack
    // answers under either platform's id).
    std::string product;
    std::vector<std::string> answers;
    std::string name;
    std::string desc;
    int cents = 0;
    // The record's content.
    int item_id = 0;
    std::string purchase_id;
    int cashNum = 0;
    int coinNum = 0;
    // Cash pack id (analytics), 0 for other products.
    int cashPack = 0;
    // Price for analytics of products other than cash packs.
    double price = 0;
};

// The members of the purchase family and what they do differently.
struct PurchasePolicy {
    PurchaseKind kind = PurchaseKind::CashPack;
    // The TOLVA channel's payment switch is tested before buying.
    bool tolvaSwitch = false;
    // Waiting shows from the tap (offers) instead of from the store's success.
    bool waitingFromTap = false;
    // "wheel_get_normal" plays at the store's success (offers).
    bool successSound = false;
    // Design event of a granted purchase (empty: none).
    std::function<std::string(const PurchaseOrder&)> designEvent;

    // Host hooks, each optional.
    std::function<void()> onStoreAnswer;                        // the store answered (input back on)
    std::function<void()> onStoreFailed;                        // before the failure tip
    std::function<void()> onRefused;                            // before the refusal tip
    std::function<void(const PurchaseOrder&)> onGranted;        // after balances and items are stored
    std::function<void()> onContact;                            // before the feedback form opens
    std::function<void()> onStoreGaveUp;                        // the bridge gave up waiting for the store
};

enum class PurchaseState { Idle, AtStore, Verifying, Unverified };

class PurchaseFlow : public Subscriptions {
public:
    static constexpr const char* kVerifyFailed =
        "Verification failed, please try again.(This operation won't produce a new payment). You can also "
        "contact us to solve it. Thank you!";

    explicit PurchaseFlow(PurchasePolicy policy);
    ~PurchaseFlow();

    // Starts listening to the store's answers (until StopListening or destruction).
    void Listen();
    using Subscriptions::StopListening;

    // The entry of a purchase: false when nothing was started (a store purchase runs, the TOLVA switch is
    // off, the store refused the call).
    bool Start(PurchaseOrder order);

    // Every frame from the host: when the bridge has given up a purchase the store never answered, the
    // host gets its input back (and the Waiting window goes) so that later purchases are possible; a late
    // answer of the store to that purchase is still recorded and verified.
    void Poll();

    void OnPaySuccess(const std::string& identifier);
    void OnPayFailed(const std::string& identifier);
    void OnCashSuccess(const NetResponse& response);
    // The verification-failed question's buttons.
    void Retry();
    void Contact();
    // A login button: sends "Msg_ReLogin".
    static void OnClickLogin();

    PurchaseState State() const { return state_; }
    const PurchaseOrder& Order() const { return order_; }
    const PurchasePolicy& Policy() const { return policy_; }
    // The record written for the running payment.
    const PurchaseRecord& Record() const { return record_; }

    // Price text ("4.99") to whole cents, rounded; 0 for a text that is not a number.
    static int Cents(const std::string& price);
    static int Cents(double price);

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void Verify();
    void Grant(const CoinShopData& balances);
    bool Mine(const std::string& identifier) const;

    PurchasePolicy policy_;
    PurchaseOrder order_;
    PurchaseRecord record_;
    PurchaseState state_ = PurchaseState::Idle;
    // The store's answer to the last purchase may still come after the bridge gave up on it.
    bool lateAnswer_ = false;
    // Alive while this flow is; the server's callbacks hold it weakly.
    std::shared_ptr<PurchaseFlow*> self_;
};
