/*
 * Hooks tie the events raised by TimeManager, UserData and GameData to handlers here, so those
 * classes raise an event without calling Statistics themselves. A handler first asks one of two
 * gates, the sales channel or the test-device flag, and returns at once when it is closed. The
 * gates read the current state on every call and keep nothing. The tutorial and login handlers
 * then build a name from a prefix, the scene set and a number, and log it.
 */
#include "platform/Statistics.h"

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "shell/TimeManager.h"

// No analytics service is connected behind the gates.

namespace {

// Read anew for each event, so a change of useOldScene shows in the very next name.
std::string SceneSet() {
    return UserData::GetInstance()->useOldScene ? "old_" : "new_";
}

// The events of the clocks and of the login answer pass the same gates as every other event.
REGISTER_HOOK(ClockEvents, TimeManager::AdjustEvent, &Statistics::Adjust_Event);
REGISTER_HOOK(LoginEvents, UserData::AdjustEvent, &Statistics::Adjust_Event);
REGISTER_HOOK(FastLoginEvents, UserData::FastLoginEvent, &Statistics::FastLoginEvent);
REGISTER_HOOK(ProgressEvents, GameData::AdjustEvent, &Statistics::Adjust_Event);

}  // namespace

bool Statistics::shouldSendEnvent() {
    return !UserData::GetInstance()->isTestDevice;
}

// Works by exclusion: a channel other than the two named here passes, including one added to
// AppChannel later.
bool Statistics::shouldSendAdjust() {
    AppChannel channel = GameData::GetInstance()->GetChannel();
    return channel != AppChannel::OPPO && channel != AppChannel::TOLVA;
}

void Statistics::StartAdjust() {
    GameData::GetInstance()->GetChannel();
}

void Statistics::Adjust_Event(const std::string& /*token*/) {
    if (!shouldSendAdjust()) return;
}

void Statistics::Adjust_RevenueEvent(const std::string& /*token*/, double /*price*/) {
    if (!shouldSendAdjust()) return;
}

void Statistics::GA_DesignEvent(const std::string& /*name*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::GA_ProgressionEvent(const std::string& /*progression*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::GA_RevenueEvent(const std::string& /*currency*/, double /*price*/,
                                 const std::string& /*sourceType*/, const std::string& /*identifier*/,
                                 const std::string& /*receipt*/, const std::string& /*signature*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::GA_SourceEvent(const std::string& /*currency*/, float /*amount*/,
                                const std::string& /*itemType*/, const std::string& /*itemId*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::UM_Event(const std::string& /*id*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::UM_StartLevelEvent(const std::string& /*level*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::UM_FinishLevelEvent(const std::string& /*level*/) {
    if (!shouldSendEnvent()) return;
}

void Statistics::UM_FailLevelEvent(const std::string& /*level*/) {
    if (!shouldSendEnvent()) return;
}

// With step 3 and useOldScene false the logged name is FTE_map_new_3. The number is appended
// without padding, so step 12 gives FTE_map_new_12.
void Statistics::FastGuideEvent(int step) {
    if (!shouldSendEnvent()) return;
    engine::Debug::Log("打点： FTE_map_" + SceneSet() + std::to_string(step));
}

// Reached through the UserData::FastLoginEvent hook. Day 2 with useOldScene true gives
// Login_map_old_2.
void Statistics::FastLoginEvent(int day) {
    if (!shouldSendEnvent()) return;
    engine::Debug::Log("打点： Login_map_" + SceneSet() + std::to_string(day));
}
