#pragma once
// A line-per-event trace on stdout for headless runs: "<game time, 3 decimals> <line>".
// Off by default; callers test Enabled() before building a line. Taps (the driver's expectations on the
// trace) hear every line, also while nothing is printed; they may be called from any thread and must not
// trace themselves.
#include <atomic>
#include <functional>
#include <string>

namespace engine {

class Trace {
public:
    // Printing on stdout.
    static void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
    // Printing, or a tap listening.
    static bool Enabled() {
        return enabled_.load(std::memory_order_relaxed) || tapped_.load(std::memory_order_relaxed);
    }
    // Hands one line to the taps, then prints and flushes it (line breaks inside it are written as \n)
    // when printing is on.
    static void Event(const std::string& line);
    // A tap's id, for RemoveTap.
    static int AddTap(std::function<void(const std::string& line)> tap);
    static void RemoveTap(int id);

private:
    static inline std::atomic<bool> enabled_{false};
    static inline std::atomic<bool> tapped_{false};
};

}  // namespace engine
