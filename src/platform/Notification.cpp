/*
 * Schedules reminders when the app goes to the background and cancels them when it starts or comes
 * back, so they are pending just while the player is away. PushCondition first runs the functions
 * collected by RegisterPush, then adds its own reminders for longer absences.
 */
#include "platform/Notification.h"

#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "net/HttpNetWork.h"
#include "platform/LocalNotifications.h"

using engine::PlayerPrefs;

namespace {

constexpr int64_t kDayMs = 86400000;

std::string Term(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

// True while the stored time is still ahead: a stored 100 gives true at 99 and false at 100. A
// missing key, trailing characters or a number out of range also give true.
bool Notification::Due(const char* key, int64_t now) {
    if (!PlayerPrefs::HasKey(key)) return true;
    std::string stored = PlayerPrefs::GetString(key, "");
    try {
        size_t used = 0;
        long long due = std::stoll(stored, &used);
        if (used != stored.size()) return true;
        return due > now;
    } catch (const std::exception&) {
        return true;
    }
}

void Notification::StoreDue(const char* key, int64_t unixSeconds) {
    PlayerPrefs::SetString(key, std::to_string(unixSeconds));
}

std::vector<Notification::Push>& Notification::Pushes() {
    // Created on first use, so RegisterPush works during static initialisation in any order.
    static std::vector<Push> pushes;
    return pushes;
}

bool Notification::RegisterPush(Push push) {
    Pushes().push_back(push);
    return true;
}

void Notification::Awake() {
    CleanNotification();
}

void Notification::OnApplicationPause(bool paused) {
    if (!paused) {
        CleanNotification();
        return;
    }
    engine::Debug::Log("Push: 进入后台 即将进入推送判定！");
    if (engine::Application::platform() == engine::RuntimePlatform::Android) PushCondition();
}

void Notification::CleanNotification() {
    // An id missing from this list would stay pending after the player returns.
    for (int id : {PushFreeBox, PushFreeCoin, PushCanOpenBox, Push2Day, Push4Day, Push8Day})
        LocalNotifications::Cancel(id);
}

void Notification::NotificationMessage(int id, const std::string& message, int64_t delayMs,
                                       bool isRepeatDay) {
    engine::Debug::Log("进入推送 message:" + message);
    // A negative delay schedules nothing; 0 is accepted.
    if (delayMs < 0) return;
    engine::Debug::Log("推送android");
    LocalNotification n;
    n.id = id;
    n.delayMs = delayMs;
    n.title = kTitle;
    n.text = message;
    n.color = engine::Color32(255, 68, 68, 255);
    n.sound = n.vibrate = n.lights = true;
    n.channel = "default";
    LocalNotifications::Schedule(n);
}

void Notification::PushCondition() {
    if (!UserData::GetInstance()->localPush || !HttpNetWork::isLogin) return;
    // Read once, so every registered push judges by the same moment. It is in seconds, while the
    // delays below are in milliseconds.
    int64_t now = engine::Clock::NowUnixSeconds();
    for (Push push : Pushes()) push(now);

    std::string reminder = Term("2days_leave");
    NotificationMessage(Push2Day, reminder, 2 * kDayMs, false);
    NotificationMessage(Push4Day, reminder, 4 * kDayMs, false);
    NotificationMessage(Push8Day, reminder, 8 * kDayMs, false);
}
