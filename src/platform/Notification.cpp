#include "platform/Notification.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "net/HttpNetWork.h"
#include "platform/LocalNotifications.h"
#include "shell/TimeManager.h"

using engine::PlayerPrefs;

namespace {

constexpr const char* kFreeCoinKey = "push_freeCoin";
constexpr const char* kFreeBoxKey = "push_freeBox";
constexpr const char* kPvpBoxKey = "push_pvpBox";
constexpr int64_t kDayMs = 86400000;

// The key is missing, or its due time has not come yet (scheduled and not shown).
bool Due(const char* key, int64_t now) {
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

void StoreDue(const char* key, int64_t unixSeconds) {
    PlayerPrefs::SetString(key, std::to_string(unixSeconds));
}

int64_t CeilSeconds(double seconds) {
    return static_cast<int64_t>(std::ceil(seconds));
}

std::string Term(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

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
    for (int id : {PushFreeBox, PushFreeCoin, PushCanOpenBox, Push2Day, Push4Day, Push8Day})
        LocalNotifications::Cancel(id);
}

void Notification::NotificationMessage(int id, const std::string& message, int64_t delayMs,
                                       bool isRepeatDay) {
    engine::Debug::Log("进入推送 message:" + message);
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
    DataCache* cache = DataCache::Instance();
    int64_t now = engine::Clock::NowUnixSeconds();

    if (cache->bonusData) {
        if (Due(kFreeCoinKey, now)) {
            double left = cache->bonusData->reset_time - TimeManager::GetBonusThroughTime();
            int64_t t = CeilSeconds(std::max(left, 0.0));
            StoreDue(kFreeCoinKey, now + t + 5);
            engine::Debug::Log("Push: free coins in " + std::to_string(t + 5) + " s");
            NotificationMessage(PushFreeCoin, Term("free_coins"), t * 1000 + 5000, false);
        } else {
            engine::Debug::Log("Push: the free-coin notification was already shown");
        }
    }

    if (cache->freeBoxData) {
        if (Due(kFreeBoxKey, now)) {
            int64_t a =
                cache->freeBoxData->count > 0
                    ? 5
                    : CeilSeconds(cache->freeBoxData->reset_time - TimeManager::GetCardThroughTime()) + 5;
            engine::Debug::Log("Push: free chest in " + std::to_string(a) + " s");
            NotificationMessage(PushFreeBox, Term("free_box_open"), a * 1000, false);
            StoreDue(kFreeBoxKey, now + a);
        } else {
            engine::Debug::Log("Push: the free-chest notification was already shown");
        }
    }

    if (cache->PVPBoxs) {
        if (Due(kPvpBoxKey, now)) {
            const auto& slots = *cache->PVPBoxs;
            if (slots.empty()) {
                StoreDue(kPvpBoxKey, now);
            } else {
                double through = TimeManager::GetCardThroughTime();
                double least = std::numeric_limits<double>::max();
                for (const auto& slot : slots) least = std::min(least, slot.coolDown - through);
                int64_t b = std::max<int64_t>(CeilSeconds(least), 0);
                engine::Debug::Log("Push: arena chest in " + std::to_string(b + 5) + " s");
                NotificationMessage(PushCanOpenBox, Term("box_open"), b * 1000 + 5000, false);
                StoreDue(kPvpBoxKey, now + b + 5);
            }
        } else {
            engine::Debug::Log("Push: the arena-chest notification was already shown");
        }
    }

    std::string reminder = Term("2days_leave");
    NotificationMessage(Push2Day, reminder, 2 * kDayMs, false);
    NotificationMessage(Push4Day, reminder, 4 * kDayMs, false);
    NotificationMessage(Push8Day, reminder, 8 * kDayMs, false);
}
