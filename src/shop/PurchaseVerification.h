#pragma once
// The game server's check of a store payment, shared by the purchase flow and the restore.
//
// Verify sends the payment named by a pending record: the store fields go into PurchaseDataCache, where
// the channel's request reads the order id and product id, and the receipt, the item id (when not 0) and
// the offer's purchase id go with it (HttpNetWork::BuyCash picks the endpoint by channel).
//
// Judge reads the answer as one of three verdicts:
//   Granted    accepted by the answer rule (AcceptedAnswer: code "200", success "true" where carried, and
//              with `balances` the two balances as whole numbers): grant, then drop the record;
//   Refused    a final refusal: an envelope carrying both a code other than "200" and success "false" (the
//              server judged the payment and turned it down, "500" being its "verification failed"): drop
//              the record, grant nothing;
//   Unsettled  anything else (no answer, a time-out, an HTTP error, an answer that is not such an envelope
//              or lacks what the grant needs): nothing is granted and the record stays, to be verified
//              again.
// Judge logs the verdict's reason, never a value of the answer.
//
// Settle carries a final verdict out as one grant (data/Grant.h): the record dropped from the pending file,
// the payment's id settled and, when granted, the balances the server confirmed and the item bought, all
// in one commit, so a kill never loses a verified payment nor grants it twice.
#include <string>
#include <string_view>

#include "data/UserRecords.h"
#include "net/NetResponse.h"
#include "shop/ShopRecords.h"

// What a pending record bought, from its product id (case-sensitive, tested in this order): an offer pack
// ("pack"), the offer after a lost duel ("offer"), an epic item ("epic"), else a cash pack.
enum class PurchaseKind { OfferPack, LoseGift, EpicItem, CashPack };

enum class PurchaseVerdict { Granted, Refused, Unsettled };

class PurchaseVerification {
public:
    static PurchaseKind KindOf(const std::string& identifier);
    // The cash pack whose store product id this is (either platform's), 0 when none.
    static int CashPackOf(const std::string& identifier);

    static void Verify(const PurchaseRecord& record, NetCallback callback);
    // `balances` true: the grant needs data.current_coin and data.current_cash, read into `out`.
    static PurchaseVerdict Judge(const NetResponse& response, bool balances, CoinShopData& out,
                                 std::string_view where);
    // Granted or Refused (Unsettled changes nothing). `coinNow` animates the coin counter at once;
    // `itemDot` marks a new item with its red dot.
    static void Settle(const PurchaseRecord& record, PurchaseKind kind, PurchaseVerdict verdict,
                       const CoinShopData& balances, bool coinNow, bool itemDot);
};
