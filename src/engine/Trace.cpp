#include "engine/Trace.h"

#include <cstdio>
#include <mutex>

#include "engine/Time.h"

namespace engine {

namespace {
std::mutex& TraceMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void Trace::Event(const std::string& line) {
    if (!Enabled()) return;
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%.3f ", static_cast<double>(Time::time()));
    std::lock_guard lock(TraceMutex());
    std::fputs(stamp, stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace engine
