// The reward timers' local notifications, registered with Notification: the free coins, the free chest and
// the first arena chest to unlock, each scheduled once for its due time ("push_freeCoin", "push_freeBox",
// "push_pvpBox").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "platform/Notification.h"
#include "rewards/RewardCache.h"
#include "shell/TimeManager.h"

namespace {

constexpr const char* kFreeCoinKey = "push_freeCoin";
constexpr const char* kFreeBoxKey = "push_freeBox";
constexpr const char* kPvpBoxKey = "push_pvpBox";

// Rounding up keeps a wait from ending before a fraction of a second has run out: 9.6 becomes 10.
int64_t CeilSeconds(double seconds) {
    return static_cast<int64_t>(std::ceil(seconds));
}

std::string Term(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// The three blocks are independent, and one whose answer hasn't arrived is skipped with its stored
// due moment untouched. Due moments are in seconds on the clock of `now`, while
// NotificationMessage takes its delay in milliseconds, so both must be changed together.
void RewardPushes(int64_t now) {
    RewardCache* cache = RewardCache::Instance();

    if (cache->bonusData) {
        if (Notification::Due(kFreeCoinKey, now)) {
            // With a reset_time of 600 and 590.4 seconds gone, 9.6 are left and t is 10: the due
            // moment is now + 15 and the delay 15000 ms. A countdown already over counts as 0,
            // which leaves just the 5 extra seconds.
            double left = cache->bonusData->reset_time - TimeManager::GetBonusThroughTime();
            int64_t t = CeilSeconds(std::max(left, 0.0));
            Notification::StoreDue(kFreeCoinKey, now + t + 5);
            engine::Debug::Log("Push: free coins in " + std::to_string(t + 5) + " s");
            Notification::NotificationMessage(Notification::PushFreeCoin, Term("free_coins"), t * 1000 + 5000,
                                              false);
        } else {
            engine::Debug::Log("Push: the free-coin notification was already shown");
        }
    }

    if (cache->freeBoxData) {
        if (Notification::Due(kFreeBoxKey, now)) {
            // A chest ready to open needs no countdown, so reset_time is read only while count is
            // 0.
            int64_t a =
                cache->freeBoxData->count > 0
                    ? 5
                    : CeilSeconds(cache->freeBoxData->reset_time - TimeManager::GetCardThroughTime()) + 5;
            engine::Debug::Log("Push: free chest in " + std::to_string(a) + " s");
            Notification::NotificationMessage(Notification::PushFreeBox, Term("free_box_open"), a * 1000,
                                              false);
            Notification::StoreDue(kFreeBoxKey, now + a);
        } else {
            engine::Debug::Log("Push: the free-chest notification was already shown");
        }
    }

    if (cache->PVPBoxs) {
        if (Notification::Due(kPvpBoxKey, now)) {
            const auto& slots = *cache->PVPBoxs;
            // An answered but empty slot list schedules no message and records `now` as the due
            // moment. It also keeps the minimum below from running over nothing, which would leave
            // a starting value too large for int64_t.
            if (slots.empty()) {
                Notification::StoreDue(kPvpBoxKey, now);
            } else {
                double through = TimeManager::GetCardThroughTime();
                double least = std::numeric_limits<double>::max();
                for (const auto& slot : slots) least = std::min(least, slot.coolDown - through);
                // A moment already past becomes 0, so the message comes 5 seconds from now. If the
                // smallest difference is 89.6, b is 90, the delay 95000 ms and the due moment now
                // + 95.
                int64_t b = std::max<int64_t>(CeilSeconds(least), 0);
                engine::Debug::Log("Push: arena chest in " + std::to_string(b + 5) + " s");
                Notification::NotificationMessage(Notification::PushCanOpenBox, Term("box_open"),
                                                  b * 1000 + 5000, false);
                Notification::StoreDue(kPvpBoxKey, now + b + 5);
            }
        } else {
            engine::Debug::Log("Push: the arena-chest notification was already shown");
        }
    }
}

}  // namespace

REGISTER_PUSH(Rewards, RewardPushes);
