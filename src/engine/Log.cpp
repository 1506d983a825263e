/*
 * Fans each log line out to stderr and to the registered sinks, all under one lock, so lines from
 * several threads do not mix. Debug keeps the sinks and hands out their ids; LogCapture registers
 * itself as a sink for its lifetime and stores what it receives under a mutex of its own.
 */
#include "engine/Log.h"

#include <iostream>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Debug::Sink sink;
};
// Recursive, since a sink may log, add or remove sinks on the thread that already holds the lock.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex m;
    return m;
}
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int g_next_sink = 1;
bool g_echo = true;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Debug::Log(const std::string& text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(const std::string& text) { Write(LogLevel::Warning, text); }
void Debug::LogError(const std::string& text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, const std::string& text) {
    std::lock_guard lock(SinkMutex());
    if (g_echo) std::cerr << "[" << LogLevelName(level) << "] " << text << "\n";
    // A sink may log while it is called; iterate over a snapshot.
    auto snapshot = Sinks();
    // A sink removed during this loop still gets the current line, and one added waits for the
    // next. A sink that logs is called again for its own line, so it needs a condition that ends
    // this.
    for (auto& entry : snapshot) entry.sink(level, text);
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    int id = g_next_sink++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::SetEcho(bool on) {
    std::lock_guard lock(SinkMutex());
    g_echo = on;
}

LogCapture::LogCapture() {
    // The lambda keeps `this`, so the object must stay at its address until the destructor has
    // removed the sink.
    sink_id_ = Debug::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, text});
    });
}

// RemoveSink waits for the sink lock, so a call running on another thread ends before the members
// go.
LogCapture::~LogCapture() { Debug::RemoveSink(sink_id_); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
