#pragma once
// Stand-in for the phone's local-notification service, which is not on this machine: it keeps the
// notifications asked for (one pending per id, a new one replacing it) and a history of every schedule and
// cancel, each also written to the trace ("notify schedule ..." / "notify cancel <id>"). Nothing is ever
// delivered. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

struct LocalNotification {
    int id = 0;
    int64_t delayMs = 0;
    std::string title;
    std::string text;
    engine::Color32 color{255, 255, 255, 255};
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string bigIcon;
    std::string soundName;
    std::string channel = "default";
};

class LocalNotifications {
public:
    struct Event {
        enum class Kind { Schedule, Cancel };
        Kind kind;
        LocalNotification notification;  // only the id for a cancel
    };

    static void Schedule(const LocalNotification& notification);
    // Nothing happens to an id that is not pending, but the cancel is recorded.
    static void Cancel(int id);

    static const std::vector<LocalNotification>& Pending();
    static const LocalNotification* PendingById(int id);
    static const std::vector<Event>& History();
    static void Reset();
};
