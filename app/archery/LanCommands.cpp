#include "LanCommands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ScriptRunner.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/WebRequest.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

// When pacing began: the wall clock and the game's unscaled time then (one pacer a process).
struct PaceStart {
    std::chrono::steady_clock::time_point wall;
    float unscaled = 0.0f;
};
PaceStart pace;

// Wall seconds by which the real-time clocks trail the wall clock since pacing began (negative: ahead).
double RealTimeBehind() {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - pace.wall).count();
    return wall - static_cast<double>(engine::Time::unscaledTime() - pace.unscaled);
}

// Holds each frame back until the wall clock reaches the game's unscaled time since pacing began; the wait
// is spent on the sockets of requests in flight.
class RealTimePacer : public engine::MonoBehaviour {
public:
    // Wall seconds the last frame spent waiting for the clock (not working).
    static inline double lastWait = 0.0;
    void Awake() override {
        engine::Object::DontDestroyOnLoad(gameObject());
        pace.wall = std::chrono::steady_clock::now();
        pace.unscaled = engine::Time::unscaledTime();
    }
    void Update() override {
        const auto began = std::chrono::steady_clock::now();
        struct Note {
            std::chrono::steady_clock::time_point from;
            ~Note() { lastWait = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count(); }
        } note{began};
        const auto due = pace.wall + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(engine::Time::unscaledTime() - pace.unscaled));
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            if (engine::WebRequest::InFlightCount() > 0) {
                engine::WebRequest::WaitForActivity(static_cast<int>(left.count()));
            } else {
                std::this_thread::sleep_for(left);
            }
        }
    }
};

bool ParseSeconds(const std::string& text, float& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = static_cast<float>(v);
    return true;
}

// Plays the local player's arrows of a duel: whenever the shot clock runs on this phone's turn, a finger
// goes down in the middle of the screen, holds for the draw and lets go; until the window shows.
Outcome PlayUntil(ScriptRunner& r, const std::string& window, float timeout) {
    const IWindowQuery* windows = r.windows();
    if (!windows) return Outcome::Stop;
    const engine::Vector2 centre{540.0f, 960.0f};
    const long long frames = r.TimeoutFrames(timeout);
    // The finger stays down for the draw, the view's move to the sight and a moment of aim.
    const long long hold = r.FramesFor(4.0f);
    long long down = -1;  // frames since the finger went down; -1: up
    bool shotThisTurn = false;
    double worst = 0.0;
    long long played = 0;
    for (long long i = 0;; ++i) {
        if (windows->IsShowing(window)) {
            if (down >= 0) engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
            engine::Trace::Event("LAN: played " + std::to_string(played) + " frames, the worst " +
                                 std::to_string(static_cast<long long>(worst * 1e6)) + " us");
            return Outcome::Next;
        }
        if (i >= frames || engine::Application::IsQuitRequested()) break;
        std::string why;
        const bool clock = ScriptRunner::FindActive("WifiGameWindow/progress", why) != nullptr;
        if (!clock && down < 0) shotThisTurn = false;
        if (down < 0) {
            if (clock && !shotThisTurn && OneVsOneGameConfig::IsMyTurn() && !OneVsOneGameConfig::pvpover) {
                engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
                down = 0;
            }
        } else {
            if (++down >= hold) {
                engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
                down = -1;
                shotThisTurn = true;
            }
        }
        const auto before = std::chrono::steady_clock::now();
        RealTimePacer::lastWait = 0.0;
        r.StepFrames(1);
        const double work =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count() - RealTimePacer::lastWait;
        // Frames behind Loading load the range; they are not play.
        if (!windows->IsShowing("Loading") && work > worst) worst = work;
        if (work > 0.002) engine::Debug::Log("LAN: slow frame " + std::to_string(static_cast<long long>(work * 1e6)) + " us");
        ++played;
    }
    r.Fail("not showing after " + std::to_string(timeout) + " s: " + window);
    return Outcome::Stop;
}

}  // namespace

float PacedRealStep(float frameStep, float gameSpeed, double behind) {
    if (!(gameSpeed > 1.0f)) return frameStep;
    const float fast = frameStep / gameSpeed;
    // Trailing by less than a frame step is the frame's own work; only more is caught up.
    const double late = behind - static_cast<double>(frameStep);
    if (!(late > 0.0)) return fast;
    return static_cast<float>(std::min(static_cast<double>(frameStep), static_cast<double>(fast) + late));
}

void AddLanCommands(ScriptRunner& runner) {
    runner.AddCommand("lan play", [](const ScriptLine& line, std::string& error) -> Action {
        float timeout = 0.0f;
        if (line.args.size() != 2 || !ParseSeconds(line.args[1], timeout)) {
            error = "usage: lan play WINDOW TIMEOUT";
            return nullptr;
        }
        const std::string window = line.args[0];
        return [window, timeout](ScriptRunner& r) { return PlayUntil(r, window, timeout); };
    });
    runner.AddCommand("realtime", [](const ScriptLine& line, std::string& error) -> Action {
        if (!line.args.empty()) {
            error = "usage: realtime";
            return nullptr;
        }
        return [](ScriptRunner& r) {
            if (!engine::GameObject::Find("RealTimePacer"))
                engine::GameObject::Create("RealTimePacer")->AddComponent<RealTimePacer>();
            if (r.gameSpeed() > 1.0f && !r.realStepSet()) {
                ScriptRunner* runner = &r;
                r.SetRealStep([runner] {
                    return PacedRealStep(runner->frameStep(), runner->gameSpeed(), RealTimeBehind());
                });
            }
            return Outcome::Next;
        };
    });
    runner.AddCommand("until active", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.empty() || line.args.size() > 2) {
            error = "usage: until active PATH [TIMEOUT]";
            return nullptr;
        }
        float timeout = 10.0f;
        if (line.args.size() == 2 && !ParseSeconds(line.args[1], timeout)) {
            error = "bad timeout: " + line.args[1];
            return nullptr;
        }
        const std::string path = line.args[0];
        return [path, timeout](ScriptRunner& r) {
            const long long frames = r.TimeoutFrames(timeout);
            std::string why;
            for (long long i = 0;; ++i) {
                if (ScriptRunner::FindActive(path, why)) return Outcome::Next;
                if (i >= frames || engine::Application::IsQuitRequested()) break;
                r.StepFrames(1);
            }
            r.Fail(path + " not active after " + std::to_string(timeout) + " s: " + why);
            return Outcome::Stop;
        };
    });
    runner.AddCommand("until file", [](const ScriptLine& line, std::string& error) -> Action {
        float timeout = 10.0f;
        if (line.args.empty() || line.args.size() > 2 ||
            (line.args.size() == 2 && !ParseSeconds(line.args[1], timeout))) {
            error = "usage: until file NAME [TIMEOUT]";
            return nullptr;
        }
        const std::string name = line.args[0];
        // Only a file of the data folder itself: a plain name.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
            name == "..") {
            error = "not a plain file name: " + name;
            return nullptr;
        }
        return [name, timeout](ScriptRunner& r) {
            const std::filesystem::path file = std::filesystem::path(engine::Application::persistentDataPath()) / name;
            const long long frames = r.TimeoutFrames(timeout);
            for (long long i = 0;; ++i) {
                std::error_code ec;
                if (std::filesystem::exists(file, ec)) return Outcome::Next;
                if (i >= frames || engine::Application::IsQuitRequested()) break;
                r.StepFrames(1);
            }
            r.Fail("no file " + name + " after " + std::to_string(timeout) + " s");
            return Outcome::Stop;
        };
    });
}
