/*
 * Runs short scripts that build a range, shoot by touch and check the booked grade, comparing the
 * exit status and the error text. Run makes a fresh runner for each script and returns what
 * happened as a Result, while the range and the game data live outside the runner and must be
 * reset between scripts. Bad arguments are caught while loading; a wrong grade or a missing range
 * shows up only while running.
 */
#include "archery/ShotCommands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "archery/ScriptRunner.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

class ShotCommandsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("shot_commands");
        ASSERT_FALSE(dir_.empty());
        engine::Application::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        GameData::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }

    // A status of -1 means the script was refused and never ran; loadError then holds the reason.
    // Otherwise err holds what the run reported.
    struct Result {
        bool loaded = false;
        int status = -1;
        std::string loadError, err;
    };
    static Result Run(const std::string& script) {
        std::ostringstream out, err;
        ScriptRunner::Options o;
        o.out = &out;
        o.err = &err;
        ScriptRunner runner(o);
        AddShotCommands(runner);
        Result r;
        r.loaded = runner.Load(script, r.loadError);
        if (r.loaded) r.status = runner.Run();
        r.err = err.str();
        return r;
    }

    fs::path dir_;
};

// A distance must be a positive number of sensible size, so 0, -5 and 1e300 are refused along with
// words. A grade must be a whole number: even X, which is booked as 11, has to be written as a
// number.
TEST_F(ShotCommandsTest, BadArgumentsAreRefusedBeforeAnyFrame) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"range", "usage: range DISTANCE"},        {"range 10 20", "usage: range DISTANCE"},
        {"range far", "bad distance: far"},        {"range 0", "bad distance: 0"},
        {"range -5", "bad distance: -5"},          {"range 1e300", "bad distance: 1e300"},
        {"expect grade", "usage: expect grade N"}, {"expect grade 1.5", "bad grade: 1.5"},
        {"expect grade X", "bad grade: X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Result r = Run(c.line);
        EXPECT_FALSE(r.loaded);
        EXPECT_EQ(r.loadError, std::string("script:1: ") + c.line + ": " + c.error);
    }
}

TEST_F(ShotCommandsTest, ExpectGradeComparesTheLastBookedGradeOfTheRange) {
    // Holds the touch for 2.5 s, releases it, then waits 5 s so that the grade is booked before it
    // is checked. These are five lines, so the first line added after them is reported as
    // script:6.
    const std::string shot = "range 18\ntouch down 540 960\nwait 2.5\ntouch up\nwait 5\n";
    struct Case {
        const char* what;
        std::string script;
        int status;
        const char* report;  // in the error stream; empty: nothing reported
    };
    // A failed check ("failed") and a command that cannot work in the present state ("error") both
    // end with status 1, so only the report tells them apart.
    const Case cases[] = {
        {"the straight shot is an X", shot + "expect grade 11\n", 0, ""},
        {"a wrong grade fails and the script goes on", shot + "expect grade 9\nexpect grade 11\n", 1,
         "script:6: expect grade 9: failed: the last grade booked is 11 (booked: 11)"},
        {"before a shot", "range 18\nexpect grade 11\n", 1,
         "script:2: expect grade 11: failed: no grade is booked"},
        {"without a range", "expect grade 11\n", 1, "script:1: expect grade 11: error: no range is built"},
        {"a second range", "range 18\nrange 10\n", 1, "script:2: range 10: error: a range is built already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The range outlives the runner that built it. Without this reset the next case could not
        // build its own, and the case without a range would find one.
        engine::Engine::Reset();
        Result r = Run(c.script);
        ASSERT_TRUE(r.loaded) << r.loadError;
        EXPECT_EQ(r.status, c.status) << r.err;
        if (*c.report)
            EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
    }
}
