#pragma once
// A line-per-event trace on stdout for headless runs: "<game time, 3 decimals> <line>".
// Off by default; callers test Enabled() before building a line.
#include <atomic>
#include <string>

namespace engine {

class Trace {
public:
    static void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
    static bool Enabled() { return enabled_.load(std::memory_order_relaxed); }
    // Prints and flushes one line (line breaks inside it are written as \n); nothing when the trace is off.
    static void Event(const std::string& line);

private:
    static inline std::atomic<bool> enabled_{false};
};

}  // namespace engine
