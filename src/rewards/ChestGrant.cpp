/*
 * Turns a server's chest answer into changes of the player's cash, coins and items. A caller first
 * passes the response to Read, then hands the parsed chest to Grant. Both Grant overloads end in
 * Apply, which filters the reward through Usable and KnownCards, writes the balances and cards
 * inside one Grant scope, and returns the filtered reward for display. Read and Grant must be
 * given the same Cash mode, because only FromAnswer makes Read demand the balance that Grant then
 * writes.
 */
#include "rewards/ChestGrant.h"

#include <set>
#include <string>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "net/AcceptedAnswer.h"

namespace {

// The category an item id names: the id itself for three digits, its first three digits for a level row.
int CategoryOf(int id) {
    // Ids below 100, negative ones too, share category 0; from there on 10701 gives "107", so 107.
    if (id < 100) return 0;
    std::string digits = std::to_string(id);
    return std::stoi(digits.substr(0, 3));
}

void Skip(std::string_view where, const std::string& what) {
    engine::Debug::LogWarning(std::string(where) + ": " + what + " skipped");
}

OpenBoxReward Apply(const OpenBoxReward& given, const int* currentCash, std::string_view where) {
    // Has to run before AddItem: Usable decides first_get from the items owned at this moment.
    OpenBoxReward reward = ChestGrant::Usable(given, where);
    // The balances and the cards land on disk together or not at all.
    Grant grant{std::string(where)};
    UserData* user = UserData::GetInstance();
    // A given balance replaces the old one and reward.cash is left out: with 100 held, 20 in the
    // chest and 70 in the answer, the result is 70; with a null pointer it is 120.
    user->SetCash(currentCash ? *currentCash : user->GetCash() + reward.cash, true);
    user->SetCoin(user->GetCoin() + reward.coin, true);
    GameData* game = GameData::GetInstance();
    for (const OpenBoxOneCard& card : reward.cards) game->AddItem(card.id, card.count, true);
    if (!reward.cards.empty()) game->RefreshAndUpdateItemTable();
    grant.Commit();
    return reward;
}

}  // namespace

bool ChestGrant::Read(const NetResponse& response, OpenBoxData& out, std::string_view where, Cash cash) {
    OpenBoxCondom answer;
    bool ok = cash == Cash::FromAnswer
                  ? AcceptedAnswer::Read(response, answer, where,
                                         {{"success", AnswerField::Text},
                                          {"data.reward", AnswerField::Object},
                                          {"data.current_cash", AnswerField::Integer}})
                  : AcceptedAnswer::Read(response, answer, where,
                                         {{"success", AnswerField::Text}, {"data.reward", AnswerField::Object}});
    if (!ok) return false;
    // Reached only after acceptance, so a refused answer leaves the caller's `out` as it was.
    out = std::move(answer.data);
    return true;
}

std::vector<OpenBoxOneCard> ChestGrant::KnownCards(const std::vector<OpenBoxOneCard>& cards,
                                                   std::string_view where) {
    const auto& items = GameData::GetInstance()->ItemData;
    std::vector<OpenBoxOneCard> known;
    for (const OpenBoxOneCard& card : cards) {
        if (!items.count(CategoryOf(card.id))) {
            Skip(where, "card of unknown item " + std::to_string(card.id));
        } else if (card.count <= 0) {
            Skip(where, "card of item " + std::to_string(card.id) + " with count " + std::to_string(card.count));
        } else {
            known.push_back(card);
        }
    }
    return known;
}

OpenBoxReward ChestGrant::Usable(const OpenBoxReward& reward, std::string_view where) {
    OpenBoxReward usable;
    usable.coin = reward.coin;
    usable.cash = reward.cash;
    if (usable.coin < 0) {
        Skip(where, "negative coins " + std::to_string(usable.coin));
        usable.coin = 0;
    }
    if (usable.cash < 0) {
        Skip(where, "negative cash " + std::to_string(usable.cash));
        usable.cash = 0;
    }
    usable.cards = KnownCards(reward.cards, where);
    // "New" is what the player owned before this grant says, whatever the answer claims.
    const auto& owned = GameData::GetInstance()->OwnItemDic;
    std::set<int> seen;
    for (OpenBoxOneCard& card : usable.cards) {
        const int category = CategoryOf(card.id);
        // Cards 10701 and 10702 share category 107: if it was not owned, insert succeeds for the
        // first card only, so just that one is marked new.
        card.first_get = !owned.count(category) && seen.insert(category).second;
    }
    return usable;
}

OpenBoxReward ChestGrant::Grant(const OpenBoxData& chest, Cash cash, std::string_view where) {
    return Apply(chest.reward, cash == Cash::FromAnswer ? &chest.current_cash : nullptr, where);
}

OpenBoxReward ChestGrant::Grant(const OpenBoxReward& reward, std::string_view where) {
    return Apply(reward, nullptr, where);
}
