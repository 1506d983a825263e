#pragma once
// The game's clocks: countdowns of durations the server gave (weekly board, ladder, hourly bonus), the
// arrival moments of timed answers, the time away after a pause and the next-day return counter.
//
// Moments are readings of engine::Time::realtimeSinceStartup (unaffected by slow motion); the wall clock
// (engine::DateTime::Now, injectable through engine::Clock) is used only for the away time and the returns.
// All state except the two step fields is process-wide, so it can be read and set before the component
// exists. Main thread only.
//
// A recorded pause counts as at most one return: focus gains without a new pause in between measure the
// away time again but do not count again (the counted pause is kept in "continue_pause").
//
// The countdowns of the features (the rank boards and the ladder, the free coins) are the features' own:
// each registers its once-a-second step from its own .cpp,
//
//   void FreeCoinStep(float now) { ... }
//   REGISTER_TIMER(FreeCoin, FreeCoinStep);
//
// and the steps run in registration order after the session event. The session and return events go to
// AdjustEvent, which the platform's analytics registers.
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Hook.h"

class TimeManager : public engine::MonoBehaviour {
public:
    // The step period and the unscaled time gathered towards the next step.
    float limite = 1.0f;
    float count = 0.0f;

    static inline float RankTime = 0;
    static inline float RetRankTime = 0;
    static inline float SetRankMoment = 0;
    static inline bool serverSetRankTime = false;
    // When the national and the global board were last stored (each board page reuses its own for 30 s).
    static inline float SetNationalRankMoment = 0;
    static inline float SetGlobalRankMoment = 0;
    static inline float RankLevelTime = 0;
    static inline float RetRankLevelTime = 0;
    // The rank page reuses its cached ladder answer while this is less than 30 s old.
    static inline float SetRankLevelMoment = 0;
    static inline bool serverSetRankLevel = false;
    static inline float SetCardTimeMoment = 0;
    static inline float SetBonusTimeMoment = 0;
    static inline bool serverSetBonusTime = false;
    static inline int RetBonusTime = 0;
    static inline float ServerSetSpecialMoment = 0;
    static inline float ServerSetHalloweenBoxMoment = 0;
    static inline bool ServerSetPopSpecialAgainTime = false;
    static inline float ServerSetPopSpecialAgainMoment = 0;
    // Scaled game time at which the arena entry list arrived (0 after the connection was lost).
    static inline float GetEntryMoment = 0;
    static inline float GetFreeMatchMoment = 0;
    static inline float GetWheelVideoMoment = 0;
    static inline bool sessionSended = false;
    // Whole seconds from the last recorded pause to the current start or resume (0: none, or the wall
    // clock went back).
    static inline int time2Last = 0;
    static inline engine::DateTime OnlineTime;
    static inline engine::DateTime OfflineTime;

    // Real time since start-up at which the session-length event goes out.
    static constexpr float kSessionEventSeconds = 335.0f;

    // A feature's countdown step, given the real time since start-up.
    using TimerStep = void (*)(float now);
    // Returns true so that it can initialise a static (REGISTER_TIMER).
    static bool RegisterTimer(TimerStep step);
    // Where the analytics events of the clocks go (unset: nowhere).
    static inline engine::Hook<void(const std::string& token)> AdjustEvent;

    static void ServerSetNationalRankTime(int seconds);
    static void ServerSetGlobalRankTime(int seconds);
    static void ServerSetRankLevelTime(int seconds);
    static void ServerSetCardTime();
    // Call after the bonus answer is stored in DataCache.
    static void ServerSetBonusTime();
    static void ServerSetPopupSpecialAgain();

    // Seconds of real time since the matching moment.
    static float GetBonusThroughTime();
    static float GetCardThroughTime();
    static float GetFreeMatchThroughTime();
    static float GetLuckyWheelThroughTime();

    // Start and resume bookkeeping: away time and the next-day return counter.
    static void Init();
    // Records the pause ("offline_time" = the wall clock now as Unix seconds).
    void QuitCase();

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // Every process-wide field back to its start value (an engine reset hook).
    static void ResetForTests();

private:
    static void OneSecondStep();
    static void SendEvent(const char* settingKey, const char* defaultToken);
    static std::vector<TimerStep>& Timers();
};

#define REGISTER_TIMER(NAME, STEP) \
    [[maybe_unused]] static const bool kTimerRegistered_##NAME = TimeManager::RegisterTimer(STEP)
