/*
 * Checks the pacing arithmetic by itself, then runs short scripts through a ScriptRunner that has
 * been given the extra commands. Run builds a new runner per script, while the clocks and the
 * frame count belong to the engine and go on from one run to the next. The tests therefore compare
 * clock readings before and after, or reset the engine first. Time limits are checked by counting
 * frames, since a fixed step turns seconds into a known number of them.
 */
#include "archery/LanCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archery/ScriptRunner.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Application.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class LanCommandsTest : public EngineTest {
protected:
    struct Result {
        bool loaded = false;
        // Stays -1 when loading fails, so a refused script can't pass for a run that ended with 0.
        int status = -1;
        int frames = 0;
        std::string loadError, err;
    };
    // AddLanCommands must come before Load, because Load already refuses lines whose command it
    // doesn't know.
    Result Run(const std::string& script, float gameSpeed, float dt = 0.05f) {
        std::ostringstream out, err;
        ScriptRunner::Options o;
        o.frameStep = dt;
        o.out = &out;
        o.err = &err;
        o.gameSpeed = gameSpeed;
        ScriptRunner runner(o);
        AddLanCommands(runner);
        Result r;
        r.loaded = runner.Load(script, r.loadError);
        const int before = Time::frameCount();
        if (r.loaded) r.status = runner.Run();
        r.frames = Time::frameCount() - before;
        r.err = err.str();
        return r;
    }
};

TEST(PacedRealStep, TheRealShareIsOneNthOnTimeAndCatchesUpAtMostToTheWholeStep) {
    const float step = 0.016f;
    struct Case {
        float speed;
        double behind;
        float share;
    };
    // At speed 4 the base share is 0.016 / 4 = 0.004. Being 0.020 behind is 0.004 more than one
    // step, and that excess is added: 0.008. At speed 8 it is 0.002 + 0.002 = 0.004.
    const std::vector<Case> cases = {
        {1.0f, 0.0, step},             // no game speed: the whole step, as without one
        {1.0f, 5.0, step},
        {4.0f, -0.002, step / 4},      // ahead of the wall clock: the pacer waits, the share stays short
        {4.0f, 0.0, step / 4},
        {4.0f, 0.016, step / 4},       // a frame's own work behind: not caught up
        {4.0f, 0.020, step / 4 + 0.004f},
        {4.0f, 3.0, step},             // far behind: the whole step, the game at the wall clock's pace
        {8.0f, 0.018, step / 8 + 0.002f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", behind " << c.behind);
        EXPECT_NEAR(PacedRealStep(step, c.speed, c.behind), c.share, 1e-6f);
    }
}

TEST_F(LanCommandsTest, AFastPacedRunMovesTheGameClockByWholeStepsAndTheRealTimeClocksByLess) {
    Time::SetTimeScale(0.5f);  // the game's own slow motion stays its own
    const float time = Time::time();
    const float unscaled = Time::unscaledTime();
    const double real = Time::realtimeSinceStartupAsDouble();
    Result r = Run("realtime\nframes 8\n", 4.0f);
    ASSERT_TRUE(r.loaded) << r.loadError;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.frames, 8);
    // 8 frames of 0.05 s at time scale 0.5 make 0.2 s of game time; the speed of 4 must not show
    // here.
    EXPECT_NEAR(Time::time() - time, 8 * 0.05f * 0.5f, 1e-5f);
    EXPECT_NEAR(Time::deltaTime(), 0.05f * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // A quarter of each step while the frames keep up with the wall clock, at most the whole step when not.
    const float passed = Time::unscaledTime() - unscaled;
    // How far the run falls behind depends on the machine, so only the bounds are fixed: 0.1 s and
    // 0.4 s for the 0.4 s stepped.
    EXPECT_GE(passed, 8 * 0.05f / 4 - 1e-5f);
    EXPECT_LE(passed, 8 * 0.05f + 1e-5f);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble() - real, passed, 1e-4);
}

TEST_F(LanCommandsTest, WithoutRealtimeOrASpeedEveryClockMovesByTheStep) {
    for (const char* script : {"frames 4\n", "realtime\nframes 4\n"}) {
        const bool paced = std::string(script).starts_with("realtime");
        SCOPED_TRACE(script);
        // The expectations below read absolute clock values, so both scripts must start from
        // clocks at zero.
        Engine::Reset();
        Result r = Run(script, paced ? 1.0f : 4.0f);
        ASSERT_TRUE(r.loaded) << r.loadError;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NEAR(Time::time(), 0.2f, 1e-6f);
        EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-6f);
        EXPECT_FLOAT_EQ(Time::gameSpeed(), 1.0f);
    }
}

// Leaves a file in the data folder on one frame.
class FileDropper : public MonoBehaviour {
public:
    std::filesystem::path file;
    int onFrame = 0;
    int frame = 0;
    void Update() override {
        // The count is raised before the comparison, so it is at least 1 and an onFrame of 0 never
        // matches. The temporary stream closes at the end of the statement.
        if (++frame == onFrame) std::ofstream(file) << "done";
    }
};

TEST_F(LanCommandsTest, UntilFileWaitsForTheDataFoldersFileAndItsTimeOutIsInWallSeconds) {
    const std::filesystem::path dir = test_support::MakeTempDir("until_file");
    ASSERT_FALSE(dir.empty());
    Application::SetPersistentDataPath(dir.string());
    auto* dropper = GameObject::Create("dropper")->AddComponent<FileDropper>();
    dropper->file = dir / "signal";
    struct Case {
        std::string script;
        float speed;
        int dropOn;  // 0: never
        int status;
        int frames;
    };
    // Frames are the time-out over the wall time of a step: 1 / 0.05 = 20, 10 / 0.05 = 200, and at
    // speed 4 a step takes 0.0125 s, so 0.1 s is 8 frames.
    const std::vector<Case> cases = {
        {"until file signal 1\n", 1.0f, 3, 0, 3},
        {"until file signal 1\n", 1.0f, 0, 1, 20},
        {"until file signal\n", 1.0f, 0, 1, 200},  // 10 s by default
        {"realtime\nuntil file signal 0.1\n", 4.0f, 0, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + " at " + std::to_string(c.speed));
        // A file left by the case before would end the wait at once.
        std::filesystem::remove(dropper->file);
        dropper->frame = 0;
        dropper->onFrame = c.dropOn;
        Result r = Run(c.script, c.speed);
        ASSERT_TRUE(r.loaded) << r.loadError;
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.frames, c.frames) << r.err;
    }
    // Refused while loading: no name, a name with a folder in it, the parent folder, and a
    // time-out that is no number.
    for (const char* script : {"until file\n", "until file a/b 1\n", "until file .. 1\n", "until file x soon\n"}) {
        SCOPED_TRACE(script);
        EXPECT_FALSE(Run(script, 1.0f).loaded);
    }
    Application::ResetForTests();
    test_support::RemoveTempDir(dir);
}

}  // namespace
