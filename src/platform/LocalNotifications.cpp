/*
 * Records notification requests in memory in two lists: what is pending now and all that was asked
 * for. Schedule and Cancel update both and write the trace; Reset empties both.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>

#include "engine/Trace.h"

namespace {

struct State {
    std::vector<LocalNotification> pending;
    std::vector<LocalNotifications::Event> history;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void LocalNotifications::Schedule(const LocalNotification& notification) {
    auto& pending = S().pending;
    // Keeps ids unique in the list, which PendingById relies on. A replaced notification moves to
    // the end: with 1 and 2 pending, scheduling 1 again gives 2, 1.
    std::erase_if(pending, [&](const LocalNotification& n) { return n.id == notification.id; });
    pending.push_back(notification);
    S().history.push_back({Event::Kind::Schedule, notification});
    if (engine::Trace::Enabled())
        engine::Trace::Event("notify schedule " + std::to_string(notification.id) + " " +
                             std::to_string(notification.delayMs) + "ms \"" + notification.title + "\" \"" +
                             notification.text + "\"");
}

void LocalNotifications::Cancel(int id) {
    std::erase_if(S().pending, [&](const LocalNotification& n) { return n.id == id; });
    // Carries just the id; the other fields keep their defaults and say nothing about what was
    // cancelled.
    LocalNotification cancelled;
    cancelled.id = id;
    S().history.push_back({Event::Kind::Cancel, cancelled});
    if (engine::Trace::Enabled()) engine::Trace::Event("notify cancel " + std::to_string(id));
}

const std::vector<LocalNotification>& LocalNotifications::Pending() {
    return S().pending;
}

// The pointer refers into the pending list and must not be kept across a Schedule, Cancel or
// Reset.
const LocalNotification* LocalNotifications::PendingById(int id) {
    for (const auto& n : S().pending)
        if (n.id == id) return &n;
    return nullptr;
}

const std::vector<LocalNotifications::Event>& LocalNotifications::History() {
    return S().history;
}

void LocalNotifications::Reset() {
    S() = State();
}
