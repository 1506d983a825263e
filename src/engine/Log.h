#pragma once
// Engine log: plain lines at three levels. Sinks receive every line; tests add
// a capturing sink, the driver adds the trace printer.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink. Sinks are called under a lock, in order of adding.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // When on (the default), lines also go to stderr. Tests and the trace turn it off.
    static void SetEcho(bool on);
};

// Collects log lines while alive; used by tests to assert on exact log texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(const std::string& fragment) const;
    bool Contains(LogLevel level, const std::string& fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sink_id_;
};

}  // namespace engine
