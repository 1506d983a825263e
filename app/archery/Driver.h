#pragma once
// The headless driver of the archery executable: parses the command line, prepares paths,
// settings and the trace, and steps engine frames at a fixed step: for --seconds, or as a
// script (ScriptRunner.h) asks.
#include <optional>
#include <string>
#include <vector>

struct DriverOptions {
    bool headless = false;
    bool window = false;  // --window: the game in a desktop window (headless without a display)
    bool trace = false;
    bool testHooks = false;  // --test-hooks: messages that open and close windows by name
    std::string dataDir;
    std::string assetsDir;
    float seconds = 5.0f;
    bool secondsGiven = false;
    std::string script;                  // --script FILE
    std::optional<float> frameStep;      // --dt; else the setting "frame_step"; else 1/60 s
    std::vector<std::string> overrides;  // --set key=value, in order
    std::string uiCheck = "off";         // --ui-check off|report|fail (UiCheck.h), with --script
    int renderThreads = 0;               // --render-threads N; 0 = the cores less one
    float gameSpeed = 1.0f;              // --game-speed N: a paced script's game clock at up to N x the wall
};

class Driver {
public:
    static const char* Usage();
    // False with a reason in `error` on a bad command line.
    static bool Parse(int argc, const char* const* argv, DriverOptions& out, std::string& error);

    explicit Driver(DriverOptions options) : options_(std::move(options)) {}
    // The process exit code. A headless script run does not return: it ends the process itself with that
    // code once the queued saves and the output are out, leaving the scene standing.
    int Run();

private:
    float FrameStep() const;

    DriverOptions options_;
};
