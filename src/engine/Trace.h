#pragma once
// A line-per-event trace on stdout for headless runs: "<game time, 3 decimals> <line>".
// Off by default; callers test Enabled() before building a line. A tap (the driver's expectations on the
// trace) hears every line, also while nothing is printed; it may be called from any thread.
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
    // Hands one line to the tap, then prints and flushes it (line breaks inside it are written as \n) when
    // printing is on.
    static void Event(const std::string& line);
    // The one tap, or none with an empty function.
    static void SetTap(std::function<void(const std::string& line)> tap);

private:
    static inline std::atomic<bool> enabled_{false};
    static inline std::atomic<bool> tapped_{false};
};

}  // namespace engine
