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
