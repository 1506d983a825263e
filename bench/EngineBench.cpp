/*
 * Measures two costs of the engine: delivering a message to N registered listeners, and stepping a
 * frame over many components or coroutines that have nothing to do. Each benchmark resets the
 * engine, sets up its population outside the timed loop, repeats a single delivery or step inside
 * it, and resets again at the end. Items processed are iterations times N, so the reported rate is
 * per listener, component or routine.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

class CountingListener : public engine::MonoBehaviour {
public:
    // DoNotOptimize keeps the increment from being optimised away, so a delivery has a real effect
    // to pay for.
    void OnMsg(const MsgData& data) { benchmark::DoNotOptimize(++calls); }
    long calls = 0;
};

// The handler body matches CountingListener's, so the two dispatch benchmarks differ in the kind
// of owner and not in the work done.
struct PlainListener {
    void OnMsg(const MsgData& data) { benchmark::DoNotOptimize(++calls); }
    long calls = 0;
};

class Idle : public engine::MonoBehaviour {
public:
    void Update() override {}
};

class Waiter : public engine::MonoBehaviour {
public:
    // A million simulated seconds is about 60 million steps of 1/60 s, so no wait is expected to
    // end during a run.
    static engine::Routine WaitLong() { co_await engine::WaitForSeconds(1.0e6f); }
    void Start() override {
        for (int i = 0; i < kRoutinesPerOwner; ++i) StartCoroutine(WaitLong());
    }
    static constexpr int kRoutinesPerOwner = 100;
};

void Quiet() {
    engine::Debug::SetEcho(false);
}

// Per-listener cost of a delivery to N listeners owned by components (life-token check included).
void BM_UnsafeMsgDispatch_ComponentOwners(benchmark::State& state) {
    Quiet();
    engine::Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    const std::string id = "Msg_Bench";
    for (int i = 0; i < n; ++i) {
        auto* l = engine::GameObject::Create("listener")->AddComponent<CountingListener>();
        UnsafeMsgCenter::Instance().Register(id, funmsg(l, &CountingListener::OnMsg));
    }
    const MsgData data(42);
    for (auto _ : state) UnsafeMsgCenter::Instance().RunListener(id, data);
    state.SetItemsProcessed(state.iterations() * n);
    engine::Engine::Reset();
}
BENCHMARK(BM_UnsafeMsgDispatch_ComponentOwners)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// The same with owners that are not engine objects (no life check).
void BM_UnsafeMsgDispatch_PlainOwners(benchmark::State& state) {
    Quiet();
    engine::Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    const std::string id = "Msg_Bench";
    std::vector<PlainListener> listeners(n);
    // The vector has its full size before the first address is registered and is not resized
    // later, so the pointers stay valid.
    for (auto& l : listeners) UnsafeMsgCenter::Instance().Register(id, funmsg(&l, &PlainListener::OnMsg));
    const MsgData data(42);
    for (auto _ : state) UnsafeMsgCenter::Instance().RunListener(id, data);
    state.SetItemsProcessed(state.iterations() * n);
    engine::Engine::Reset();
}
BENCHMARK(BM_UnsafeMsgDispatch_PlainOwners)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// One frame over 10,000 started components whose Update does nothing.
void BM_FrameIdleComponents(benchmark::State& state) {
    Quiet();
    engine::Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
    engine::Engine::Step(1.0f / 60.0f);  // Start runs
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame with 10,000 routines (100 per component) waiting far into the future.
void BM_FrameWaitingRoutines(benchmark::State& state) {
    Quiet();
    engine::Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    // n should be a multiple of 100: 10000 gives 100 owners, while 250 would give 2 owners with
    // 200 routines and fail the check below.
    for (int i = 0; i < n / Waiter::kRoutinesPerOwner; ++i)
        engine::GameObject::Create("waiter")->AddComponent<Waiter>();
    engine::Engine::Step(1.0f / 60.0f);  // Start runs and starts the routines
    // Without this check, routines that never started would pass for a very cheap frame.
    if (engine::Engine::RoutineCount() != static_cast<size_t>(n))
        state.SkipWithError("routines did not start");
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
