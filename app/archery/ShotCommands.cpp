/*
 * Registers the script commands that build a practice range and check the score it booked. Each
 * command works in two stages: its handler checks the words of the line and returns null with a
 * message when they are wrong, else it returns an action that does the work during the run. The
 * actions share one state object, so `expect grade` sees the range that `range` built before it.
 */
#include "ShotCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScriptRunner.h"
#include "gameplay/TestRange.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

// In metres and inclusive: 1000 passes, 1000.5 is a bad distance.
constexpr double kMaxDistance = 1000.0;

// The range of the running script, shared by its commands.
struct ShotState {
    // Null until `range` has run; one command tests it to refuse a second range, the other to
    // refuse a check without one.
    std::unique_ptr<TestRange> range;
};

// The end pointer must reach the end of the text, so "70m" fails although strtod reads 70 from it.
// errno is cleared first because strtod sets it on a range error but does not reset it on success.
// `out` is left alone on failure.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string Grades(const std::vector<int>& booked) {
    std::string out;
    for (int g : booked) out += (out.empty() ? "" : ", ") + std::to_string(g);
    return out;
}

}  // namespace

void AddShotCommands(ScriptRunner& runner) {
    // The lambdas hold copies of this pointer, so the state outlives this call.
    auto state = std::make_shared<ShotState>();

    runner.AddCommand("range", [state](const ScriptLine& line, std::string& error) -> Action {
        double distance = 0;
        if (line.args.size() != 1) {
            error = "usage: range DISTANCE";
            return nullptr;
        }
        if (!ParseNumber(line.args[0], distance) || distance <= 0 || distance > kMaxDistance) {
            error = "bad distance: " + line.args[0];
            return nullptr;
        }
        return [state, distance](ScriptRunner& r) {
            if (state->range) return r.Error("a range is built already");
            TestRangeOptions options;
            options.distance = static_cast<float>(distance);
            state->range = std::make_unique<TestRange>(options);
            return Outcome::Next;
        };
    });

    runner.AddCommand("expect grade", [state](const ScriptLine& line, std::string& error) -> Action {
        double grade = 0;
        if (line.args.size() != 1) {
            error = "usage: expect grade N";
            return nullptr;
        }
        // Whole numbers from -100 to 100 make the cast below exact: "9.0" passes as 9, "9.5" is
        // refused.
        if (!ParseNumber(line.args[0], grade) || grade != std::floor(grade) || std::fabs(grade) > 100) {
            error = "bad grade: " + line.args[0];
            return nullptr;
        }
        const int want = static_cast<int>(grade);
        return [state, want](ScriptRunner& r) {
            if (!state->range) return r.Error("no range is built");
            const std::vector<int>& booked = state->range->rules().booked;
            if (booked.empty()) return r.Fail("no grade is booked");
            if (booked.back() == want) return Outcome::Next;
            return r.Fail("the last grade booked is " + std::to_string(booked.back()) +
                          " (booked: " + Grades(booked) + ")");
        };
    });
}
