/*
 * Turns the command line into one run of the game and its exit code. Parse fills the options, and
 * Run applies them in a fixed order: trace and log sink, folders, settings, script, window, then
 * the startup scene. Frames are then driven by the script if there is one, else by the window in
 * real time, else by a loop over a computed number of steps. A bad folder or script ends the run
 * with 1 before the scene is built.
 */
#include "Driver.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include "Desktop.h"
#include "ChestCommands.h"
#include "DuelCommands.h"
#include "WindowCommands.h"
#include "LanCommands.h"
#include "PlatformCommands.h"
#include "ScriptRunner.h"
#include "ScriptedServer.h"
#include "ShotCommands.h"
#include "TimeCommands.h"
#include "UIManagerWindowQuery.h"
#include "UiCheck.h"

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "engine/WebRequest.h"
#include "engine/render/BandPool.h"
#include "flow/StartupScene.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UIWindowName.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

constexpr float kDefaultFrameStep = 1.0f / 60.0f;

// --test-hooks: scripts open and close windows by name ("Test_ShowWindow", "Test_CloseWindow" with the
// window's name as text).
class TestHooks : public engine::MonoBehaviour {
public:
    // OnDestroy removes these same pairs of name and method; a handler left registered would be
    // called on a destroyed object.
    void Awake() override {
        UnsafeMsgCenter::Instance().Register("Test_ShowWindow", funmsg(this, &TestHooks::OnShow));
        UnsafeMsgCenter::Instance().Register("Test_CloseWindow", funmsg(this, &TestHooks::OnClose));
    }
    void OnDestroy() override {
        UnsafeMsgCenter::Instance().Remove("Test_ShowWindow", funmsg(this, &TestHooks::OnShow));
        UnsafeMsgCenter::Instance().Remove("Test_CloseWindow", funmsg(this, &TestHooks::OnClose));
    }

private:
    // Gives a window only if the message holds a std::string, the string names a known window and
    // the window manager exists; any other case logs a warning and gives nothing. The pointer form
    // of any_cast yields null for another type instead of throwing. OnShow and OnClose rely on
    // this check when they use the manager without testing it again.
    static std::optional<UIWindowName> WindowOf(const MsgData& data) {
        const auto* name = std::any_cast<std::string>(&data);
        auto id = name ? UIWindowNameFromString(*name) : std::nullopt;
        if (!id || !UIManager::Instance())
            engine::Debug::LogWarning("Driver: test hook without a window to act on");
        return UIManager::Instance() ? id : std::nullopt;
    }
    // The two tip windows go through their own static calls, which take the texts; any other
    // window is shown directly by its id. The double-button tip gets empty callbacks, so its
    // buttons have no handler from here.
    void OnShow(const MsgData& data) {
        auto id = WindowOf(data);
        if (!id) return;
        // A tip never shows without its words: the hook asks the way the game does.
        const auto T = [](const char* term) { return engine::LocalizationManager::GetTranslation(term); };
        if (*id == UIWindowName::TipsSingleButton)
            TipsSingleButtonWindow::Tell(T("Connection error"), T("Continue"));
        else if (*id == UIWindowName::TipsDoubleButton)
            TipsDoubleButtonWindow::Ask(T("Connection error"), T("Cancel"), T("Retry"), {}, {});
        else
            UIManager::Instance()->Show(*id);
    }
    void OnClose(const MsgData& data) {
        if (auto id = WindowOf(data)) UIManager::Instance()->Close(*id);
    }
};

// Accepts text only if strtod consumes it to the end: "12abc" stops at the "a" and fails. `out`
// keeps its value on failure.
bool ParseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise reject a good number. "nan" and "inf" parse without an error, which is why
    // isfinite is asked as well.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

const char* Driver::Usage() {
    return "usage: archery [--headless | --window] [--data-dir DIR] [--assets-dir DIR] [--seconds N] [--dt SECONDS] "
           "[--script FILE [--ui-check off|report|fail]] [--test-hooks] [--trace] [--set key=value]... "
           "[--render-threads N] [--game-speed N]";
}

// Walks the words from left to right and stops at the first bad one, so `out` may be partly filled
// when this returns false. A repeated option overwrites its earlier value, except --set, which
// adds to a list. Options that exclude each other are compared after the loop, so their order on
// the line does not matter.
bool Driver::Parse(int argc, const char* const* argv, DriverOptions& out, std::string& error) {
    out = DriverOptions();
    // Returns false itself, so a caller can set the reason and leave in one statement.
    auto fail = [&](std::string reason) {
        error = std::move(reason);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an option. Whatever
        // follows is taken as it is: "--script --trace" names a script called "--trace".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return fail(arg + " needs a value");
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--window") {
            out.window = true;
        } else if (arg == "--trace") {
            out.trace = true;
        } else if (arg == "--test-hooks") {
            out.testHooks = true;
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) return fail("--data-dir is empty");
        } else if (arg == "--assets-dir") {
            if (!value(out.assetsDir)) return false;
            if (out.assetsDir.empty()) return fail("--assets-dir is empty");
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            // Zero is allowed and gives a headless run of no frames.
            if (!ParseNumber(v, out.seconds) || out.seconds < 0) return fail("bad --seconds: " + v);
            out.secondsGiven = true;
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
            if (out.script.empty()) return fail("--script is empty");
        } else if (arg == "--ui-check") {
            if (!value(out.uiCheck)) return false;
            // Parsed here only to reject a bad word early; the options keep the text, and Run
            // parses it again.
            UiCheck::Mode mode;
            if (!UiCheck::ParseMode(out.uiCheck, mode)) return fail("bad --ui-check (off, report or fail): " + out.uiCheck);
        } else if (arg == "--dt") {
            if (!value(v)) return false;
            float dt = 0;
            // The test is made on the float, after narrowing: 1e-50 is a valid double but becomes
            // 0 here and is refused, as a step of 0 would later be a divisor.
            if (!ParseNumber(v, dt) || dt <= 0) return fail("bad --dt: " + v);
            out.frameStep = dt;
        } else if (arg == "--render-threads") {
            if (!value(v)) return false;
            float n = 0;
            // The number is read as a float, so a whole value is required explicitly: "4.0" passes
            // and "4.5" fails. 0, the default when the option is absent, cannot be given here.
            if (!ParseNumber(v, n) || n < 1 || n > 16 || n != std::floor(n))
                return fail("bad --render-threads (1 to 16): " + v);
            out.renderThreads = static_cast<int>(n);
        } else if (arg == "--game-speed") {
            if (!value(v)) return false;
            float n = 0;
            if (!ParseNumber(v, n) || n < 1 || n > 16) return fail("bad --game-speed (1 to 16): " + v);
            out.gameSpeed = n;
        } else if (arg == "--set") {
            if (!value(v)) return false;
            // Needs at least one character before the "=", so "=5" fails, while "key=" passes with
            // an empty value. The text is stored whole and split later by the settings.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("bad --set (key=value): " + v);
            out.overrides.push_back(v);
        } else {
            return fail("unknown argument: " + arg);
        }
    }
    // `seconds` has a default, so its value cannot tell whether the option was given; the flag
    // can.
    if (out.secondsGiven && !out.script.empty()) return fail("--seconds and --script exclude each other");
    if (out.headless && out.window) return fail("--headless and --window exclude each other");
    return true;
}

// Takes --dt first, then the setting, then 1/60 s. It must be called after the settings and
// overrides are loaded, or it would miss them.
float Driver::FrameStep() const {
    if (options_.frameStep) return *options_.frameStep;
    float step = engine::Settings::GetFloat("frame_step", kDefaultFrameStep);
    // Written as a negated comparison so that NaN is caught too: NaN > 0 is false. Infinity passes
    // that test and is stopped by isfinite.
    if (!(step > 0) || !std::isfinite(step)) {
        engine::Debug::LogWarning("Driver: frame_step must be above 0; using 1/60 s");
        return kDefaultFrameStep;
    }
    return step;
}

int Driver::Run() {
    // 0 means that no sink was added. Each return from here on removes the sink if there is one.
    int sink = 0;
    engine::render::BandPool::SetThreads(options_.renderThreads);
    if (options_.trace) {
        engine::Trace::SetEnabled(true);
        // The sink added below carries the log lines into the trace, so they are not echoed as
        // well.
        engine::Debug::SetEcho(false);
    }
    // Log lines join the trace, which a script's expectations also read with the trace off.
    if (options_.trace || !options_.script.empty())
        sink = engine::Debug::AddSink([](engine::LogLevel level, const std::string& text) {
            // Asked for each line, so a trace switched on or off during the run takes effect from
            // the next log line.
            if (engine::Trace::Enabled())
                engine::Trace::Event(std::string("log ") + engine::LogLevelName(level) + " " + text);
        });

    if (!options_.dataDir.empty()) {
        // The error code form does not throw, and a folder that already exists is no error. The
        // is_directory test makes sure that the path really ended up as a folder.
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        if (ec || !std::filesystem::is_directory(options_.dataDir)) {
            std::fprintf(stderr, "archery: cannot create the data folder %s\n", options_.dataDir.c_str());
            if (sink) engine::Debug::RemoveSink(sink);
            return 1;
        }
        engine::Application::SetPersistentDataPath(options_.dataDir);
    }
    if (!options_.assetsDir.empty()) engine::Application::SetAssetsPath(options_.assetsDir);
    // The settings file lies in the assets folder, so the path must be set before this. The
    // overrides come after the file, or the file would replace them.
    engine::Settings::Load(engine::Application::assetsPath() + "/settings.json");
    for (const auto& assignment : options_.overrides) engine::Settings::ApplyOverride(assignment);

    const float step = FrameStep();
    // Locals are destroyed in reverse order: the windows and the server are declared before the
    // script that uses them and so outlive it, and the check, which refers to the script, goes
    // first.
    UIManagerWindowQuery windows;
    ScriptedServer server;
    std::unique_ptr<ScriptRunner> script;
    std::unique_ptr<UiCheck> uiCheck;
    if (!options_.script.empty()) {
        std::ifstream in(options_.script, std::ios::binary);
        // An empty file sets the fail bit on `text`, not on `in`, so it is read as an empty script
        // and not reported as unreadable.
        std::stringstream text;
        if (in.is_open()) text << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            std::fprintf(stderr, "archery: cannot read the script %s\n", options_.script.c_str());
            if (sink) engine::Debug::RemoveSink(sink);
            return 1;
        }
        ScriptRunner::Options so;
        so.frameStep = step;
        so.gameSpeed = options_.gameSpeed;
        so.windows = &windows;
        so.name = std::filesystem::path(options_.script).filename().string();
        so.out = &std::cout;
        so.err = &std::cerr;
        script = std::make_unique<ScriptRunner>(so);
        // The commands must be registered before Load, which needs them to turn the script's lines
        // into actions.
        AddDesktopCommands(*script);
        AddShotCommands(*script);
        AddPlatformCommands(*script);
        AddTimeCommands(*script);
        server.AddCommands(*script);
        AddLanCommands(*script);
        AddDuelCommands(*script);
        AddWindowCommands(*script);
        AddChestCommands(*script);
        std::string error;
        if (!script->Load(text.str(), error)) {
            std::fprintf(stderr, "archery: %s\n", error.c_str());
            if (sink) engine::Debug::RemoveSink(sink);
            return 1;
        }
        // The result can be ignored because Parse has already refused an unknown mode.
        UiCheck::Mode mode = UiCheck::Mode::Off;
        UiCheck::ParseMode(options_.uiCheck, mode);
        if (mode != UiCheck::Mode::Off) {
            uiCheck = std::make_unique<UiCheck>(*script, mode);
            // The callback holds a plain pointer; `uiCheck` keeps ownership and must not be reset
            // while the script can still run.
            script->AddSync([check = uiCheck.get()] { check->Look(); });
        }
        // Before the game exists, so its first request already goes to the scripted server.
        if (server.Used()) server.Start(*script);
    }

    // Without a display the window stays closed and the run is headless.
    std::unique_ptr<engine::DesktopWindow> window = options_.window ? OpenDesktopWindow() : nullptr;
    int status = 0;
    engine::GameObject* startup = StartupScene::Build();
    if (options_.testHooks) startup->AddComponent<TestHooks>();
    if (script) {
        engine::Debug::Log("Driver: script " + options_.script + ", frames of " + std::to_string(step) +
                           " s");
        status = script->Run();
        // The windows that entered with the last frame.
        if (uiCheck) {
            // This look comes after Run has returned its status, so a failure it marks has to be
            // carried into the exit code by hand.
            uiCheck->Look();
            if (script->markedFailed()) status = 1;
        }
    } else if (window) {
        engine::Debug::Log("Driver: a window, frames of " + std::to_string(step) + " s");
        // The default of 5 s applies to headless runs only; a window without --seconds has no time
        // limit.
        window->RunRealTime(step, options_.secondsGiven ? options_.seconds : INFINITY);
    } else {
        // Rounded, not truncated: 1/60 as a float is slightly too large, so 5 s divided by it is
        // about 299.99998, which must count as 300 frames.
        const long long frames = std::llround(static_cast<double>(options_.seconds) / step);
        engine::Debug::Log("Driver: " + std::to_string(frames) + " frames of " + std::to_string(step) + " s");
        for (long long i = 0; i < frames && !engine::Application::IsQuitRequested(); ++i)
            engine::Engine::Step(step);
    }
    // Sent before the background writes are flushed, so that saves queued by quit handlers are
    // written too.
    engine::Engine::SendApplicationQuit();
    // The process ends here: a request still under way (an address look-up of a server that does not
    // answer) is left, never waited for.
    engine::WebRequest::AbandonInFlight();
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer build keeps the teardown: its leak check at exit must see the scene taken apart.
    if (script && !window) {
        // A headless script run ends the process without taking the scene apart: that teardown (every
        // object's disable and destroy, then the statics) was a tenth of a short run and leaves nothing
        // behind but memory the process is about to return. What does outlast the process lands first:
        // the queued saves, and the output.
        engine::File::FlushBackgroundWrites();
        // std::_Exit flushes no streams and runs no destructors or exit handlers, so output still
        // buffered here would be lost without these calls.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }
#endif
    // The scene ends before the process's statics do, so routines still waiting on a request end while
    // what they touch is alive.
    engine::Engine::Reset();

    std::cout.flush();
    std::fflush(stdout);
    // Removed last, so log lines written while the scene is taken apart still reach the trace.
    if (sink) engine::Debug::RemoveSink(sink);
    return status;
}
