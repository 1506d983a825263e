/*
 * Passes an event line to the registered taps, then to stdout when printing is on. The taps sit in
 * one table ordered by id, and a second mutex keeps printed lines from mixing. tapped_ mirrors
 * whether that table is non-empty, so an event with no listeners skips the tap lock.
 */
#include "engine/Trace.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/Time.h"

namespace engine {

namespace {
std::mutex& TraceMutex() {
    static std::mutex m;
    return m;
}

std::mutex& TapMutex() {
    static std::mutex m;
    return m;
}

struct Taps {
    int next = 1;
    std::map<int, std::function<void(const std::string&)>> byId;
};

Taps& TheTaps() {
    static Taps taps;
    return taps;
}
}  // namespace

int Trace::AddTap(std::function<void(const std::string& line)> tap) {
    std::lock_guard lock(TapMutex());
    Taps& t = TheTaps();
    const int id = t.next++;
    // An empty function uses up an id but is not stored, so it never counts as a listener.
    if (tap) t.byId.emplace(id, std::move(tap));
    tapped_.store(!t.byId.empty(), std::memory_order_relaxed);
    return id;
}

void Trace::RemoveTap(int id) {
    std::lock_guard lock(TapMutex());
    TheTaps().byId.erase(id);
    tapped_.store(!TheTaps().byId.empty(), std::memory_order_relaxed);
}

void Trace::Event(const std::string& line) {
    if (tapped_.load(std::memory_order_relaxed)) {
        // The lock stays held while taps run and is not recursive, so a tap must not add or remove
        // taps.
        std::lock_guard lock(TapMutex());
        for (const auto& [id, tap] : TheTaps().byId) tap(line);
    }
    if (!enabled_.load(std::memory_order_relaxed)) return;
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%.3f ", static_cast<double>(Time::time()));
    std::lock_guard lock(TraceMutex());
    std::fputs(stamp, stdout);
    // One event is one line: a multi-line text (a logged JSON answer) keeps its breaks as "\n".
    size_t from = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\n' && line[i] != '\r') continue;
        std::fwrite(line.data() + from, 1, i - from, stdout);
        std::fputs(line[i] == '\n' ? "\\n" : "\\r", stdout);
        from = i + 1;
    }
    std::fwrite(line.data() + from, 1, line.size() - from, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace engine
