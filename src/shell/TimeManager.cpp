/*
 * Keeps process-wide clocks. Server answers store a duration or just their arrival moment, and the
 * elapsed-time getters subtract that moment from the real time now. A pause writes the wall clock
 * to the preferences; a start or a focus gain reads it back, works out the time away and, for a
 * next-day return not yet counted, raises the stored counter and sends the milestone events.
 * Update gathers unscaled frame time and about once a second checks the session event, then runs
 * the registered steps.
 */
#include "shell/TimeManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "shell/GameUtil.h"

namespace {

constexpr const char* kOfflineKey = "offline_time";
constexpr const char* kContinueKey = "continue";
constexpr const char* kCountedPauseKey = "continue_pause";

// The hook is added during static initialisation, so a reset reaches these fields even when no
// component was ever created.
const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { TimeManager::ResetForTests(); });
    return true;
}();

float Now() {
    return engine::Time::realtimeSinceStartup();
}

}  // namespace

void TimeManager::ServerSetNationalRankTime(int seconds) {
    RankTime = static_cast<float>(seconds);
    SetRankMoment = Now();
    serverSetRankTime = true;
}

void TimeManager::ServerSetGlobalRankTime(int seconds) {
    // Both boards share RankTime and its moment, so the later answer of either one restarts the
    // countdown.
    ServerSetNationalRankTime(seconds);
}

void TimeManager::ServerSetRankLevelTime(int seconds) {
    RankLevelTime = static_cast<float>(seconds);
    SetRankLevelMoment = Now();
    serverSetRankLevel = true;
}

void TimeManager::ServerSetCardTime() {
    SetCardTimeMoment = Now();
}

void TimeManager::ServerSetBonusTime() {
    SetBonusTimeMoment = Now();
    serverSetBonusTime = true;
}

void TimeManager::ServerSetPopupSpecialAgain() {
    ServerSetPopSpecialAgainMoment = Now();
    ServerSetPopSpecialAgainTime = true;
}

float TimeManager::GetBonusThroughTime() {
    return Now() - SetBonusTimeMoment;
}
float TimeManager::GetCardThroughTime() {
    return Now() - SetCardTimeMoment;
}
float TimeManager::GetFreeMatchThroughTime() {
    return Now() - GetFreeMatchMoment;
}
float TimeManager::GetLuckyWheelThroughTime() {
    return Now() - GetWheelVideoMoment;
}

void TimeManager::SendEvent(const char* settingKey, const char* defaultToken) {
    if (AdjustEvent) AdjustEvent(engine::Settings::GetString(settingKey, defaultToken));
}

// A local static is built on first use, so the registrations from other files' static initialisers
// find it ready in any order.
std::vector<TimeManager::TimerStep>& TimeManager::Timers() {
    static std::vector<TimerStep> timers;
    return timers;
}

bool TimeManager::RegisterTimer(TimerStep step) {
    Timers().push_back(step);
    return true;
}

void TimeManager::Init() {
    OnlineTime = OfflineTime = engine::DateTime::Now();
    time2Last = 0;
    std::string offline = engine::PlayerPrefs::GetString(kOfflineKey, "");
    int returns = engine::PlayerPrefs::GetInt(kContinueKey, 0);
    auto paused = GameUtil::GetTime(offline);
    // Without a readable pause both times stay equal to now, the time away stays 0 and no return
    // is counted.
    if (!paused) return;
    OfflineTime = *paused;
    time2Last = OnlineTime < OfflineTime ? 0 : GameUtil::GetTimeOffset(OnlineTime, OfflineTime);

    if (!GameUtil::isDayContonue(OfflineTime, OnlineTime)) return;
    if (engine::PlayerPrefs::GetString(kCountedPauseKey, "") == offline) return;
    engine::PlayerPrefs::SetString(kCountedPauseKey, offline);
    engine::PlayerPrefs::SetInt(kContinueKey, returns + 1);
    // The switch sees the count before the increment: a stored 2 has just become 3, so case 2 is
    // the third counted return. The preference flags keep the one-time events from going out
    // again.
    switch (returns) {
        case 2:
            SendEvent("adjust_token_continue3", "cont3e");
            engine::Debug::Log("AAAAAAAAA----发送连续3天登陆事件");
            if (engine::PlayerPrefs::GetInt("continue3", 0) == 0) {
                engine::PlayerPrefs::SetInt("continue3", 1);
                SendEvent("adjust_token_first_continue3", "fcon3e");
            }
            break;
        case 6:
            if (engine::PlayerPrefs::GetInt("continue7", 0) == 0) {
                engine::Debug::Log("AAAAAAAAA----发送连续7天登陆事件");
                engine::PlayerPrefs::SetInt("continue7", 1);
                SendEvent("adjust_token_continue7", "cont7e");
            }
            break;
        case 9:
            if (engine::PlayerPrefs::GetInt("continue10", 0) == 0) {
                engine::Debug::Log("AAAAAAAAA----发送连续10天登陆事件");
                engine::PlayerPrefs::SetInt("continue10", 1);
                SendEvent("adjust_token_continue10", "con10e");
            }
            break;
        default:
            break;
    }
}

void TimeManager::QuitCase() {
    engine::PlayerPrefs::SetString(kOfflineKey, GameUtil::ConvertDateTimeString(engine::DateTime::Now()));
}

void TimeManager::Start() {
    Init();
}

void TimeManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Init();
}

void TimeManager::OnApplicationPause(bool paused) {
    if (paused) QuitCase();
}

void TimeManager::Update() {
    float dt = engine::Time::unscaledDeltaTime();
    // The sum is tested before this frame's time is added. With limite 1 and frames of 0.4 s,
    // count reads 0.4, 0.8, 1.2; the fourth frame leaves 0.6 and runs the step.
    if (!(count > limite)) {
        count += dt;
        return;
    }
    // One second off, the rest carried: a long frame spreads its work over the following frames.
    count = count - 1.0f + dt;
    OneSecondStep();
}

void TimeManager::OneSecondStep() {
    float now = Now();
    if (now >= kSessionEventSeconds && !sessionSended) {
        SendEvent("adjust_token_session", "sess5e");
        sessionSended = true;
    }
    // Steps must not register further timers from here, since push_back can move the vector's
    // storage under this loop.
    for (TimerStep step : Timers()) step(now);
}

// The registered steps stay, because the static initialisers that added them run once per process.
void TimeManager::ResetForTests() {
    RankTime = RetRankTime = SetRankMoment = 0;
    serverSetRankTime = false;
    RankLevelTime = RetRankLevelTime = SetRankLevelMoment = 0;
    SetNationalRankMoment = SetGlobalRankMoment = 0;
    serverSetRankLevel = false;
    SetCardTimeMoment = SetBonusTimeMoment = 0;
    serverSetBonusTime = false;
    RetBonusTime = 0;
    ServerSetSpecialMoment = ServerSetHalloweenBoxMoment = 0;
    ServerSetPopSpecialAgainTime = false;
    ServerSetPopSpecialAgainMoment = 0;
    GetEntryMoment = GetFreeMatchMoment = GetWheelVideoMoment = 0;
    sessionSended = false;
    time2Last = 0;
    OnlineTime = OfflineTime = engine::DateTime();
}
