/*
 * Runs the bookkeeping of a duel: whose turn it is, which set is on, what both sides have shot and
 * how many sets each has won. The state is static, so a change made through one call is seen by
 * all the others. CheckData or CheckChallengeData first makes a recording complete enough to play,
 * and Init then clears the score. Each shot is booked into the slot given by round and turnCount,
 * then AdvanceTurn moves these two on, then DecideAfterSet looks at the finished set; booking
 * after the advance would fill the wrong slot. When the match is over, the local player's shots
 * can be packed as a record or as upload data.
 */
#include "duel/OneVsOneGameConfig.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/DuelRules.h"
#include "duel/RealPVPGameData.h"
#include "engine/Resources.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "gameplay/GameShare.h"

namespace {

// Distances of a recorded set drawn when the recording lacks them: inside ring 1 for a set, inside ring 5
// for the shoot-off.
constexpr float kSetDistanceMax = 0.8f;
constexpr float kShootOffDistanceMax = 0.5f;
// The conditions of a set that a recording lacks altogether.
constexpr float kFallbackDistance = 18.0f;

// Made on the first GetInstance and dropped by ResetForTests, so a pointer kept from GetInstance
// does not outlive that reset. The duel's state is in static members and does not depend on this
// object.
std::unique_ptr<OneVsOneGameConfig> g_instance;

// The bool exists only so that the lambda runs during static initialisation and registers the
// reset without a caller.
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { OneVsOneGameConfig::ResetForTests(); });
    return true;
}();

const char* kBigScore = "计算大比分：  第";

}  // namespace

OneVsOneGameConfig* OneVsOneGameConfig::GetInstance() {
    if (!g_instance) g_instance = std::make_unique<OneVsOneGameConfig>();
    return g_instance.get();
}

// A null slot means "not shot yet", which is how the rest of the code tells a missing arrow from a
// poor one. The shoot-off gets as many slots as a normal set, but only its slot 0 is scored.
OneVsOneGameConfig::Grades OneVsOneGameConfig::EmptyGrades() {
    return Grades(DuelRules::kShootOffSet, std::vector<std::shared_ptr<OneShotData>>(DuelRules::kArrowsPerSet));
}

// Reads the opening seat from first_index, so that must be settled before the call. The recording,
// the challenge record and curEntry are left as they are, so they can be filled in beforehand.
void OneVsOneGameConfig::Init() {
    turn = RealPVPGameData::first_index;
    round = 1;
    turnCount = 0;
    palyer1ShotIndex = 0;
    palyer2ShotIndex = 0;
    counter = kShotClock;
    limite = kShotClock;
    roundIncreaed = false;
    pvpover = false;
    willShootOff = false;
    Player1Grades = EmptyGrades();
    Player2Grades = EmptyGrades();
    Player1WonSet = 0;
    Player2WonSet = 0;
    loseGift.reset();
    LogicRound = 1;
    LogicTurnCount = 0;
    totalRounds = 1;
    hasGetWifiResult = false;
}

// Below mode 4 the local player is taken to be seat 1, while AdvanceTurn switches between my_index
// and other_index in every mode. The two agree there only while my_index is 1.
bool OneVsOneGameConfig::IsMyTurn() {
    if (GameShare::CurMode >= 4) return turn == RealPVPGameData::my_index;
    return turn == 1;
}

bool OneVsOneGameConfig::IsMeFirst() {
    return RealPVPGameData::first_index == RealPVPGameData::my_index;
}

// Turns a shot number within the set, counted from 1 over both seats, into an arrow slot. Callers
// pass turnCount + 1 for the shot being taken, since turnCount holds the shots already finished.
// The second argument is ignored: the set is the current round.
int OneVsOneGameConfig::TurnIndex(int shotCount, int) {
    return DuelRules::ArrowOfShot(shotCount, round);
}

// Must run before AdvanceTurn, because the slot comes from the current turnCount. A null shot is
// logged and stored, and so still counts as not shot. closesWhenIAmFirst says in which case this
// side shoots last: if the local player opens, the opponent's booking (true) closes the set and
// triggers the count, while the local player's booking (false) does not.
void OneVsOneGameConfig::Book(Grades& grades, std::shared_ptr<OneShotData> shot, bool closesWhenIAmFirst) {
    if (!shot) engine::Debug::Log("空了！！！！！！！！！！！");
    const int slot = TurnIndex(turnCount + 1);
    // After the shoot-off round is one past the last set; the clamp keeps the index inside the
    // table.
    const int set = std::clamp(round, 1, DuelRules::kShootOffSet) - 1;
    // The tables are empty after ResetForTests. A table that is too short is replaced as a whole,
    // together with the shots in it.
    if (grades.size() < DuelRules::kShootOffSet) grades = EmptyGrades();
    grades[static_cast<size_t>(set)][static_cast<size_t>(slot)] = std::move(shot);
    // The seat that does not open the set shoots its last arrow.
    if ((slot == 1 || round == kShootOff) && IsMeFirst() == closesWhenIAmFirst) CalcBigScore();
}

void OneVsOneGameConfig::SetCurrentGrade(std::shared_ptr<OneShotData> shot) {
    Book(Player1Grades, std::move(shot), false);
}

void OneVsOneGameConfig::SetCurrentGradeOpp(std::shared_ptr<OneShotData> shot) {
    Book(Player2Grades, std::move(shot), true);
}

namespace {

// The set counts from 1 but the slot from 0. Anything out of range gives null, the same answer as
// an arrow not shot, so callers need only one test.
std::shared_ptr<OneShotData> At(const OneVsOneGameConfig::Grades& grades, int set, int slot) {
    if (set < 1 || static_cast<size_t>(set) > grades.size()) return nullptr;
    const auto& arrows = grades[static_cast<size_t>(set - 1)];
    if (slot < 0 || static_cast<size_t>(slot) >= arrows.size()) return nullptr;
    return arrows[static_cast<size_t>(slot)];
}

}  // namespace

std::shared_ptr<OneShotData> OneVsOneGameConfig::GetSelfGrade(int set, int shot) {
    return At(Player1Grades, set, shot - 1);
}

std::shared_ptr<OneShotData> OneVsOneGameConfig::GetOppGrade(int set, int shot) {
    return At(Player2Grades, set, shot - 1);
}

// Gives the shot just booked only until AdvanceTurn; after that the same call looks at the next
// shot's slot and usually finds null.
std::shared_ptr<OneShotData> OneVsOneGameConfig::GetSelfCurrentGrade() {
    return At(Player1Grades, round, TurnIndex(turnCount + 1));
}

std::shared_ptr<OneShotData> OneVsOneGameConfig::GetOppCurrentGradeLocal() {
    return At(Player2Grades, round, TurnIndex(turnCount + 1));
}

std::shared_ptr<OneShotData> OneVsOneGameConfig::GetOppCurrentGrade() {
    // The LAN duel's shots come with the referee's replies, which the scene copies into Player2Grades; a
    // shot that is not there yet falls back to the opponent's previous one.
    if (GameShare::CurMode == 4) {
        if (auto shot = GetOppCurrentGradeLocal()) return shot;
        return GetOppPreGrade(Player2Grades);
    }
    // The challenge replays its record in step with the live match: the same round and turnCount
    // that book the local shots pick the recorded one.
    if (GameShare::CurMode != 5) return nullptr;
    return At(oppRecordData.grades, round, TurnIndex(turnCount + 1));
}

// On the very first shot of the match this asks for set 0, for which At returns null, so callers
// must expect null.
std::shared_ptr<OneShotData> OneVsOneGameConfig::GetOppPreGrade(const Grades& shots) {
    if (turnCount > 0) return At(shots, round, TurnIndex(turnCount));
    // The first shot of a set: the last shot of the set before (the shoot-off has one slot only).
    return At(shots, round - 1, round - 1 == kShootOff ? 0 : 1);
}

std::shared_ptr<OneShotData> OneVsOneGameConfig::GetOppPreGrade() {
    return GetOppPreGrade(GameShare::CurMode == 4 ? Player2Grades : oppRecordData.grades);
}

// Returns -1 when this side has no arrow in the set, which keeps an unplayed set apart from one
// that scored 0. If only one arrow is there, the other counts as 0.
int OneVsOneGameConfig::RoundTotal(const Grades& grades, int set) {
    std::shared_ptr<OneShotData> a = At(grades, set, 0);
    std::shared_ptr<OneShotData> b = At(grades, set, 1);
    if (!a && !b) return -1;
    return DuelRules::SetTotal(a ? a->result : 0, b ? b->result : 0);
}

int OneVsOneGameConfig::GetRoundTotalScoreSelf(int set) {
    return RoundTotal(Player1Grades, set);
}

int OneVsOneGameConfig::GetRoundTotalScoreOpp(int set) {
    return RoundTotal(Player2Grades, set);
}

// Counts all sets afresh instead of adding to the old score, so it can run again after the same
// set, as it does from Book and then DecideAfterSet. A tie gives a point to both sides: one set
// won and one tied makes 2:1.
void OneVsOneGameConfig::CalcBigScore() {
    int own = 0;
    int opp = 0;
    const size_t sets = std::min(Player1Grades.size(), Player2Grades.size());
    const int normalSets = static_cast<int>(std::min<size_t>(sets, DuelRules::kSets));
    for (int n = 1; n <= normalSets; ++n) {
        const int a = GetRoundTotalScoreSelf(n);
        const int b = GetRoundTotalScoreOpp(n);
        const std::string set = std::to_string(n);
        // A set is skipped only if neither side has shot in it. With one side at -1 it is still
        // compared, so the count is meant for finished sets.
        if (a == -1 && b == -1) {
            engine::Debug::Log(kBigScore + set + "局 _______ 无效");
            continue;
        }
        switch (DuelRules::CompareTotals(a, b)) {
            case DuelRules::Award::Both:
                ++own;
                ++opp;
                engine::Debug::Log(kBigScore + set + "局 _______ 平局");
                break;
            case DuelRules::Award::First:
                ++own;
                engine::Debug::Log("计算大比分： 第 " + set + "局 _______ 自己胜利");
                break;
            case DuelRules::Award::Second:
                ++opp;
                engine::Debug::Log(kBigScore + set + "局 _______ 对手胜利");
                break;
        }
    }
    if (sets >= DuelRules::kShootOffSet) {
        std::shared_ptr<OneShotData> mine = At(Player1Grades, kShootOff, 0);
        std::shared_ptr<OneShotData> theirs = At(Player2Grades, kShootOff, 0);
        if (!mine && !theirs) {
            engine::Debug::Log(std::string(kBigScore) + "4局 _______ 无效");
        } else {
            // The shoot-off goes by distance, not by grade. A missing or invalid arrow passes
            // false with distance 0, so the -1 placeholder of a timed-out arrow never enters the
            // comparison.
            const bool ownValid = mine && mine->valid;
            const bool oppValid = theirs && theirs->valid;
            switch (DuelRules::CompareShootOffLocal(ownValid, ownValid ? mine->distance : 0.0f, oppValid,
                                                    oppValid ? theirs->distance : 0.0f)) {
                case DuelRules::Award::First:
                    ++own;
                    engine::Debug::Log(std::string(kBigScore) + "4局 _______ 自己胜利");
                    break;
                case DuelRules::Award::Second:
                    ++opp;
                    engine::Debug::Log(std::string(kBigScore) + "4局 _______ 对手胜利");
                    break;
                case DuelRules::Award::Both:
                    ++own;
                    ++opp;
                    engine::Debug::Log(std::string(kBigScore) + "4局 _______ 平局");
                    break;
            }
        }
    }
    Player1WonSet = own;
    Player2WonSet = opp;
}

// Returns true when this shot ended the set. For example, after shot number kShotsPerSet of set 1,
// turnCount is back at 0, round is 2 and the result is true. Past the shoot-off neither branch
// applies and round stays put. roundIncreaed is only raised here, not lowered.
bool OneVsOneGameConfig::AdvanceTurn() {
    const int set = round;
    ++turnCount;
    // The local player's count is palyer1ShotIndex whichever seat it holds.
    if (turn == RealPVPGameData::my_index) {
        turn = RealPVPGameData::other_index;
        ++palyer1ShotIndex;
    } else {
        turn = RealPVPGameData::my_index;
        ++palyer2ShotIndex;
    }
    if (round == kShootOff) {
        if (turnCount == DuelRules::kShotsInShootOff) {
            turnCount = 0;
            ++round;
            roundIncreaed = true;
        }
    } else if (round < kShootOff && turnCount == DuelRules::kShotsPerSet) {
        palyer1ShotIndex = palyer2ShotIndex = 0;
        turnCount = 0;
        ++round;
        roundIncreaed = true;
    }
    return round != set;
}

// Call it after AdvanceTurn has moved round on: r is the coming set and r - 1 the last one
// finished. Once pvpover is set it stays so until Init or a reset.
bool OneVsOneGameConfig::DecideAfterSet() {
    const int r = round;
    // A challenge also ends when its record runs out, whatever the score, since there are no more
    // shots to replay. With three recorded sets that is when round reaches 4.
    if (GameShare::CurMode == 5 && r == GetTotalRoundsChallenge() + 1) {
        CalcBigScore();
        pvpover = true;
        return true;
    }
    // At round 3 two sets are finished, the earliest point at which the score is tested.
    if (r >= 3 && r <= kShootOffOver) {
        CalcBigScore();
        if (DuelRules::MatchDecided(r - 1, Player1WonSet, Player2WonSet)) pvpover = true;
    }
    return pvpover;
}

// A tie is not a win; GetSelfUploadData reports it separately.
bool OneVsOneGameConfig::IsWin() {
    return Player1WonSet > Player2WonSet;
}

// The set is clamped, so a round past the shoot-off still gets the shoot-off's conditions. The
// source depends on the mode: the challenge record in 5, the shared round states in 4, the chosen
// recording otherwise. An empty result means that source has nothing for the set.
std::optional<OneRoundState> OneVsOneGameConfig::RoundState(int set) {
    const size_t entry = static_cast<size_t>(std::clamp(set, 1, kShootOff) - 1);
    const std::vector<OneRoundState>* status = nullptr;
    if (GameShare::CurMode == 5) {
        status = &oppRecordData.status;
    } else if (GameShare::CurMode == 4) {
        if (RealPVPGameData::oneRoundStates) return (*RealPVPGameData::oneRoundStates)[entry];
        return std::nullopt;
    } else if (resData) {
        status = &resData->data.status;
    }
    if (!status || entry >= status->size()) return std::nullopt;
    return (*status)[entry];
}

float OneVsOneGameConfig::GetTargetDistance() {
    if (GameShare::CurMode == 4) return RealPVPGameData::GetTargetDistance(round);
    std::optional<OneRoundState> state = RoundState(round);
    return state ? state->distance : kFallbackDistance;
}

// Counts the sets in which the local player's first arrow is booked. An arrow marked invalid
// counts too, because only null is passed over.
int OneVsOneGameConfig::GetTotalRoundsNormal() {
    int n = 0;
    for (int set = 1; set <= DuelRules::kShootOffSet; ++set)
        if (At(Player1Grades, set, 0)) ++n;
    return n;
}

int OneVsOneGameConfig::GetTotalRoundsChallenge() {
    int n = 0;
    for (int set = 1; set <= DuelRules::kShootOffSet; ++set)
        if (At(oppRecordData.grades, set, 0)) ++n;
    return n;
}

// Works on its own copy and moves it into resData, so the caller's recording stays unchanged.
// Missing distances are drawn once here and then stay fixed for the match. Example: a valid set 2
// holding only 0.3 keeps it and gets one random distance up to 0.8, with a warning.
void OneVsOneGameConfig::CheckData(PvpCondom recording) {
    PvpData& data = recording.data;
    // Only ever grows the list; further recorded sets are kept.
    data.rounds.resize(std::max<size_t>(data.rounds.size(), DuelRules::kShootOffSet));
    for (int set = 1; set <= DuelRules::kShootOffSet; ++set) {
        OneRoundData& r = data.rounds[static_cast<size_t>(set - 1)];
        const bool shootOff = set == kShootOff;
        const size_t arrows = shootOff ? 1 : DuelRules::kArrowsPerSet;
        const float farthest = shootOff ? kShootOffDistanceMax : kSetDistanceMax;
        // Distances of a set not marked as valid are dropped even if they look usable, and the
        // loop below draws new ones without a warning.
        if (!r.vaild) r.shots.clear();
        // A recorded distance that is no distance at all is as good as missing.
        for (float& d : r.shots)
            if (!std::isfinite(d) || d < 0.0f) d = engine::Random::Range(0.0f, farthest);
        if (r.vaild && r.shots.size() < arrows)
            engine::Debug::LogWarning("OneVsOneGameConfig: set " + std::to_string(set) +
                                      " of the recording lacks distances; random ones stand in");
        while (r.shots.size() < arrows) r.shots.push_back(engine::Random::Range(0.0f, farthest));
    }
    // Sets without conditions repeat the last recorded ones, so the distance does not jump back to
    // the fallback in mid-match.
    if (data.status.size() < DuelRules::kShootOffSet) {
        OneRoundState last = data.status.empty() ? OneRoundState{kFallbackDistance, 0.0f} : data.status.back();
        data.status.resize(DuelRules::kShootOffSet, last);
    }
    resData = std::move(recording);
}

namespace {

// Stands in for a recorded arrow that cannot be replayed. It is not null, so the slot still counts
// as shot.
std::shared_ptr<OneShotData> TimedOut() {
    auto shot = std::make_shared<OneShotData>();
    shot->valid = false;
    shot->result = -1;
    shot->distance = -1.0f;
    shot->angle = -1.0f;
    return shot;
}

int KnownItem(int id, int fallback) {
    return GameData::GetInstance()->ItemData.count(id) ? id : fallback;
}

}  // namespace

// Repairs the record in place. On false the grades have already been cleared, but conditions, gear
// and target have not been checked, so the record must not be played.
bool OneVsOneGameConfig::CheckChallengeData(DataPvpData& record) {
    record.grades.resize(DuelRules::kShootOffSet);
    for (auto& set : record.grades) set.resize(DuelRules::kArrowsPerSet);
    // Counts the unbroken run of sets from the first, and must do so before the loop below changes
    // the slots. A record with sets 1 and 3 but no set 2 counts as one set played, and set 3 is
    // cleared.
    int played = 0;
    while (played < DuelRules::kShootOffSet && record.grades[static_cast<size_t>(played)][0]) ++played;
    for (int set = 1; set <= DuelRules::kShootOffSet; ++set) {
        auto& slots = record.grades[static_cast<size_t>(set - 1)];
        const size_t arrows = set == kShootOff ? 1 : DuelRules::kArrowsPerSet;
        for (size_t i = 0; i < slots.size(); ++i) {
            auto& shot = slots[i];
            if (set > played || i >= arrows) {
                // Past the sets played, and the shoot-off's second slot, hold nothing to replay.
                shot.reset();
                continue;
            }
            // Inside a played set a missing arrow, or a valid one with an impossible distance,
            // becomes a timed-out one, so the replay finds a shot in each slot it needs. The
            // continue keeps its -1 from the clamp below.
            if (!shot || (shot->valid && (!std::isfinite(shot->distance) || shot->distance < 0.0f))) {
                shot = TimedOut();
                continue;
            }
            shot->result = std::clamp(shot->result, DuelRules::kMinGrade, DuelRules::kMaxGrade);
        }
    }
    if (played == 0) {
        engine::Debug::LogWarning("OneVsOneGameConfig: the challenge record holds no set");
        return false;
    }
    if (record.status.size() < DuelRules::kShootOffSet) {
        OneRoundState last = record.status.empty() ? OneRoundState{kFallbackDistance, 0.0f} : record.status.back();
        record.status.resize(DuelRules::kShootOffSet, last);
    }
    // A distance of 0 is refused here as well, unlike an arrow's distance, where 0 is allowed.
    for (OneRoundState& state : record.status) {
        if (!std::isfinite(state.distance) || state.distance <= 0.0f) state.distance = kFallbackDistance;
        if (!std::isfinite(state.speed)) state.speed = 0.0f;
    }
    // Gear that the item table does not know falls back to the ids that the controller's Gear
    // starts with.
    record.opp_info.bow = KnownItem(record.opp_info.bow, 101);
    record.opp_info.arrow = KnownItem(record.opp_info.arrow, 201);
    record.opp_info.sight = KnownItem(record.opp_info.sight, 301);
    // Loading the template is the test for its existence; a name without one gets the basic
    // target.
    if (record.target.name.empty() || !engine::Resources::Load("prefab/Target/" + record.target.name))
        record.target.name = "Target_Basic";
    if (!std::isfinite(record.target.speed)) record.target.speed = 0.0f;
    return true;
}

PlayerInfoData OneVsOneGameConfig::SelfInfo() {
    UserData* user = UserData::GetInstance();
    PlayerInfoData info;
    info.user_name = user->user_name;
    info.country = user->GetNation();
    info.facebook_id = user->facebook_id;
    info.head = user->selectHead;
    info.bow = user->GetEquipBow();
    info.arrow = user->GetEquipArrow();
    info.sight = user->GetEquipSight();
    return info;
}

namespace {

// The new record is complete before it replaces the old one, so target and status may refer into
// the old selfRecordData. The next call overwrites what the returned reference shows. Copying the
// grades copies pointers, so the record shares its shots with Player1Grades.
const DataPvpData& KeepSelfRecord(const TargetData& target, const std::vector<OneRoundState>& status) {
    DataPvpData record;
    record.opp_info = OneVsOneGameConfig::SelfInfo();
    record.grades = OneVsOneGameConfig::Player1Grades;
    record.target = target;
    record.status = status;
    record.enrty = OneVsOneGameConfig::curEntry;
    OneVsOneGameConfig::selfRecordData = std::move(record);
    return *OneVsOneGameConfig::selfRecordData;
}

}  // namespace

// Pairs the local player's own shots with the target and conditions they were shot under, which
// come from the source; the source's shots are not used.
const DataPvpData& OneVsOneGameConfig::ConvertToDataPvpData(const PvpCondom& source) {
    return KeepSelfRecord(source.data.target, source.data.status);
}

const DataPvpData& OneVsOneGameConfig::ConvertToDataPvpData(const DataPvpData& source) {
    return KeepSelfRecord(source.target, source.status);
}

// The result is 1 for a win, 2 for a tie and 0 for a loss, with the local player's sets first in
// the score: 3 sets each gives 2 and "3:3". It relies on the won sets last counted by
// CalcBigScore.
ChallengeUploadData OneVsOneGameConfig::GetSelfUploadData() {
    ChallengeUploadData data;
    data.my_info = SelfInfo();
    data.grades = Player1Grades;
    data.result = Player1WonSet > Player2WonSet ? 1 : Player1WonSet == Player2WonSet ? 2 : 0;
    data.score = std::to_string(Player1WonSet) + ":" + std::to_string(Player2WonSet);
    return data;
}

// Leaves the grade tables empty rather than filled with null slots, and limite at 20; Init sets
// both up for a match.
void OneVsOneGameConfig::ResetForTests() {
    pvpEntry = 1;
    curEntry = EntryData();
    turn = 1;
    round = 1;
    turnCount = 0;
    palyer1ShotIndex = palyer2ShotIndex = 0;
    counter = kShotClock;
    limite = 20.0f;
    CurGrade = 0;
    roundIncreaed = pvpover = willShootOff = false;
    Player1Grades.clear();
    Player2Grades.clear();
    Player1WonSet = Player2WonSet = 0;
    CurTarget1.Reset();
    CurTarget2.Reset();
    Hand1.Reset();
    Hand2.Reset();
    HandBreath1.Reset();
    HandBreath2.Reset();
    player2Tex.reset();
    resData.reset();
    challenge_id.clear();
    oppRecordData = DataPvpData();
    selfRecordData.reset();
    rewardData.reset();
    loseGift.reset();
    LogicRound = 1;
    LogicTurnCount = 0;
    totalRounds = 1;
    battleData.reset();
    hasGetWifiResult = false;
    g_instance.reset();
}
