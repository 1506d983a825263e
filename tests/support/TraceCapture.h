#pragma once
// The trace lines written while it lives (the engine trace's tap; nothing is printed).
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Trace.h"

class TraceCapture {
public:
    TraceCapture()
        : tap_(engine::Trace::AddTap([this](const std::string& line) {
              std::lock_guard lock(mutex_);
              lines_.push_back(line);
          })) {}
    ~TraceCapture() { engine::Trace::RemoveTap(tap_); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The lines that begin with `prefix`, in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : Lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int tap_ = 0;
};
