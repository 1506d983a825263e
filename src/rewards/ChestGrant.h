#pragma once
// Applying an opened chest: the one place where a chest's content reaches the balances and the owned
// equipment, for every feature that opens or buys a chest (the chest slots, the quick open after a duel,
// the free and master chests, the campaign's star boxes).
//
// A server answer is taken only by the accepted-answer rule (net/AcceptedAnswer.h): code "200", success
// "true", "data.reward" an object and, for a paid opening, "data.current_cash" a whole number. Anything
// else grants nothing and the caller shows its failure tip.
//
// Granting: the cash first (added from the chest, or set to the balance the server gives after a payment),
// then the coins (added), then each card with AddItem (new-item marks on), then the item table is saved.
// Cards whose id names no category of the item table (ids below 100 among them), cards of no count and
// negative amounts are skipped with a log line: they would make owned items of nothing. A card is marked
// new (first_get) exactly when its item was not owned before the grant. The reward as granted is what the
// chest reveal shows.
//
//   OpenBoxData chest;
//   if (!ChestGrant::Read(response, chest, "SingleSlot: open", ChestGrant::Cash::FromAnswer)) { Fail(); return; }
//   OpenBoxReward shown = ChestGrant::Grant(chest, ChestGrant::Cash::FromAnswer, "SingleSlot: open");
#include <string_view>
#include <vector>

#include "net/NetResponse.h"
#include "rewards/OpenBoxReward.h"

class ChestGrant {
public:
    // Where the cash balance comes from.
    enum class Cash {
        Added,       // balance + the chest's cash (a chest opened for free)
        FromAnswer,  // the answer's current_cash (the server took a price); the chest's cash is not added
    };

    // The answer read by the accepted-answer rule; `out` is written only when it is accepted.
    static bool Read(const NetResponse& response, OpenBoxData& out, std::string_view where, Cash cash);

    // The cards the item table knows, in order; the others are logged and left out.
    static std::vector<OpenBoxOneCard> KnownCards(const std::vector<OpenBoxOneCard>& cards,
                                                  std::string_view where);
    // The reward without the entries that cannot be granted (see above).
    static OpenBoxReward Usable(const OpenBoxReward& reward, std::string_view where);

    // Grants the chest and returns the reward as granted.
    static OpenBoxReward Grant(const OpenBoxData& chest, Cash cash, std::string_view where);
    static OpenBoxReward Grant(const OpenBoxReward& reward, std::string_view where);
};
