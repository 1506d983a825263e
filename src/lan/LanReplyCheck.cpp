/*
 * Tests decoded replies field by field, from single shots up to whole records, and converts scores
 * for the duel state. The checks only read their argument and answer yes or no; list sizes are
 * compared exactly, so code after them can index sets and arrows directly. ToGrades checks nothing
 * itself and belongs after PlayerDataOk.
 */
#include "lan/LanReplyCheck.h"

#include <cmath>

#include "duel/DuelRules.h"
#include "lan/GameController.h"

namespace LanReplyCheck {

namespace {

bool ScoreOk(const std::vector<std::vector<std::optional<OneShotData>>>& score) {
    if (score.size() != static_cast<size_t>(WifiPvp::GameController::RoundNo)) return false;
    for (const auto& set : score) {
        if (set.size() != static_cast<size_t>(DuelRules::kArrowsPerSet)) return false;
        // An unset shot passes, since an arrow not yet taken is null.
        for (const auto& shot : set)
            if (shot && !WifiPvp::GameController::IsPlausibleShot(*shot)) return false;
    }
    return true;
}

bool SeatOk(const WifiPvp::Player& p) {
    return ScoreOk(p.score) && p.bigScore >= 0 && p.bigScore <= WifiPvp::GameController::RoundNo;
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

bool PlayerDataOk(const PlayerData& d) {
    if (d.currentRound < 1 || d.currentRound > WifiPvp::GameController::RoundNo) return false;
    if (d.currentShoot < 1 || d.currentShoot > WifiPvp::GameController::ShootNo) return false;
    return SeatOk(d.self) && SeatOk(d.otherPlayer);
}

bool CardOk(const SinglePlayerData& c) {
    if (c.player_index != 1 && c.player_index != 2) return false;
    // Category ids: bows 1xx, arrows 2xx, sights 3xx.
    auto kind = [](int id, int hundred) { return id / 100 == hundred; };
    // Integer division keeps the hundreds: 100 to 199 passes as a bow, 200 does not.
    return kind(c.bow, 1) && kind(c.arrow, 2) && kind(c.sight, 3) && c.head >= 0 && c.bet >= 0;
}

bool TargetNameOk(const std::string& name) {
    static const std::string prefix = "Target_";
    // "Target_" has 7 characters, so names of 8 to 64 in all pass; the character loop then shuts
    // out dots and slashes.
    if (name.size() <= prefix.size() || name.size() > 64 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
    return true;
}

bool RoomStatusOk(const RoomStatus& s) {
    // Before the start the other fields are not looked at, so a caller must not use them while
    // isStart is false.
    if (!s.isStart) return true;
    if (s.firstIndex != 1 && s.firstIndex != 2) return false;
    if (!s.targetData || !TargetNameOk(s.targetData->name) || !Finite(s.targetData->speed)) return false;
    if (s.oneRoundStates.size() != static_cast<size_t>(WifiPvp::GameController::RoundNo)) return false;
    // Finiteness comes first because NaN compares false both ways and would slip past the range
    // test.
    for (const OneRoundState& r : s.oneRoundStates)
        if (!Finite(r.distance) || r.distance <= 0.0f || r.distance > 200.0f || !Finite(r.speed)) return false;
    return s.other_player && CardOk(*s.other_player);
}

bool RoomInfoOk(const RoomInfo& info) {
    if (info.player_count < 0 || info.player_count > 2 || info.bet < 0) return false;
    return !info.other_player || CardOk(*info.other_player);
}

OneVsOneGameConfig::Grades ToGrades(const std::vector<std::vector<std::optional<OneShotData>>>& score) {
    OneVsOneGameConfig::Grades grades;
    for (const auto& set : score) {
        std::vector<std::shared_ptr<OneShotData>> arrows;
        for (const auto& shot : set) arrows.push_back(shot ? std::make_shared<OneShotData>(*shot) : nullptr);
        grades.push_back(std::move(arrows));
    }
    return grades;
}

}  // namespace LanReplyCheck
