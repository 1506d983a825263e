// The lucky wheel's worst frame over a whole free spin at 60 Hz (a second of idle turning with its ticks,
// the spin press and the 6 to 7 s tween; the second after the stop and the grant's frame, which builds the
// prize's pop-up, are shown apart), and the five-chest reveal's
// worst frame with five chests of ten cards each (every tap makes a big card and, for a new item, a small
// one; the summary deals the merged cards).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "BenchGame.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "home/LuckyWheelWindow.h"
#include "home/WheelRecord.h"
#include "rewards/OpenBatchBoxWindow.h"
#include "shell/UIManager.h"

namespace {

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double StepMs() {
    const double start = ThreadMs();
    engine::Engine::Step(1.0f / 60);
    return ThreadMs() - start;
}

void BM_WheelFullSpinWorstFrame(benchmark::State& state) {
    bench::FreshGame("wheel_bench");
    UserData::ResetForTests();
    bench::AddResourceAnswers();
    double worst = 0, worstIdle = 0, press = 0, grant = 0, stop = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::Random::InitState(3);
        WheelRecord::TakeIn(WheelRecord::kRecord, WheelRecord::Sectors::Both);
        UIManager* ui = UIManager::Instance();
        ui->Show(UIWindowName::LuckyWheel, false);
        auto* w = static_cast<LuckyWheelWindow*>(ui->GetWindow(UIWindowName::LuckyWheel));
        while (w->CurState() != UIWindowState::DidEnter) engine::Engine::Step(1.0f / 60);
        for (int i = 0; i < 60; ++i) worstIdle = std::max(worstIdle, StepMs());
        WheelRecord::Current()->cost = 0;
        const double start = ThreadMs();
        w->OnClickSpin();
        engine::Engine::Step(1.0f / 60);
        press = std::max(press, ThreadMs() - start);
        frames = 0;
        // The turning frames; the grant's frame (the prize and its pop-up built at once) is counted apart.
        while (frames < 1200) {
            const double t = StepMs();
            ++frames;
            if (!UIManager::isrotatingwheel) {
                grant = std::max(grant, t);
                break;
            }
            const float end = 36.0f * w->result.index - 3240.0f;
            if (std::fabs(w->GetAngle() - end) > 1e-3f) {
                worst = std::max(worst, t);
            } else {
                stop = std::max(stop, t);
            }
        }
        ui->Close(UIWindowName::LuckyWheel, false, true);
        ui->Close(UIWindowName::AddCurrency, false, false);
        for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 60);
    }
    state.counters["worst_frame_ms"] = std::max({worst, worstIdle, press});
    state.counters["worst_idle_ms"] = worstIdle;
    state.counters["press_ms"] = press;
    state.counters["grant_ms"] = grant;
    state.counters["stop_second_ms"] = stop;
    state.counters["spin_frames"] = frames;

    engine::Engine::Reset();
}
BENCHMARK(BM_WheelFullSpinWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveChestReveal50CardsWorstFrame(benchmark::State& state) {
    bench::FreshGame("batch_bench");
    UserData::ResetForTests();
    std::vector<int> ids;
    for (const auto& [id, category] : GameData::GetInstance()->ItemData) ids.push_back(id);
    BatchBoxList list;
    for (int chest = 0; chest < 5; ++chest) {
        BatchBoxReward r;
        for (int k = 0; k < 10; ++k)
            r.reward.push_back({ids[(chest * 7 + k) % ids.size()], 1 + k % 4, k == 3 ? 50 : 0, false});
        list.list.push_back(r);
    }
    double worstTap = 0, worstOther = 0;
    for (auto _ : state) {
        OpenBatchBoxWindow::Reveal(BoxLevel::Theam, list, 1000, {});
        UIManager* ui = UIManager::Instance();
        OpenBatchBoxWindow* w = nullptr;
        while (!(w = static_cast<OpenBatchBoxWindow*>(ui->GetWindow(UIWindowName::OpenBatchBox))) ||
               w->CurState() != UIWindowState::DidEnter)
            engine::Engine::Step(1.0f / 60);
        int guard = 0;
        while (!w->Ok->activeSelf() && guard++ < 20000) {
            if (w->GetCanvasGroup()->interactable() && !w->allOver) {
                const double start = ThreadMs();
                w->OnClickBox();
                engine::Engine::Step(1.0f / 60);
                worstTap = std::max(worstTap, ThreadMs() - start);
                for (int i = 0; i < 3; ++i) worstOther = std::max(worstOther, StepMs());
            } else {
                worstOther = std::max(worstOther, StepMs());
            }
        }
        w->OnClickOK();
        for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 60);
    }
    state.counters["worst_frame_ms"] = std::max(worstTap, worstOther);
    state.counters["worst_tap_ms"] = worstTap;
    engine::Engine::Reset();
}
BENCHMARK(BM_FiveChestReveal50CardsWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
