/*
 * Checks how named coroutine tasks are registered, started, paused, stopped and reported, by
 * running small routines against a manager frame by frame. The routines leave traces in a counter
 * or a log of frame numbers, Recorder() collects finish callbacks in `finished`, and the
 * assertions between frames compare the two. The engine must be set up before the manager is
 * created. A started routine runs up to its first wait inside the starting call, so counts are
 * already 1 before a frame has passed.
 */
#include "shell/CoroutineManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::Time;
using Task = CoroutineManager::CoroutineTask;

namespace {

// Counts before it waits, so the first step happens in the starting call and the end comes one
// frame after the last count. Steps(count, 3) shows 1 at the start, 3 after two frames, and
// finishes in the third. The counter is held by reference and must outlive the routine.
Routine Steps(int& count, int total) {
    for (int i = 0; i < total; ++i) {
        ++count;
        co_await NextFrame();
    }
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("inner.end@" + std::to_string(Time::frameCount()));
}

Routine Waits(std::vector<std::string>& log) {
    co_await engine::WaitForSeconds(0.5f);
    log.push_back("seconds@" + std::to_string(Time::frameCount()));
    co_await Inner(log);
    log.push_back("after.inner@" + std::to_string(Time::frameCount()));
    co_await engine::WaitForEndOfFrame();
    log.push_back("eof@" + std::to_string(Time::frameCount()));
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

class LateLogger : public engine::MonoBehaviour {
public:
    std::vector<std::string>* log = nullptr;
    // Marks where LateUpdate falls within a frame, so the log shows on which side of it a wait
    // resumed.
    void LateUpdate() override {
        if (log) log->push_back("late@" + std::to_string(Time::frameCount()));
    }
};

}  // namespace

class CoroutineManagerTest : public EngineTest {
protected:
    CoroutineManager* manager = nullptr;
    std::vector<bool> finished;
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("CoroutineManager")->AddComponent<CoroutineManager>();
    }
    // Appending to a list instead of setting a flag lets one comparison catch a missing, repeated
    // or false report.
    std::function<void(bool)> Recorder() {
        return [this](bool ok) { finished.push_back(ok); };
    }
};

TEST_F(CoroutineManagerTest, InstanceIsTheCreatedManagerUntilItIsDestroyed) {
    EXPECT_EQ(CoroutineManager::Instance(), manager);
    engine::Object::Destroy(manager->gameObject());
    // The frame lets the destruction take effect; `manager` must not be used after it.
    Frame();
    EXPECT_EQ(CoroutineManager::Instance(), nullptr);
}

TEST_F(CoroutineManagerTest, TaskRunsOneStepPerFrameThenReportsAndStaysRegistered) {
    int count = 0;
    engine::LogCapture cap;
    std::string name = manager->AddTask(Steps(count, 3), Recorder(), true);
    EXPECT_TRUE(name.ends_with(" id:1")) << name;
    EXPECT_TRUE(cap.Contains(name));
    // This reference is read again after the task has finished, which works because a finished
    // task stays in the map.
    const Task& task = manager->Tasks().at(name);
    EXPECT_EQ(task.ID(), 1);
    EXPECT_TRUE(task.Running());
    EXPECT_EQ(count, 1);
    Frames(2);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(finished.empty());
    Frame();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(task.Paused());
    EXPECT_EQ(manager->Tasks().count(name), 1u);

    EXPECT_TRUE(manager->AddTask(Steps(count, 1), {}, false).ends_with(" id:2"));
}

TEST_F(CoroutineManagerTest, TaskWithoutAutoStartWaitsForStartTask) {
    int count = 0;
    std::string name = manager->AddTask(Steps(count, 2), Recorder(), false);
    Frames(3);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(manager->Tasks().at(name).Running());
    manager->StartTask(name);
    EXPECT_EQ(count, 1);
    Frames(2);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(CoroutineManagerTest, PausedTaskDoesNotAdvanceUntilResumed) {
    int count = 0;
    std::string name = manager->AddTask(Steps(count, 100), Recorder(), true);
    Frame();
    EXPECT_EQ(count, 2);
    manager->Pause(name);
    EXPECT_TRUE(manager->Tasks().at(name).Paused());
    EXPECT_TRUE(manager->Tasks().at(name).Running());
    Frames(5);
    EXPECT_EQ(count, 2);
    manager->Resume(name);
    Frames(2);
    // Resuming may cost a frame: two frames add one or two steps to the 2 already counted, so 3
    // and 4 both pass.
    EXPECT_GE(count, 3);
    EXPECT_LE(count, 4);
    EXPECT_TRUE(finished.empty());
}

TEST_F(CoroutineManagerTest, StoppedTaskEndsWithoutCallbackAndRemoveUnregisters) {
    int count = 0;
    std::string name = manager->AddTask(Steps(count, 100), Recorder(), true);
    // Pausing first shows that Stop clears the paused flag as well as the running one.
    manager->Pause(name);
    manager->Stop(name);
    const Task& task = manager->Tasks().at(name);
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(task.Paused());
    Frames(5);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(engine::Engine::RoutineCount(), 0u);

    manager->Remove(name);
    EXPECT_EQ(manager->Tasks().count(name), 0u);
    // The name is stale from here on, and calls made with it must change nothing.
    manager->StartTask(name);
    manager->Pause(name);
    manager->Resume(name);
    manager->Stop(name);
    manager->Remove(name);
    Frames(2);
    EXPECT_EQ(count, 1);
}

TEST_F(CoroutineManagerTest, TaskAddedTwiceIsRegisteredOnce) {
    Task task(Routine(), Recorder(), false);
    EXPECT_EQ(manager->AddTask(task), task.Name());
    EXPECT_EQ(manager->AddTask(task), task.Name());
    EXPECT_EQ(manager->Tasks().size(), 1u);
}

TEST_F(CoroutineManagerTest, TaskWithoutRoutineFinishesAtOnce) {
    std::string name = manager->AddTask(Routine(), Recorder(), true);
    // Reported inside AddTask: with nothing to run, no frame is needed.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(manager->Tasks().at(name).Running());
}

TEST_F(CoroutineManagerTest, WaitsOfTheWrappedRoutinePassThrough) {
    std::vector<std::string> log;
    manager->gameObject()->AddComponent<LateLogger>()->log = &log;
    manager->AddTask(Waits(log), Recorder(), true);
    Frames(8, 0.1f);
    // Seconds end in frame 5; the nested routine starts in that step and ends a frame later; the end-of-frame
    // wait resumes after LateUpdate of the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late@1", "late@2", "late@3", "late@4", "seconds@5", "inner@5",
                                             "late@5", "inner.end@6", "after.inner@6", "late@6", "eof@6",
                                             "late@7", "late@8"}));
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(CoroutineManagerTest, SecondStartOfARunningTaskNeitherSpeedsItUpNorReportsTwice) {
    int count = 0;
    std::string name = manager->AddTask(Steps(count, 3), Recorder(), true);
    manager->StartTask(name);
    EXPECT_EQ(count, 1);
    Frame();
    EXPECT_EQ(count, 2);
    // Two of these frames finish the routine; the other two would expose a second report.
    Frames(4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(CoroutineManagerTest, TaskWhoseRoutineThrowsIsNoLongerRunning) {
    engine::LogCapture cap;
    std::string name = manager->AddTask(Throws(), Recorder(), true);
    Frame();
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_FALSE(manager->Tasks().at(name).Running());
    // A routine that throws ends its task without a callback, so the callback cannot serve as a
    // signal of failure.
    EXPECT_TRUE(finished.empty());
}

TEST(CoroutineTaskAlone, StartWithoutManagerLogsAndStaysIdle) {
    // No fixture prepares the engine here, so the test resets it itself and has no manager; the id
    // of 1 also relies on the numbering starting over.
    engine::Engine::Reset();
    engine::LogCapture cap;
    int count = 0;
    Task task(Steps(count, 2), {}, true);
    EXPECT_FALSE(task.Running());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(task.ID(), 1);
}
