/*
 * Keeps the list of unconfirmed payments in UserData and has it written out after a change. Append
 * and Erase both rely on SamePayment to recognise a record, and they do nothing to the list while
 * it is not loaded.
 */
#include "shop/PendingPurchases.h"

#include <algorithm>
#include <tuple>

#include "data/UserData.h"
#include "engine/Log.h"

namespace pending_purchases {

namespace {

// A tuple of references, so == compares field by field without copying. A field added to
// PurchaseRecord has to be added here too, or records differing only in it count as equal.
auto Fields(const PurchaseRecord& r) {
    return std::tie(r.user_id, r.channel, r.identifier, r.signature, r.oder, r.json, r.item_id, r.purchase_id,
                    r.cashNum, r.coinNum, r.local_oder);
}

}  // namespace

bool SamePayment(const PurchaseRecord& a, const PurchaseRecord& b) {
    // One order id is enough to choose this branch, so a record with id "A1" never matches one
    // with an empty id.
    if (!a.oder.empty() || !b.oder.empty()) return a.oder == b.oder && a.identifier == b.identifier;
    return Fields(a) == Fields(b);
}

bool Append(const PurchaseRecord& record) {
    UserData* user = UserData::GetInstance();
    if (!user->purchaseRecordList) {
        engine::Debug::LogError("Purchase: the pending purchases are not loaded; a payment is not kept");
        return false;
    }
    auto& list = user->purchaseRecordList->list;
    // The store may report one payment to two listeners (a screen and the keeper of a closed screen's).
    if (!record.oder.empty() && std::any_of(list.begin(), list.end(), [&](const PurchaseRecord& r) {
            return SamePayment(r, record);
        }))
        return true;
    // Records without an order id skip the duplicate check and are added each time.
    list.push_back(record);
    return user->WritePurchaseRecord();
}

bool Erase(const PurchaseRecord& record) {
    UserData* user = UserData::GetInstance();
    if (!user->purchaseRecordList) return false;
    auto& list = user->purchaseRecordList->list;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const PurchaseRecord& r) { return SamePayment(r, record); });
    if (it == list.end()) {
        engine::Debug::LogWarning("Purchase: the payment " + record.identifier + " was not pending");
        return false;
    }
    list.erase(it);
    user->WritePurchaseRecord();
    // True means the record was found and removed from memory; the result of the write is not
    // passed on.
    return true;
}

std::vector<PurchaseRecord> Records() {
    // The caller gets a copy, so it can call Erase while going through the result.
    UserData* user = UserData::GetInstance();
    return user->purchaseRecordList ? user->purchaseRecordList->list : std::vector<PurchaseRecord>{};
}

}  // namespace pending_purchases
