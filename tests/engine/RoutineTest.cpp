/*
 * Drives coroutines and delayed calls on a component frame by frame and checks when their steps
 * run. A routine started on host runs at once up to its first wait; later steps come from Frame or
 * Frames. Progress shows in counters and logs that the routines hold by reference, so those locals
 * must outlive the frames in which a routine can still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Host : public MonoBehaviour {};

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner.start");
    co_await NextFrame();
    log.push_back("inner.end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer.start");
    // Awaiting a Routine runs it at once up to its own first wait. Outer then goes on in the same
    // frame in which Inner ends, here frame 1.
    co_await Inner(log);
    log.push_back("outer.after@" + std::to_string(Time::frameCount()));
}
}  // namespace

class Routines : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<std::string> log;
    host->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer.start", "inner.start"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"outer.start", "inner.start", "inner.end", "outer.after@1"}));
}

TEST_F(Routines, WaitsTable) {
    struct Case {
        const char* name;
        std::function<Routine(bool&)> make;
        float dt;
        float timeScale;
        int framesUntilDone;  // frame on which the flag turns true
    };
    // A scaled wait gains dt * timeScale per frame: 0.1 * 0.5 = 0.05 s, so 0.5 s takes 10 frames.
    // The realtime wait still ends after 5 frames at scale 0.
    std::vector<Case> cases = {
        {"scaled 0.5 s at 0.1 s frames", [](bool& d) -> Routine { co_await WaitForSeconds(0.5f); d = true; }, 0.1f, 1.0f, 5},
        {"scaled seconds stop at time scale 0.5", [](bool& d) -> Routine { co_await WaitForSeconds(0.5f); d = true; }, 0.1f, 0.5f, 10},
        {"real seconds ignore time scale", [](bool& d) -> Routine { co_await WaitForSecondsRealtime(0.5f); d = true; }, 0.1f, 0.0f, 5},
        {"next frame", [](bool& d) -> Routine { co_await NextFrame(); d = true; }, 0.1f, 1.0f, 1},
    };
    for (auto& c : cases) {
        Engine::Reset();
        // Made after the reset, so that a case doesn't use the host from before it.
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        host->StartCoroutine(c.make(done));
        int frame = 0;
        // The limit turns a wait that never ends into a failed expectation instead of a hang.
        while (!done && frame < 100) {
            Frame(c.dt);
            ++frame;
        }
        EXPECT_EQ(frame, c.framesUntilDone) << c.name;
    }
}

TEST_F(Routines, WaitUntilAndWaitForAnotherRoutine) {
    bool flag = false;
    std::vector<std::string> log;
    // The lambda captures nothing because it is a temporary that is gone after this statement,
    // while the coroutine runs on. Parameters are kept in the coroutine's own frame.
    auto first = host->StartCoroutine([](bool& f, std::vector<std::string>& l) -> Routine {
        co_await WaitUntil([&f] { return f; });
        l.push_back("first");
    }(flag, log));
    host->StartCoroutine([](std::shared_ptr<Coroutine> c, std::vector<std::string>& l) -> Routine {
        co_await WaitForCoroutine(c);
        l.push_back("second");
    }(first, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Routines, StopAllAndDisableEndRoutines) {
    int steps = 0;
    auto body = [](int& s) -> Routine {
        for (;;) {
            ++s;
            co_await NextFrame();
        }
    };
    host->StartCoroutine(body(steps));
    Frames(2);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(steps, 3);
    host->StartCoroutine(body(steps));
    host->SetEnabled(false);
    Frames(2);
    // The new start adds the fourth step at once; the disable comes before a frame can add a
    // fifth.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Engine::RoutineCount(), 0u);
}

TEST_F(Routines, ADisableStopsItsOwnRoutinesOnlyAlsoAfterEarlierOnesEndedOrWereStopped) {
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    int mine = 0, theirs = 0, once = 0;
    auto forever = [](int& s) -> Routine {
        for (;;) {
            ++s;
            co_await NextFrame();
        }
    };
    auto shortOne = [](int& s) -> Routine {
        ++s;
        co_await NextFrame();
    };
    // One of the host's routines ends by itself and one is stopped; both leave the routine list.
    host->StartCoroutine(shortOne(once));
    auto stopped = host->StartCoroutine(forever(mine));
    host->StopCoroutine(stopped);
    Frames(2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(Engine::RoutineCount(), 0u);
    // The stopped routine had already counted once at its start.
    mine = 0;
    host->StartCoroutine(forever(mine));
    other->StartCoroutine(forever(theirs));
    Frames(1);
    other->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(theirs, 2);
    // One step at the start and three over the frames; theirs got only the first of those frames.
    EXPECT_EQ(mine, 4);
    host->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(mine, 4);
    EXPECT_EQ(Engine::RoutineCount(), 0u);
}

TEST_F(Routines, ThrowingRoutineIsLoggedAndEnds) {
    LogCapture cap;
    host->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        // Thrown after a wait, so it rises inside a frame step and not in StartCoroutine.
        throw std::runtime_error("bad step");
    }());
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "bad step"));
    EXPECT_EQ(Engine::RoutineCount(), 0u);
}

TEST_F(Routines, DelayedCallsSeveralPendingAndCancel) {
    int a = 0, b = 0;
    host->Invoke("A", 1.0f, [&] { ++a; });
    host->Invoke("A", 2.0f, [&] { ++a; });
    host->Invoke("B", 1.0f, [&] { ++b; });
    EXPECT_TRUE(host->IsInvoking("A"));
    Frames(10, 0.11f);  // 1.1 s
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // This cancels the call due at 2 s; the next frames go on to 3.1 s, where it would have shown.
    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    Frames(20, 0.1f);
    EXPECT_EQ(a, 1);
}

TEST_F(Routines, RepeatingCallFiresAtItsRate) {
    int n = 0;
    host->InvokeRepeating("Tick", 1.0f, 1.0f, [&] { ++n; });
    // Ending half a second away from the nearest due times keeps rounding in the summed steps from
    // changing the count.
    Frames(35, 0.1f);  // 3.5 s: at 1, 2, 3
    EXPECT_EQ(n, 3);
}
