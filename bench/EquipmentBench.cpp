// The equipment page over the shipped configuration with every one of the 66 items owned (so both carousels
// of each kind are full):
// - opening it: the page built as Home builds it, then its first frames and the first opening of the arrow
//   and sight tabs, each of which makes its entries; the build time and the two worst frames in thread CPU
//   time, each with its number and the panel it showed
//   (the term table is read before, as the game reads it at start-up); ARCHERY_BENCH_COUNT_FRAME counts one
//   of these frames under callgrind, the tab's switch included;
// - one frame of the bow preview: the engine step (the turntable, the camera loop, the entries' centre
//   scaling) and the software renderer drawing the screen with the preview camera's texture, at 540 x 960.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "net/HttpNetWork.h"
#include "shell/HomePageContent.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"
#include "shop/EquipShopWindow.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

std::string g_scratch;

void RemoveScratch() {
    std::error_code ec;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
    g_scratch.clear();
}

// A player who owns everything, the window root and a canvas; returns the page object, not yet filled.
engine::GameObject* FreshPage() {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    RemoveScratch();
    std::string tmpl = (std::filesystem::temp_directory_path() / "equipment_bench_XXXXXX").string();
    if (mkdtemp(tmpl.data())) g_scratch = tmpl;
    engine::Application::SetPersistentDataPath(g_scratch);
    engine::Screen::SetSize(1080, 1920);
    GameData::ResetForTests();
    GameData* d = GameData::GetInstance();
    d->GetData();
    for (const auto& [id, item] : d->ItemData) d->OwnItemDic[id] = OwnItem{id * 100 + 1, 0, id};
    HttpNetWork::isLogin = true;
    // The game reads the term table at start-up, before any frame, and the picture table ahead on the login
    // and loading screens; so does the bench, before it times.
    engine::LocalizationManager::Load();
    engine::Resources::ReadAhead(SIZE_MAX);
    UIManager::BuildUIRoot();
    engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("canvas");
    canvasGo->AddComponent<engine::Canvas>();
    auto* canvas = static_cast<engine::RectTransform*>(canvasGo->transform());
    canvas->SetSizeDelta({1080, 1920});
    return WindowFactory::AddStretched("pageEquip", canvas)->gameObject();
}

// Out of line (as is TimedStep) so that an instruction count can be collected over the build and the frames.
[[gnu::noinline]] void Build(engine::GameObject* page) {
    engine::Engine::ConstructionScope scope(page);
    HomePageContent::Of(HomePageEnum::Equip)->build(page);
}

// The frame's thread CPU time in microseconds (the machine may be loaded: wall time would count others).
[[gnu::noinline]] double TimedStep() {
    const double c0 = bench::ThreadSeconds();
    engine::Engine::Step(kStep);
    return (bench::ThreadSeconds() - c0) * 1e6;
}

void BM_EquipPageOpen(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    double buildUs = 0;
    int entries = 0;
    bench::SlowFrames slow;
    // The frame after the build (0..4), after the arrow tab (5..9) or after the sight tab (10..14), tagged
    // with the panel showing. A tab's switch counts with the frame that follows it.
    auto frame = [&](int at, double before = 0) {
        static const char* kPanels[] = {"bow panel", "arrow panel", "sight panel"};
        const double us = TimedStep() + before;
        bench::CountFrame(at, false);
        slow.Add(us, at, kPanels[at / 5]);
    };
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* page = FreshPage();
        state.ResumeTiming();
        const double b0 = bench::ThreadSeconds();
        Build(page);
        buildUs = std::max(buildUs, (bench::ThreadSeconds() - b0) * 1e6);
        for (int f = 0; f < 5; ++f) {
            bench::CountFrame(f, true);
            frame(f);
        }
        auto* w = page->GetComponent<EquipShopWindow>();
        int at = 5;
        for (engine::Toggle* tab : {w->arrowToggle, w->sightToggle}) {
            bench::CountFrame(at, true);
            const double s0 = bench::ThreadSeconds();
            tab->SetIsOn(true);
            const double switched = (bench::ThreadSeconds() - s0) * 1e6;
            for (int f = 0; f < 5; ++f) {
                if (f > 0) bench::CountFrame(at, true);
                frame(at++, f == 0 ? switched : 0);
            }
        }
        entries = static_cast<int>(page->GetComponentsInChildren<engine::Button>(true).size());
    }
    state.counters["build_us"] = buildUs;
    state.counters["worst_frame_us"] = slow.us[0];
    state.counters["worst_frame"] = slow.frame[0];
    state.counters["second_worst_frame_us"] = slow.us[1];
    state.counters["second_worst_frame"] = slow.frame[1];
    state.SetLabel("worst: " + slow.what[0] + "; second: " + slow.what[1]);
    state.counters["buttons"] = entries;
    engine::Engine::Reset();
    RemoveScratch();
}
BENCHMARK(BM_EquipPageOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EquipPreviewFrame(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::GameObject* page = FreshPage();
    Build(page);
    for (int f = 0; f < 30; ++f) engine::Engine::Step(kStep);
    engine::SoftwareRenderer renderer;
    renderer.SetOutputSize(540, 960);
    double stepUs = 0, renderUs = 0;
    for (auto _ : state) {
        stepUs += TimedStep();
        // Wall time: the renderer draws on worker threads too.
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(renderer.RenderToImage().bytes().data());
        renderUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["step_us"] = stepUs / n;
    state.counters["render_us"] = renderUs / n;
    engine::Engine::Reset();
    RemoveScratch();
}
BENCHMARK(BM_EquipPreviewFrame)->Unit(benchmark::kMillisecond);

}  // namespace
