/*
 * Referees a two-seat LAN match by keeping the current set and shot and accepting only reports
 * that fit them. SaveScore stores a shot, recounts the set points, checks for the end and then
 * moves on; GetScore lets the waiting phone poll for that shot, and is also where an opponent's
 * expired clock moves the match on. Both seats' ready calls start the match, while heartbeats
 * track who is still there and carry emoji across. Once the match is over, a staked win waits
 * unfinished until a settlement is applied or given up, and CheckFinish reports the outcome.
 */
#include "lan/GameController.h"

#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "duel/DuelRules.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace WifiPvp {

namespace {

// CalcBigScore also uses this shape for a shoot-off arrow that is missing, so a missing and a
// timed-out arrow compare alike. It passes IsPlausibleShot, so a phone may report it itself.
OneShotData TimedOutShot() {
    OneShotData shot;
    shot.valid = false;
    shot.result = 0;
    shot.distance = -1.0f;
    shot.angle = -1.0f;
    return shot;
}

// Assigning a fresh Player drops the shots, ready flags, queued emoji and heartbeat time of
// whoever sat here before. The card goes in afterwards, or the reset would wipe it.
void ResetSeat(Player& p, std::optional<SinglePlayerData> card) {
    p = Player();
    p.playerData = std::move(card);
}

}  // namespace

GameController::GameController() : GameController(Services{}) {}

GameController::GameController(Services services) : services_(std::move(services)) {
    Init();
}

int64_t GameController::Now() const {
    return services_.clock ? services_.clock() : engine::Clock::NowUnixSeconds();
}

bool GameController::IsBetStep(int64_t value) {
    return std::find(kBetSteps.begin(), kBetSteps.end(), value) != kBetSteps.end();
}

bool GameController::IsPlausibleShot(const OneShotData& shot) {
    // Infinity would pass the distance >= 0 tests below, so non-finite numbers are refused first.
    if (!std::isfinite(shot.angle) || !std::isfinite(shot.distance)) return false;
    if (shot.valid)
        return shot.result >= DuelRules::kMinGrade && shot.result <= DuelRules::kMaxGrade && shot.distance >= 0;
    return (shot.result == -1 || shot.result == 0) && (shot.distance == -1.0f || shot.distance >= 0);
}

void GameController::Init() {
    for (Player& p : players) ResetSeat(p, std::nullopt);
    firstPlayer = 0;
    uploaded = false;
    playerCount = 0;
    currentRound = 1;
    currentShoot = 1;
    status.reset();
    target.reset();
    bet = 0;
    winner = loser = 0;
    startTime = 0;
    entry = 0;
    matchStarted_ = false;
    over_ = false;
    settled_ = false;
    // Zero lies below the first set and below the first shot key, which is 1, so the first ready
    // and the first learned shot can both restart the clock.
    readyRound_ = {};
    learnedKey_ = 0;
}

void GameController::Stop() {
    uploaded = false;
    winner = loser = 0;
}

void GameController::CreateRoom(SinglePlayerData card) {
    playerCount = 1;
    card.player_index = 1;
    card.head_url.reset();
    bet = card.bet;
    entry = card.entry_id;
    ResetSeat(GetPlayer(1), std::move(card));
    GetPlayer(1).isIn = true;
}

GameController::JoinResult GameController::JoinRoom(SinglePlayerData card) {
    if (playerCount <= 0) return JoinResult::NoRoom;
    // Seat 2 is free only while the host is alone and the match has not begun.
    if (playerCount >= 2 || matchStarted_) return JoinResult::Full;
    playerCount = 2;
    card.player_index = 2;
    // The room's arena wins over whatever the joiner's card names, so both cards agree on it.
    card.entry_id = entry;
    card.head_url.reset();
    ResetSeat(GetPlayer(2), std::move(card));
    GetPlayer(2).isIn = true;
    return JoinResult::Joined;
}

RoomInfo GameController::GetRoomInfo(int seat) const {
    RoomInfo info;
    info.player_count = playerCount;
    info.other_player = GetOtherPlayer(seat).playerData;
    info.bet = bet;
    return info;
}

RoomInfo GameController::QuitRoom() {
    playerCount = 1;
    for (Player& p : players) p.isRoomReady = false;
    RoomInfo info;
    info.player_count = playerCount;
    // The reply goes to the leaving seat 2, whose other player is the host.
    info.other_player = GetPlayer(1).playerData;
    return info;
}

RoomStatus GameController::RoomReady(int seat) {
    // A ready from a host sitting alone does not count; it has to be sent again after somebody
    // joins.
    GetPlayer(seat).isRoomReady = playerCount > 1;
    // Conditions and target are drawn at the first ready and kept until Init, so both phones
    // receive the same ones however often they ask.
    if (!status) status = services_.rounds ? services_.rounds(entry) : std::array<OneRoundState, 4>{};
    if (!target) target = services_.target ? services_.target(entry) : TargetData{};
    firstPlayer = 0;
    RoomStatus s;
    s.isStart = players[0].isRoomReady && players[1].isRoomReady;
    // Both phones may repeat their ready after the start. Without the matchStarted_ test each
    // repeat would push the first shot's deadline back.
    if (s.isStart && !matchStarted_) {
        matchStarted_ = true;
        StartTimer();
    }
    s.firstIndex = firstPlayer + 1;
    s.targetData = target;
    s.oneRoundStates.assign(status->begin(), status->end());
    s.other_player = GetOtherPlayer(seat).playerData;
    return s;
}

GameReadyRps GameController::GameReady(int seat) {
    GetPlayer(seat).isGameReady = true;
    int& last = readyRound_[static_cast<size_t>(seat - 1)];
    // Each seat can restart the clock once in a set. If seat 1 sends ready twice in set 2, the
    // second call finds last equal to 2 and leaves the clock running.
    if (!over_ && last < currentRound) {
        last = currentRound;
        StartTimer();
    }
    firstPlayer = 0;
    GameReadyRps r;
    r.firstIndex = firstPlayer + 1;
    return r;
}

bool GameController::IsSeatsShot(int seat, int shoot) const {
    return DuelRules::SeatOfShot(shoot) == seat;
}

PlayerDataWrapper GameController::Reply(int seat, int32_t round, int32_t shoot, const char* code,
                                        bool success) const {
    PlayerDataWrapper w;
    w.code = code;
    w.success = success ? "true" : "false";
    // Self and other are filled from the asking seat's view, so the two phones get the same state
    // mirrored.
    w.data.self = GetPlayer(seat);
    w.data.otherPlayer = GetOtherPlayer(seat);
    w.data.currentRound = round;
    w.data.currentShoot = shoot;
    w.data.firstPlayer = firstPlayer + 1;
    return w;
}

bool GameController::CheckTimeout(int seat) {
    // Exactly 30 seconds is still in time; in whole seconds the clock runs out at 31. The test on
    // over_ keeps a late query from overwriting shots of a finished match.
    if (over_ || Now() - startTime <= shootTimeout) return false;
    // The set number indexes score, which holds sets 1 to RoundNo, so it is checked before the
    // write.
    if (currentRound >= 1 && currentRound <= RoundNo)
        GetPlayer(seat).score[static_cast<size_t>(currentRound - 1)]
                             [static_cast<size_t>(DuelRules::ArrowOfShot(currentShoot, currentRound))] = TimedOutShot();
    return true;
}

PlayerDataWrapper GameController::SaveScore(const OneRoundShotDataPvP& report) {
    const int s = report.playerIndex;
    // Taken before RollToNextShoot, so the reply names the shot that was reported and not the one
    // that follows it.
    const int32_t round = currentRound;
    const int32_t shoot = currentShoot;
    if (over_ || report.round != currentRound || report.shoot != currentShoot || !IsSeatsShot(s, report.shoot) ||
        !report.shootData || !IsPlausibleShot(*report.shootData))
        return Reply(s, round, shoot, "1004", false);
    // A late report is replaced by a timed-out shot, but the turn does not move here. The
    // opponent's next GetScore finds the clock expired and rolls on.
    if (CheckTimeout(s)) return Reply(s, round, shoot, "1003", false);

    GetPlayer(s).score[static_cast<size_t>(report.round - 1)]
                      [static_cast<size_t>(DuelRules::ArrowOfShot(report.shoot, report.round))] = *report.shootData;
    // The order matters: the recount needs the new shot stored, CheckGameOver needs the new
    // points, and both judge by currentShoot, which the roll changes. The clock is not restarted
    // here but when the opponent learns of the shot.
    CalcBigScore();
    if (CheckGameOver()) SetGameOver();
    RollToNextShoot();
    return Reply(s, round, shoot, "200", true);
}

PlayerDataWrapper GameController::GetScore(const OneRoundShotDataPvP& query) {
    const int a = query.playerIndex;
    const int o = 3 - a;
    if (query.round < 1 || query.round > RoundNo || query.shoot < 1 || query.shoot > ShootNo)
        return Reply(a, currentRound, currentShoot, "1004", false);
    const bool ownShot = IsSeatsShot(a, currentShoot);
    // The shot the asker can be waiting for: the current one if it is the opponent's, else the one
    // before it.
    const int waitedFor = currentShoot - (ownShot ? 1 : 0);
    // Sets are flattened onto one scale of four shots each, so the distance holds across a set
    // boundary. With set 2, shot 1 current and the asker's own, waitedFor is 0; a query for set 1,
    // shot 4 gives 4 + 4 * (1 - 2) = 0 and is accepted. One shot of slack either way is allowed.
    if (std::abs(query.shoot + ShootNo * (query.round - currentRound) - waitedFor) > 1)
        return Reply(a, currentRound, currentShoot, "1004", false);

    // Only the opponent's own shot clock can run out on it.
    if (!ownShot && CheckTimeout(o)) {
        CalcBigScore();
        if (CheckGameOver()) SetGameOver();
        // The timed-out shot may have decided the match. If so the position stays where it is;
        // otherwise the next shot begins with a full clock.
        if (!over_) {
            RollToNextShoot();
            StartTimer();
        }
        return Reply(a, currentRound, currentShoot, "1006", false);
    }

    const auto& stored = GetPlayer(o).score[static_cast<size_t>(query.round - 1)]
                                           [static_cast<size_t>(DuelRules::ArrowOfShot(query.shoot, query.round))];
    if (!stored) return Reply(a, currentRound, currentShoot, "201", true);
    // The asker learns of the shot before its own: its turn begins, once per shot.
    if (!over_ && ShotKey(query.round, query.shoot) == CurrentKey() - 1 && learnedKey_ != CurrentKey()) {
        learnedKey_ = CurrentKey();
        StartTimer();
    }
    return Reply(a, currentRound, currentShoot, "200", true);
}

void GameController::CalcBigScore() {
    // Points are counted from zero over the finished sets every time, so calling this twice
    // changes nothing.
    std::array<int, 2> points{};
    auto award = [&points](DuelRules::Award w) {
        // A tied set fails neither test, so both seats gain a point.
        if (w != DuelRules::Award::Second) ++points[0];
        if (w != DuelRules::Award::First) ++points[1];
    };
    for (int round = 1; round <= RoundNo; ++round) {
        // The running set counts once its last shot is current, which is why this has to run after
        // the shot is stored and before the roll.
        bool complete = round < currentRound || (round == currentRound && currentShoot >= DuelRules::ShotsInSet(round));
        if (!complete) break;
        const auto& s1 = players[0].score[static_cast<size_t>(round - 1)];
        const auto& s2 = players[1].score[static_cast<size_t>(round - 1)];
        if (round < DuelRules::kShootOffSet) {
            // An arrow without a stored shot counts as grade 0.
            auto grade = [](const std::optional<OneShotData>& shot) { return shot ? shot->result : 0; };
            award(DuelRules::CompareTotals(DuelRules::SetTotal(grade(s1[0]), grade(s1[1])),
                                           DuelRules::SetTotal(grade(s2[0]), grade(s2[1]))));
        } else {
            OneShotData none = TimedOutShot();
            const OneShotData& a = s1[0] ? *s1[0] : none;
            const OneShotData& b = s2[0] ? *s2[0] : none;
            award(DuelRules::CompareShootOff(a.valid, a.distance, b.valid, b.distance));
        }
    }
    players[0].bigScore = points[0];
    players[1].bigScore = points[1];
}

bool GameController::CheckGameOver() {
    // A match can end only on the last shot of a set, so points already enough to win are not
    // acted on in mid-set.
    if (currentShoot < DuelRules::ShotsInSet(currentRound)) return false;
    return DuelRules::MatchDecided(currentRound, players[0].bigScore, players[1].bigScore);
}

void GameController::SetGameOver() {
    if (over_) return;
    over_ = true;
    for (Player& p : players) p.isGameOver = true;
    // Equal points leave winner and loser at 0, which later steps read as a draw with nothing to
    // settle.
    if (players[0].bigScore != players[1].bigScore) {
        winner = players[0].bigScore > players[1].bigScore ? 1 : 2;
        loser = 3 - winner;
    }
    SetShouldUpload();
}

void GameController::SetShouldUpload() {
    if (!services_.loggedIn) {
        engine::Debug::Log("离线模式");
        // Offline, the result is finished at once, but a staked win is marked as not settled
        // because no balances can be fetched.
        settled_ = bet == 0 || winner == 0;
        uploaded = true;
    } else if (bet == 0) {
        engine::Debug::Log("赌注是0");
        settled_ = true;
        uploaded = true;
    } else if (winner == 0) {
        engine::Debug::Log("winner 是 空");
        settled_ = true;
        uploaded = true;
    } else if (services_.onShouldUpload) {
        // uploaded stays false here, so CheckFinish keeps answering unfinished until
        // ApplySettlement or SettleWithoutBalances is called.
        services_.onShouldUpload();
    }
}

void GameController::RollToNextShoot() {
    ++currentShoot;
    if (currentShoot > ShootNo) {
        ++currentRound;
        currentShoot = 1;
    }
}

BattleHeartBeatWrapper GameController::UpdateHeartBeat(int seat) {
    BattleHeartBeatWrapper w;
    w.data.playerIndex = seat;
    w.data.playerCount = playerCount;
    w.data.emoji = GetOtherEmoji(seat);
    w.data.bet = bet;
    const int64_t now = Now();
    Player& other = GetOtherPlayer(seat);
    // A time of -1 marks a seat that has not beaten yet and is not timed. If the last beat was at
    // 100, the seat is still in at 104 and counts as gone at 105.
    if (!over_ && other.lastHeartBeatTime != -1 && now - other.lastHeartBeatTime > heartBeatTimeout - 1) {
        other.isIn = false;
        other.isRoomReady = false;
        playerCount = 1;
    }
    GetPlayer(seat).lastHeartBeatTime = now;
    return w;
}

bool GameController::SendEmoji(int seat, int emoji) {
    if (emoji == -1) return true;
    if (emoji < 0 || emoji > 7) return false;
    auto& queue = GetPlayer(seat).emojiQueue;
    // The emoji waits in the sender's own queue until the other seat's heartbeat takes it. A full
    // queue drops it and still reports success.
    if (queue.size() < kEmojiQueueLimit) queue.push_back(emoji);
    return true;
}

// Hands over one emoji per call, oldest first, so several sent quickly arrive over as many
// heartbeats.
int GameController::GetOtherEmoji(int seat) {
    auto& queue = GetOtherPlayer(seat).emojiQueue;
    if (queue.empty()) return -1;
    int e = queue.front();
    queue.erase(queue.begin());
    return e;
}

bool GameController::ChangeBet(int seat, int64_t newBet) {
    // The check runs on the 64-bit value, so a number too large for bet is refused before it is
    // narrowed.
    if (matchStarted_ || !IsBetStep(newBet)) return false;
    bet = static_cast<int32_t>(newBet);
    return true;
}

GameOverData GameController::CheckFinish(int seat) const {
    GameOverData d;
    d.isFinished = uploaded;
    d.player = GetPlayer(seat).playerData;
    d.settled = uploaded && settled_;
    return d;
}

std::optional<GameController::Settlement> GameController::PendingSettlement() const {
    // Empty for a draw, after Stop, and once the result is finished, so a settlement is not asked
    // for again afterwards.
    if (uploaded || winner == 0) return std::nullopt;
    const auto& w = GetPlayer(winner).playerData;
    const auto& l = GetPlayer(loser).playerData;
    Settlement s;
    s.winnerId = w ? w->user_id : std::string();
    s.loserId = l ? l->user_id : std::string();
    s.bet = bet;
    return s;
}

void GameController::ApplySettlement(const ResultWapper& answer) {
    // The first outcome stands: a late answer cannot change balances once the settlement was
    // applied or given up.
    if (uploaded) return;
    // Each seat takes one entry of the answer: the winner's seat first, then the loser's, each the first
    // entry with its id that no seat took yet. Two phones logged in with one id thus get one entry each
    // (in the order the settlement named them) instead of both the first.
    std::vector<bool> taken(answer.data.list.size(), false);
    int matched = 0;
    for (int seat : {winner, loser}) {
        if (!IsSeat(seat)) continue;
        auto& card = GetPlayer(seat).playerData;
        if (!card) continue;
        for (size_t i = 0; i < answer.data.list.size(); ++i) {
            if (taken[i] || answer.data.list[i].user_id != card->user_id) continue;
            taken[i] = true;
            // The new balance goes into the seat's card, which CheckFinish hands to that phone.
            card->total_coin = answer.data.list[i].current_coin;
            ++matched;
            break;
        }
    }
    // An answer that does not name both players leaves the result finished but not paid.
    settled_ = matched == 2;
    if (!settled_) engine::Debug::LogWarning("LAN: the settlement answer does not name both players");
    uploaded = true;
}

void GameController::SettleWithoutBalances() {
    settled_ = false;
    uploaded = true;
}

}  // namespace WifiPvp
