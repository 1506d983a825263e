/*
 * Turns a pending payment into a server request, the answer into a verdict, and a final verdict
 * into stored changes. Verify fills the shared payment cache and sends; Judge only reads the
 * answer and changes no stored data; Settle writes the result. KindOf decides which parts of a
 * grant apply, so a caller passes Judge the need for balances according to the kind.
 */
#include "shop/PurchaseVerification.h"

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "shop/PendingPurchases.h"

// The words are looked for anywhere in the id and the first hit wins: an id holding both "epic"
// and "pack" is an offer pack. An id with none of them, even an empty one, counts as a cash pack.
PurchaseKind PurchaseVerification::KindOf(const std::string& identifier) {
    if (identifier.find("pack") != std::string::npos) return PurchaseKind::OfferPack;
    if (identifier.find("offer") != std::string::npos) return PurchaseKind::LoseGift;
    if (identifier.find("epic") != std::string::npos) return PurchaseKind::EpicItem;
    return PurchaseKind::CashPack;
}

// An empty id gives 0 even if some pack has an empty store id on one platform, which would
// otherwise match.
int PurchaseVerification::CashPackOf(const std::string& identifier) {
    for (const auto& [id, pack] : GameData::GetInstance()->CashData)
        if (!identifier.empty() && (pack.androidId == identifier || pack.iosId == identifier)) return id;
    return 0;
}

// The cache is filled before the request is made, since the request reads from it. It holds one
// payment, so each call replaces the previous one.
void PurchaseVerification::Verify(const PurchaseRecord& record, NetCallback callback) {
    PurchaseDataCache::curPayIdentifier = record.identifier;
    PurchaseDataCache::curPayJson = record.json;
    PurchaseDataCache::curPayOder = record.oder;
    PurchaseDataCache::curPaySignature = record.signature;
    // Item id 0 means no item: both texts go out empty, and a purchase id in the record is left
    // out too.
    const std::string itemId = record.item_id != 0 ? std::to_string(record.item_id) : "";
    const std::string purchaseId = record.item_id != 0 ? record.purchase_id : "";
    HttpNetWork::GetInstance()->BuyCash(record.json, itemId, purchaseId, std::move(callback));
}

// `out` is written only for a granted answer with `balances` true; in every other case it keeps
// what the caller had in it.
PurchaseVerdict PurchaseVerification::Judge(const NetResponse& response, bool balances, CoinShopData& out,
                                            std::string_view where) {
    if (response.IsError) {
        engine::Debug::LogWarning(std::string(where) + ": no answer from the server; the payment stays pending");
        return PurchaseVerdict::Unsettled;
    }
    CoinShopCondom answer;
    const bool accepted =
        balances ? AcceptedAnswer::Read(response, answer, where,
                                        {{"data.current_coin", AnswerField::Balance},
                                         {"data.current_cash", AnswerField::Balance}})
                 : AcceptedAnswer::Check(response, where);
    if (accepted) {
        if (balances) out = answer.data;
        return PurchaseVerdict::Granted;
    }
    engine::JsonValue json;
    // The tests run left to right, so a field is looked at only once it is known to exist, and the
    // texts below are read only from real strings. A code sent as the number 500 is therefore no
    // envelope and stays unsettled.
    const bool envelope = engine::TryParseJson(response.Data, json) && json.is_object() &&
                          json.contains("code") && json["code"].is_string() && json.contains("success") &&
                          json["success"].is_string();
    if (envelope) {
        const std::string code = json["code"].get<std::string>();
        // Both signs are needed: code "500" with success "false" is refused, while "500" with
        // "true", or "200" with "false", settles nothing.
        if (code != "200" && json["success"].get<std::string>() == "false") {
            engine::Debug::Log(std::string(where) + ": the server refused the payment (code " + code + ")");
            return PurchaseVerdict::Refused;
        }
    }
    engine::Debug::LogWarning(std::string(where) + ": the answer settles nothing; the payment stays pending");
    return PurchaseVerdict::Unsettled;
}

// An unsettled verdict returns before the grant is opened. A refusal commits just the dropped
// record and the settled id. A cash pack adds balances, an epic item or lost-duel offer adds the
// item, and an offer pack adds both.
void PurchaseVerification::Settle(const PurchaseRecord& record, PurchaseKind kind, PurchaseVerdict verdict,
                                  const CoinShopData& balances, bool coinNow, bool itemDot) {
    if (verdict == PurchaseVerdict::Unsettled) return;
    Grant grant("purchase " + record.identifier);
    grant.Settles(user_records::PaymentId(record));
    pending_purchases::Erase(record);
    if (verdict == PurchaseVerdict::Granted) {
        UserData* user = UserData::GetInstance();
        GameData* data = GameData::GetInstance();
        if (kind == PurchaseKind::CashPack || kind == PurchaseKind::OfferPack) {
            user->SetCash(balances.current_cash, false);
            user->SetCoin(balances.current_coin, coinNow);
        }
        if (kind != PurchaseKind::CashPack) {
            data->AddItem(record.item_id, 1, itemDot);
            data->RefreshAndUpdateItemTable();
        }
    }
    // The frame does not wait for the disk's syncs; the commit stays whole: a kill before it lands leaves the
    // payment pending, to be verified again.
    grant.CommitInBackground();
}
