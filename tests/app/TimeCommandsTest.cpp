// Script commands over the wall clock, the app's pause and focus, and the seed.
#include "archery/TimeCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archery/ScriptRunner.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

// The application events as components hear them.
class AppProbe : public engine::MonoBehaviour {
public:
    std::vector<std::string> events;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationFocus(bool focus) override { events.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
};

// The wall clock is reset on both sides of a test because the scripts change its time and zone for
// the whole process.
class TimeCommandsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::ResetForTests();
        probe = engine::GameObject::Create("probe")->AddComponent<AppProbe>();
        // Runs one frame so that the probe is taking part in the frame loop before a test reads
        // its counters.
        Frame();
    }
    void TearDown() override {
        engine::Clock::ResetForTests();
        EngineTest::TearDown();
    }
    // Returns -1 for a script refused while loading, otherwise the runner's status. Each call uses
    // a new runner, but the clock, the zone and the frame counters carry on, so a test can
    // continue in a second script where the first one stopped. Messages collect in err until a
    // test clears it.
    int Run(const std::string& script) {
        ScriptRunner::Options o;
        o.err = &err;
        ScriptRunner runner(o);
        AddTimeCommands(runner);
        std::string error;
        if (!runner.Load(script, error)) {
            err << error;
            return -1;
        }
        return runner.Run();
    }
    static std::string Local() { return DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff"); }

    AppProbe* probe = nullptr;
    std::ostringstream err;
};

}  // namespace

TEST(ScriptMoment, TakesLocalTimesAndZonesAndRefusesWhatIsNoDate) {
    struct Case {
        const char* text;
        bool ok;
        int64_t localMillis;
        std::optional<int> zone;
    };
    // localMillis counts the written local time as if it were UTC, and the zone is kept apart:
    // 08:15 at +05:30 and at -0800 give the same milliseconds, with zones of 19800 and -28800
    // seconds. A text without a zone gives no zone, which differs from the 0 of a Z. Among the
    // refused are 29 February outside a leap year, hour 24, a zone of 15 hours and trailing
    // letters.
    const Case cases[] = {
        {"2024-12-31T23:59:30", true, 1735689570000, std::nullopt},
        {"2024-12-31T23:59", true, 1735689540000, std::nullopt},
        {"2024-02-29T12:00:00.25", true, 1709208000250, std::nullopt},
        {"2025-01-01T00:00:00Z", true, 1735689600000, 0},
        {"2025-06-30T08:15:00+05:30", true, 1751271300000, 19800},
        {"2025-06-30T08:15:00-0800", true, 1751271300000, -28800},
        {"2023-02-29T00:00:00", false, 0, std::nullopt},
        {"2024-13-01T00:00:00", false, 0, std::nullopt},
        {"2024-12-31 23:59:30", false, 0, std::nullopt},
        {"2024-12-31T24:00:00", false, 0, std::nullopt},
        {"2024-12-31T23:59:30+15:00", false, 0, std::nullopt},
        {"2024-12-31T23:59:30Zulu", false, 0, std::nullopt},
        {"tomorrow", false, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<ScriptMoment> m = ParseScriptMoment(c.text);
        ASSERT_EQ(m.has_value(), c.ok) << c.text;
        // A refused text has no moment to compare.
        if (!m) continue;
        EXPECT_EQ(m->localMillis, c.localMillis) << c.text;
        EXPECT_EQ(m->zoneSeconds, c.zone) << c.text;
    }
}

// Ten seconds before midnight plus a wait of 15 s gives 00:00:05 local time. At +01:00 UTC is an
// hour behind, so its date is still in the old year.
TEST_F(TimeCommandsTest, TheWallClockFollowsTheFramesAcrossMidnightAndTheYearEnd) {
    ASSERT_EQ(Run("clock set 2024-12-31T23:59:50+01:00\n"
                  "wait 15\n"),
              0)
        << err.str();
    EXPECT_EQ(Local(), "2025-01-01 00:00:05.000");
    EXPECT_EQ(DateTime::Now().DayOfYear(), 1);
    EXPECT_EQ(DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss"), "2024-12-31 23:00:05");
    EXPECT_EQ(engine::Clock::LocalOffsetSeconds(), 3600);

    // Half a second short of a full day: 00:00:05.000 becomes 00:00:04.500 on the next date. A
    // negative advance moves the clock back.
    ASSERT_EQ(Run("clock advance 86399.5\n"), 0) << err.str();
    EXPECT_EQ(Local(), "2025-01-02 00:00:04.500");
    ASSERT_EQ(Run("clock advance -3600\n"), 0) << err.str();
    EXPECT_EQ(Local(), "2025-01-01 23:00:04.500");
    // A local time without a zone keeps the zone set before.
    ASSERT_EQ(Run("clock set 2025-12-31T23:59:59.5\nframes 60\n"), 0) << err.str();
    // Sixty frames make one second, so the clock stands half a second into the new year; the
    // format leaves the fraction out.
    EXPECT_EQ(DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss"), "2026-01-01 00:00:00");
}

TEST_F(TimeCommandsTest, AwayInTheBackgroundTheClocksMoveButNoFrameRuns) {
    ASSERT_EQ(Run("clock set 2024-12-31T22:00:00Z\n"), 0);
    // Baselines for both scripts below: the real-time clock must move on from here, while the
    // frame count, the updates and the game time must stay put.
    const int frames = engine::Time::frameCount();
    const int updates = probe->updates;
    const double real = engine::Time::realtimeSinceStartupAsDouble();
    const float game = engine::Time::time();

    ASSERT_EQ(Run("app background 7200\n"), 0) << err.str();
    // Focus is lost before the pause and comes back after the resume. The single background
    // command sends the same four events as a separate pause and focus.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    // 22:00 plus 7200 s is exactly midnight.
    EXPECT_EQ(Local(), "2025-01-01 00:00:00.000");
    EXPECT_DOUBLE_EQ(engine::Time::realtimeSinceStartupAsDouble() - real, 7200.0);

    probe->events.clear();
    ASSERT_EQ(Run("app pause\nwait 60\nframes 30\napp focus\n"), 0) << err.str();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    // The 30 frames' time passes too.
    EXPECT_EQ(Local(), "2025-01-01 00:01:00.500");
    // Counted from the first baseline: 7200 s in the background, then 60 s of waiting and 0.5 s
    // for the 30 frames. The tolerance allows for rounding in the summed steps.
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - real, 7260.5, 1e-4);
    EXPECT_EQ(engine::Time::frameCount(), frames);
    EXPECT_EQ(probe->updates, updates);
    EXPECT_FLOAT_EQ(engine::Time::time(), game);

    // Running frames again moves every clock with them.
    ASSERT_EQ(Run("wait 1\n"), 0);
    EXPECT_EQ(Local(), "2025-01-01 00:01:01.500");
    EXPECT_GT(engine::Time::frameCount(), frames);
}

// These lines are well formed, so they load and fail only when run, with status 1 and not -1.
// Going to the background includes a pause of its own, so it is refused while the app is paused.
TEST_F(TimeCommandsTest, PauseAndFocusMustAlternate) {
    EXPECT_EQ(Run("app focus\n"), 1);
    EXPECT_NE(err.str().find("the app is not paused"), std::string::npos) << err.str();
    EXPECT_EQ(Run("app pause\napp background 5\n"), 1);
    EXPECT_NE(err.str().find("the app is paused already"), std::string::npos) << err.str();
}

// The same seed must repeat the same eight draws, and the command must match a direct
// InitState(42). A negative seed is accepted and gives another sequence.
TEST_F(TimeCommandsTest, TheSeedFixesTheEngineDraws) {
    auto draws = [] {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(engine::Random::Range(0, 1000));
        return v;
    };
    ASSERT_EQ(Run("seed 42\n"), 0);
    const std::vector<int> first = draws();
    ASSERT_EQ(Run("seed 42\n"), 0);
    EXPECT_EQ(draws(), first);
    engine::Random::InitState(42);
    EXPECT_EQ(draws(), first);
    ASSERT_EQ(Run("seed -7\n"), 0);
    EXPECT_NE(draws(), first);
}

// Includes a seed too large for a 32-bit integer, a date without a time, a negative background
// time and surplus words.
TEST_F(TimeCommandsTest, BadLinesAreRefused) {
    for (const char* line : {"seed", "seed 1.5", "seed 99999999999", "clock advance", "clock advance soon",
                             "clock set 2024-12-31", "clock set 2024-12-31T23:59:30 extra", "app background",
                             "app background -1", "app pause now"}) {
        // Cleared so that the search below can match only the message for this line.
        err.str("");
        EXPECT_EQ(Run(line), -1) << line;
        EXPECT_NE(err.str().find("script:1:"), std::string::npos) << line << ": " << err.str();
    }
}
