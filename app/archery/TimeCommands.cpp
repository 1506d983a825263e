/*
 * Turns the script's seed, clock and app pause commands into actions on the engine's random
 * generator, clocks and focus and pause messages. Each handler checks its arguments and returns
 * null with a usage text, or returns an action that captured the parsed values. Whether the app is
 * paused is kept by the runner, and the three `app` commands test it before they send messages, so
 * that a pause and its resume stay paired. The parser of `clock set` is also open to other callers
 * and touches no clock itself.
 */
#include "TimeCommands.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "ScriptRunner.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

// Reads exactly `digits` decimal digits at `at`.
bool Digits(const std::string& text, size_t& at, size_t digits, int& out) {
    // `at` moves only on success, but `out` may hold part of the number after a failure, so
    // callers must drop it then.
    if (at + digits > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    at += digits;
    return true;
}

// Leaves `at` in place when the character is not there, so a caller may ignore the result to make
// the character optional, as the zone's colon is.
bool Expect(const std::string& text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

Action Seed(const ScriptLine& line, std::string& error) {
    long long n = 0;
    // Without the range check the cast below could change the value: 2147483648 is refused instead
    // of becoming another seed.
    if (line.args.size() != 1 || !ScriptRunner::ParseInteger(line.args[0], n) || n < INT_MIN || n > INT_MAX) {
        error = "usage: seed N (a whole number)";
        return nullptr;
    }
    const int seed = static_cast<int>(n);
    return [seed](ScriptRunner&) {
        engine::Random::InitState(seed);
        return Outcome::Next;
    };
}

Action ClockAdvance(const ScriptLine& line, std::string& error) {
    double seconds = 0;
    // The limit is on the size alone, so a negative number of seconds passes here, unlike in `app
    // background`.
    if (line.args.size() != 1 || !ScriptRunner::ParseNumber(line.args[0], seconds) ||
        std::fabs(seconds) > 1e10) {
        error = "usage: clock advance SECONDS";
        return nullptr;
    }
    return [seconds](ScriptRunner& r) {
        r.MoveWallClock(seconds, true);
        return Outcome::Next;
    };
}

Action ClockSet(const ScriptLine& line, std::string& error) {
    std::optional<ScriptMoment> moment =
        line.args.size() == 1 ? ParseScriptMoment(line.args[0]) : std::nullopt;
    if (!moment) {
        error = "usage: clock set YYYY-MM-DDTHH:MM[:SS[.fff]][Z|+HH:MM|-HH:MM]";
        return nullptr;
    }
    const ScriptMoment m = *moment;
    return [m](ScriptRunner&) {
        // The zone goes first because the next line reads the offset back. For
        // 2024-03-01T12:00+02:00 the offset is 7200000 ms and the clock is set to 10:00 UTC; with
        // no zone written, the offset already in force is used.
        if (m.zoneSeconds) engine::Clock::SetLocalOffsetSeconds(*m.zoneSeconds);
        const int64_t offset = static_cast<int64_t>(engine::Clock::LocalOffsetSeconds()) * 1000;
        engine::Clock::SetFake(m.localMillis - offset);
        return Outcome::Next;
    };
}

// Focus is lost before the pause is sent; Resume sends the opposite messages in the reverse order.
void Pause() {
    engine::Engine::SendApplicationFocus(false);
    engine::Engine::SendApplicationPause(true);
}

void Resume() {
    engine::Engine::SendApplicationPause(false);
    engine::Engine::SendApplicationFocus(true);
}

Action AppPause(const ScriptLine& line, std::string& error) {
    if (!line.args.empty()) {
        error = "usage: app pause";
        return nullptr;
    }
    return [](ScriptRunner& r) {
        if (r.paused()) return r.Error("the app is paused already");
        r.Sync();
        Pause();
        r.SetPaused(true);
        return Outcome::Next;
    };
}

Action AppFocus(const ScriptLine& line, std::string& error) {
    if (!line.args.empty()) {
        error = "usage: app focus";
        return nullptr;
    }
    return [](ScriptRunner& r) {
        if (!r.paused()) return r.Error("the app is not paused");
        // Cleared before the messages go out, so their handlers find the runner no longer paused;
        // `app pause` sets the flag only after its own messages.
        r.SetPaused(false);
        Resume();
        return Outcome::Next;
    };
}

Action AppBackground(const ScriptLine& line, std::string& error) {
    double seconds = 0;
    if (line.args.size() != 1 || !ScriptRunner::ParseNumber(line.args[0], seconds) || seconds < 0 ||
        seconds > 1e10) {
        error = "usage: app background SECONDS";
        return nullptr;
    }
    return [seconds](ScriptRunner& r) {
        if (r.paused()) return r.Error("the app is paused already");
        r.Sync();
        Pause();
        // Both clocks move between the two halves, so the handlers of the resume messages find the
        // time away already passed: 60 seconds add 60 to each clock. The runner's paused flag is
        // not set, as the pause begins and ends inside this action.
        engine::Time::PassRealtime(seconds);
        r.MoveWallClock(seconds, true);
        Resume();
        return Outcome::Next;
    };
}

}  // namespace

// One cursor walks the text from left to right and each piece must follow the last directly. The
// shape is settled first; the ranges of date and time are checked together at the end.
std::optional<ScriptMoment> ParseScriptMoment(const std::string& text) {
    size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day) || !Expect(text, at, 'T') ||
        !Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute))
        return std::nullopt;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!Digits(text, at, 2, second)) return std::nullopt;
        if (at < text.size() && text[at] == '.') {
            ++at;
            int scale = 100;
            size_t digits = 0;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                // The first three digits weigh 100, 10 and 1 and later ones are read but dropped:
                // ".5" gives 500 ms, ".12" gives 120 and ".1239" gives 123, without rounding.
                if (digits++ < 3) millis += (text[at] - '0') * scale, scale /= 10;
                ++at;
            }
            if (digits == 0) return std::nullopt;
        }
    }
    ScriptMoment m;
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            m.zoneSeconds = 0;
            ++at;
        } else if (text[at] == '+' || text[at] == '-') {
            const int sign = text[at] == '-' ? -1 : 1;
            ++at;
            int zh = 0, zm = 0;
            if (!Digits(text, at, 2, zh)) return std::nullopt;
            // The colon may be left out: "+05:30" and "+0530" both give 5 * 3600 + 30 * 60 = 19800
            // seconds.
            Expect(text, at, ':');
            if (!Digits(text, at, 2, zm) || zh > 14 || zm > 59) return std::nullopt;
            m.zoneSeconds = sign * (zh * 3600 + zm * 60);
        }
        // Refuses text after the zone, and also a character that begins no zone, since no branch
        // above consumed it.
        if (at != text.size()) return std::nullopt;
    }
    // The month is tested before DaysInMonth gets it. 2023-02-29 is refused, and so is a leap
    // second written as 60.
    if (year < 1970 || month < 1 || month > 12 || day < 1 ||
        day > engine::DateTime::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const engine::DateTime wall(year, month, day, hour, minute, second);
    // The ticks hold whole seconds only, so the fraction is added apart. No zone enters here;
    // `clock set` subtracts the offset itself.
    m.localMillis =
        (wall.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond + millis;
    return m;
}

void AddTimeCommands(ScriptRunner& runner) {
    runner.AddCommand("seed", Seed);
    runner.AddCommand("clock advance", ClockAdvance);
    runner.AddCommand("clock set", ClockSet);
    runner.AddCommand("app pause", AppPause);
    runner.AddCommand("app focus", AppFocus);
    runner.AddCommand("app background", AppBackground);
}
