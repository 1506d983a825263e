/*
 * Fills one row of the challenge history from a ChallengeRecord. Start calls Init, which writes
 * the opponent's card, the totals and the per-set results; SetTotal and ShootOffText work the
 * figures out from the arrows, reading them through At. The record and the widget pointers must be
 * set before Start runs. Show and Write skip null widgets, so a row may lack some of them.
 */
#include "duel/ChallengeCareerCell.h"

#include <cstdlib>
#include <string>

#include "duel/DuelRules.h"
#include "engine/Format.h"

namespace {

// Sets count from 1 and slots from 0. A set or slot out of range gives null, the same as an arrow
// that was not shot; a negative slot turns into a huge size_t and fails the size check.
std::shared_ptr<OneShotData> At(const ChallengeCareerCell::Shots& shots, int set, int slot) {
    if (set < 1 || static_cast<size_t>(set) > shots.size()) return nullptr;
    const auto& arrows = shots[static_cast<size_t>(set - 1)];
    return static_cast<size_t>(slot) < arrows.size() ? arrows[static_cast<size_t>(slot)] : nullptr;
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Write(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

int ChallengeCareerCell::SetTotal(const Shots& shots, int set) {
    const auto a = At(shots, set, 0);
    const auto b = At(shots, set, 1);
    // An arrow that exists but is not valid still counts as shot, so two misses give the total of
    // 0 and 0, not -1.
    if (!a && !b) return -1;
    const int first = a && a->valid ? a->result : 0;
    const int second = b && b->valid ? b->result : 0;
    return DuelRules::SetTotal(first, second);
}

std::string ChallengeCareerCell::ShootOffText(const Shots& shots) {
    const auto shot = At(shots, DuelRules::kShootOffSet, 0);
    if (!shot || !shot->valid) return {};
    // A distance of 0.0123 is written as "1.23cm".
    return engine::Format("{0:F2}cm", shot->distance * 100.0f);
}

void ChallengeCareerCell::Start() {
    Init();
}

void ChallengeCareerCell::Init() {
    if (opp) {
        SinglePlayerData card;
        card.head = record.opp_info.head;
        card.name = record.opp_info.user_name;
        card.user_name = record.opp_info.user_name;
        card.facebook_id = record.opp_info.facebook_id;
        opp->playerData = card;
        opp->Refresh();
    }
    Show(oppObj, true);

    // Without a colon the whole text becomes A and B stays empty, which atoi reads as 0.
    const size_t colon = record.score.find(':');
    const std::string A = record.score.substr(0, colon);
    const std::string B = colon == std::string::npos ? std::string() : record.score.substr(colon + 1);
    const int a = std::atoi(A.c_str());
    const int b = std::atoi(B.c_str());
    const bool lost = record.result == 0;
    const bool won = record.result == 1;
    Show(selfWin, won);
    Show(oppWin, lost);
    Show(selfDraw, !won && !lost);
    Show(oppDraw, !won && !lost);
    if (lost) {
        // The stored order need not be the player's own: "4:6" on a win gives the player 6 and the
        // opponent 4.
        Write(selfScore, a < b ? A : B);
        Write(oppScore, a < b ? B : A);
    } else if (won) {
        Write(selfScore, a > b ? A : B);
        Write(oppScore, a > b ? B : A);
    } else {
        Write(selfScore, A);
        Write(oppScore, B);
    }
    Write(create_at, record.created_at);

    for (int k = 1; k <= DuelRules::kSets; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        const int p = SetTotal(record.self_grades, k);
        const int o = SetTotal(record.opp_grades, k);
        // One side without arrows is enough to hide all four marks.
        if (p == -1 || o == -1) {
            for (engine::GameObject* mark : {selfCups[i], oppCups[i], selfNoCups[i], oppNoCups[i]}) Show(mark, false);
            continue;
        }
        // On equal totals both sides get the cup.
        Show(selfCups[i], p >= o);
        Show(selfNoCups[i], p < o);
        Show(oppCups[i], o >= p);
        Show(oppNoCups[i], o < p);
        Write(selfScores[i], std::to_string(p));
        Write(oppScores[i], std::to_string(o));
    }
    // The shoot-off's distances whenever it was shot, whatever the set points say.
    const std::string own = ShootOffText(record.self_grades);
    const std::string other = ShootOffText(record.opp_grades);
    // Index 3 follows the three sets and holds the shoot-off text.
    if (!own.empty()) Write(selfScores[3], own);
    if (!other.empty()) Write(oppScores[3], other);
}
