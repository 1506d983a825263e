#include "LanCommands.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "ScriptRunner.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

// Holds each frame back until the wall clock reaches the game's unscaled time since pacing began; the wait
// is spent on the sockets of requests in flight.
class RealTimePacer : public engine::MonoBehaviour {
public:
    void Awake() override {
        engine::Object::DontDestroyOnLoad(gameObject());
        wallStart_ = std::chrono::steady_clock::now();
        gameStart_ = engine::Time::unscaledTime();
    }
    void Update() override {
        const auto due = wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(engine::Time::unscaledTime() - gameStart_));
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

private:
    std::chrono::steady_clock::time_point wallStart_;
    float gameStart_ = 0.0f;
};

bool ParseSeconds(const std::string& text, float& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

void AddLanCommands(ScriptRunner& runner) {
    runner.AddCommand("realtime", [](const ScriptLine& line, std::string& error) -> Action {
        if (!line.args.empty()) {
            error = "usage: realtime";
            return nullptr;
        }
        return [](ScriptRunner&) {
            if (!engine::GameObject::Find("RealTimePacer"))
                engine::GameObject::Create("RealTimePacer")->AddComponent<RealTimePacer>();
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
            const long long frames = r.FramesFor(timeout);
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
}
