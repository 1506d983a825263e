#pragma once
// Schedules the phone's local notifications when the game goes to the background (Android only) and
// cancels them when it comes back: free coins ready, a free chest ready, an arena chest unlocked, and
// reminders after 2, 4 and 8 days away.
//
// The preferences "push_freeCoin", "push_freeBox" and "push_pvpBox" hold the due time (Unix seconds) of the
// last notification of their kind; a kind stays silent once its due time has passed, until the reward
// windows delete the key when the reward is taken.
//
// The notifications of a feature's timers are the feature's own: it registers them from its own .cpp
// (REGISTER_PUSH), and they run in registration order before the reminders.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

class Notification : public engine::MonoBehaviour {
public:
    static constexpr int PushFreeCoin = 1;
    static constexpr int PushFreeBox = 2;
    static constexpr int PushCanOpenBox = 3;
    static constexpr int Push2Day = 4;
    static constexpr int Push4Day = 5;
    static constexpr int Push8Day = 6;
    static constexpr const char* kTitle = "Vantoril";

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void CleanNotification();
    // A negative delay schedules nothing.
    static void NotificationMessage(int id, const std::string& message, int64_t delayMs, bool isRepeatDay);
    // Only when local notifications are allowed and the player is logged in.
    static void PushCondition();

    // A feature's notifications, given the wall clock as Unix seconds.
    using Push = void (*)(int64_t now);
    // Returns true so that it can initialise a static.
    static bool RegisterPush(Push push);
    // The preference `key` is missing, or its due time has not come yet (scheduled and not shown).
    static bool Due(const char* key, int64_t now);
    static void StoreDue(const char* key, int64_t unixSeconds);

private:
    static std::vector<Push>& Pushes();
};

#define REGISTER_PUSH(NAME, PUSH) \
    [[maybe_unused]] static const bool kPushRegistered_##NAME = Notification::RegisterPush(PUSH)
