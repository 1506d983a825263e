#pragma once
// The store payments that the game server has not confirmed yet: the list `purchaseRecordList` of UserData
// and its file "purchase_<user_id>.txt" in the persistent data folder, which UserData reads at login.
//
// The file is the list as JSON without indentation, {"list":[{...}, ...]}, each record with its eleven keys
// in their declared order (numbers for channel, item_id, cashNum and coinNum, texts for the rest, "" for a
// text never set), newest record last. Every change rewrites it whole, crash-safely, keeping the last good
// copy (a damaged file is moved aside and logged by the reader, never read as an empty list and written
// over).
//
// A record leaves the list only through Erase, which the purchase flow and the restore call on a final
// answer of the server. It finds the record by its store order id (several purchases may wait at once), or,
// for a record without one, by all its fields.
#include <string>

#include "data/UserRecords.h"

namespace pending_purchases {

// Appends the record and rewrites the file; false (logged) when the list is not loaded or the file could
// not be written. The record stays in memory either way, so the running verification can still finish.
bool Append(const PurchaseRecord& record);
// Removes that record (see above) and rewrites the file; false when it is not in the list.
bool Erase(const PurchaseRecord& record);
// The records now waiting, oldest first (empty when not loaded).
std::vector<PurchaseRecord> Records();
// True when both name the same store payment.
bool SamePayment(const PurchaseRecord& a, const PurchaseRecord& b);

}  // namespace pending_purchases
