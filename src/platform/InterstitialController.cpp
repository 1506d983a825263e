/*
 * Holds the player's daily counters and tests them against the country's rules. A login loads the
 * counters through ReadRecord, and SelectCondition copies the matching rules out of AllConditions.
 * Begin opens a path, ShouldShowInterstitial walks the rules for its situation, and End,
 * CostCashOpen, Show or RewardVideoShown closes it. The state is static and shared, and OpData
 * stays null until the first read, so the methods that use the counters check it first.
 */
#include "platform/InterstitialController.h"

#include <algorithm>
#include <exception>

#include "data/LoginRecords.h"
#include "data/UserData.h"
#include "data/UserRecords.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/GameUtil.h"

namespace {

// Built on each call, so the path follows the user logged in at that moment.
std::optional<std::string> RecordPath() {
    return user_records::PathFor("op_", UserData::GetInstance()->user_id, ".txt");
}

}  // namespace

// Each login reads the player's counters of the day.
REGISTER_LOGIN_ANSWER(InterstitialRecord, [](const LoginData&) { InterstitialController::ReadRecord(); });

// The remaining counters start at 0 through their member initialisers. The two lists need their
// six slots here, since IsWellFormed refuses other sizes.
LocalOperationData LocalOperationData::Fresh() {
    LocalOperationData data;
    data.date = std::to_string(engine::Clock::NowUnixSeconds());
    data.joinPvpRecord.assign(kSlots, 0);
    data.pageSwitchRecord.assign(kSlots, 0);
    return data;
}

// Compares calendar days, not elapsed time: counters reset at 23:59 are out of date one minute
// later.
bool LocalOperationData::IsToday() const {
    std::optional<engine::DateTime> reset = GameUtil::GetTime(date);
    if (!reset) return false;
    engine::DateTime now = engine::DateTime::Now();
    return reset->Year() == now.Year() && reset->DayOfYear() == now.DayOfYear();
}

// The size checks are what allow ListedCountPasses to index the lists without a check of its own.
bool LocalOperationData::IsWellFormed() const {
    return joinPvpRecord.size() == kSlots && pageSwitchRecord.size() == kSlots &&
           GameUtil::GetTime(date).has_value();
}

bool InterstitialController::ReadRecord() {
    auto data = std::make_shared<LocalOperationData>();
    bool ok =
        user_records::Read<LocalOperationData>(RecordPath(), *data, LocalOperationData::Fresh(), "op record",
                                               [](const LocalOperationData& d) { return d.IsWellFormed(); });
    if (!ok) engine::Debug::LogWarning("InterstitialController: the interstitial counters were reset");
    // Does not change the return value: a readable file from yesterday gives fresh counters and
    // still returns true.
    if (!data->IsToday()) *data = LocalOperationData::Fresh();
    // Installs a new object, so a pointer taken from OpData earlier keeps the old counters.
    // ReFresh resets in place instead.
    OpData = data;
    return ok;
}

bool InterstitialController::WriteRecord() {
    if (!OpData) {
        engine::Debug::LogError("op record: not read yet; nothing written");
        return false;
    }
    return user_records::Write(RecordPath(), *OpData, "op record");
}

// Writes even when the day has not changed, which is how Show and RewardVideoShown save their
// counts. With no counters read it returns false.
bool InterstitialController::ReFresh() {
    if (OpData && !OpData->IsToday()) *OpData = LocalOperationData::Fresh();
    return WriteRecord();
}

// ---------------------------------------------------------------- the rules

namespace {

// The ids of a rule's limitation; nullopt (logged) when one is not a number or lies outside 0..limit-1
// once `offset` is taken off.
std::optional<std::vector<int>> LimitIds(const InterstitialCondition& c, int offset) {
    std::vector<int> ids;
    size_t start = 0;
    // The <= lets an empty last part through to the parser, so "" and "1," are refused, not read
    // as shorter lists.
    while (start <= c.limitation.size()) {
        size_t comma = c.limitation.find(',', start);
        std::string part =
            c.limitation.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int id = 0;
        size_t used = 0;
        bool number = false;
        try {
            id = std::stoi(part, &used);
            // The whole part must be consumed: "2x" parses as 2 but uses one of two characters.
            // Leading blanks are skipped by stoi and count as used, so " 2" is accepted.
            number = used == part.size();
        } catch (const std::exception&) {
        }
        if (!number || id - offset < 0 || id - offset >= static_cast<int>(LocalOperationData::kSlots)) {
            engine::Debug::LogError("InterstitialController: rule " + std::to_string(c.id) +
                                    " has an unusable limitation entry \"" + part + "\"");
            return std::nullopt;
        }
        ids.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

// With first_condition 3 and rate 2, a count of 2 is too low, 3 is off the rate and 4 passes. The
// rate applies to the count itself, not to the distance from first_condition.
bool CountPasses(const InterstitialCondition& c, int count) {
    if (count < c.first_condition) {
        engine::Debug::Log("InterstitialController: rule " + std::to_string(c.id) + " needs " +
                           std::to_string(c.first_condition) + " before the first, has " +
                           std::to_string(count));
        return false;
    }
    // Needed when first_condition is 0 or less: 0 is a multiple of every rate and would pass
    // below.
    if (count == 0) {
        engine::Debug::Log("InterstitialController: rule " + std::to_string(c.id) + " has no count yet");
        return false;
    }
    // A rate of -1 passes every count that got this far. A rate of 0 passes none, and testing it
    // first keeps the modulo from dividing by zero.
    bool passes = c.rate == -1 || (c.rate != 0 && count % c.rate == 0);
    if (!passes)
        engine::Debug::Log("InterstitialController: rule " + std::to_string(c.id) + " count " +
                           std::to_string(count) + " is not on its rate " + std::to_string(c.rate));
    return passes;
}

// Arena or page rules: the sum over the limited ids, when the current id is among them.
bool ListedCountPasses(const InterstitialCondition& c, const std::vector<int>& counters, int offset,
                       int current) {
    std::optional<std::vector<int>> ids = LimitIds(c, offset);
    if (!ids) return false;
    if (std::find(ids->begin(), ids->end(), current) == ids->end()) {
        engine::Debug::Log("InterstitialController: rule " + std::to_string(c.id) + " does not list " +
                           std::to_string(current));
        return false;
    }
    int count = 0;
    // Adds up all listed slots, not just the current one: with counts 2 and 3 for arenas 1 and 2,
    // the rule "1,2" sees 5. An id listed twice is added twice.
    for (int id : *ids) count += counters[static_cast<size_t>(id - offset)];
    return CountPasses(c, count);
}

}  // namespace

void InterstitialController::SelectCondition() {
    // Cleared first, so a missing configuration leaves no rules from an earlier selection.
    MyConditions.clear();
    if (!AllConditions) return;
    std::string country = SDKManager::GetCountry();
    for (const InterstitialCondition& c : *AllConditions)
        if (c.country == country) MyConditions.push_back(c);
}

// Both flags must be set for the arena and campaign situations to get past the check in
// ShouldShowInterstitial.
void InterstitialController::Begin(const std::string& situation) {
    _started = true;
    _shouldShow = true;
    CurrentBeginPath = situation;
}

void InterstitialController::End() {
    _started = false;
    _shouldShow = false;
    CurrentBeginPath.clear();
}

// Closes the path like End but leaves CurrentBeginPath as it was.
void InterstitialController::CostCashOpen() {
    _started = false;
    _shouldShow = false;
}

void InterstitialController::ResetSwitch() {
    if (OpData) OpData->pageSwitchRecord.assign(LocalOperationData::kSlots, 0);
}

void InterstitialController::Show() {
    _started = false;
    _shouldShow = false;
    // Page switches are counted afresh after each interstitial or rewarded video; the arena and
    // campaign counts carry on.
    ResetSwitch();
    if (OpData) ++OpData->interstitialCount;
    // Comes after the changes above because it also writes the file.
    ReFresh();
    Statistics::GA_DesignEvent("interstitial_show_" + SDKManager::GetCountry());
}

void InterstitialController::RewardVideoShown() {
    _started = false;
    _shouldShow = false;
    ResetSwitch();
    if (OpData) ++OpData->rewardCount;
    ReFresh();
}

bool InterstitialController::ShouldShowInterstitial(const std::string& situation) {
    engine::Debug::Log("InterstitialController: interstitial asked for \"" + situation + "\"");
    if (situation.empty()) return false;
    if (UserData::GetInstance()->PayUser) {
        engine::Debug::Log("InterstitialController: no interstitial for a paying player");
        return false;
    }
    // A page switch has no Begin of its own, so it is let through without a path in progress.
    if (situation != PageSwitch && (!_started || !_shouldShow)) {
        engine::Debug::Log("InterstitialController: no path in progress for \"" + situation + "\"");
        return false;
    }
    // Rules are tried in configuration order and the first one that passes ends the search, so
    // later ones are not evaluated or logged.
    for (const InterstitialCondition& c : MyConditions) {
        if (c.situation == situation && ShouldShow(c)) {
            engine::Debug::Log("InterstitialController: rule " + std::to_string(c.id) +
                               " passes; no interstitial");
            return false;
        }
    }
    engine::Debug::Log("InterstitialController: the conditions of \"" + situation + "\" are not met");
    return false;
}

bool InterstitialController::ShouldShow(const InterstitialCondition& c) {
    std::string rule = "InterstitialController: rule " + std::to_string(c.id);
    if (!c.open) {
        engine::Debug::Log(rule + " is closed");
        return false;
    }
    if (!OpData) {
        engine::Debug::Log(rule + ": the counters are not read yet");
        return false;
    }
    // Either cap is enough to stop the rule. A cap of 0 stops it from the start, since the test is
    // >=.
    if (OpData->rewardCount >= c.stop_condition_video ||
        OpData->interstitialCount >= c.stop_condition_interstitial) {
        engine::Debug::Log(rule + " reached its daily cap");
        return false;
    }
    // Arena ids start at 1, hence the offset. Without a registered hook the arena is 0, which no
    // accepted list can contain, so the rule fails.
    if (c.situation == JoinArena)
        return ListedCountPasses(c, OpData->joinPvpRecord, 1, CurrentArena ? CurrentArena() : 0);
    // Switch ids start at 0 and index the slots directly. The initial CurrentSwitchId of -1
    // matches no list.
    if (c.situation == PageSwitch) return ListedCountPasses(c, OpData->pageSwitchRecord, 0, CurrentSwitchId);
    if (c.situation == SingleGame) return CountPasses(c, OpData->singleRecord);
    // Any other situation has no counter; being open and under the caps is enough.
    return true;
}

void InterstitialController::ResetForTests() {
    _started = false;
    _shouldShow = false;
    CurrentSwitchId = -1;
    CurrentBeginPath.clear();
    MyConditions.clear();
    AllConditions.reset();
    OpData.reset();
}
