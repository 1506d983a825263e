// Window manager, canvas hit testing and tweens under load.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"

using namespace engine;

namespace {

// A 2,000-widget canvas: 40 panels of 50 images each, scattered over the screen.
void BuildCanvas() {
    RectTransform* root = UI::CreateObject("canvas");
    root->gameObject()->AddComponent<Canvas>();
    root->gameObject()->AddComponent<CanvasScaler>();
    for (int p = 0; p < 40; ++p) {
        RectTransform* panel = UI::CreateObject("panel" + std::to_string(p), root);
        panel->SetSizeDelta({1080, 1920});
        for (int i = 0; i < 50; ++i) {
            RectTransform* rt = UI::CreateObject("w" + std::to_string(i), panel);
            rt->SetSizeDelta({120, 80});
            // p * 50 + i numbers the widgets from 0 to 1999. Multiplying and taking the remainder
            // scatters them without a random generator, so each run tests the same layout. Widget
            // 50 lands at x = 770, y = 730.
            float x = static_cast<float>((p * 50 + i) * 37 % 1080);
            float y = static_cast<float>((p * 50 + i) * 53 % 1920);
            rt->SetPosition({x, y, 0});
            rt->gameObject()->AddComponent<Image>();
        }
    }
}

void BM_HitTest2000Widgets(benchmark::State& state) {
    Engine::Reset();
    BuildCanvas();
    Engine::Step(1.0f / 60);
    EventSystem* es = EventSystem::current();
    float x = 0;
    for (auto _ : state) {
        // The test point moves 97 to the right on each pass along the line y = 960 and wraps at
        // the screen width: 1067 is followed by 84. This way the result does not depend on what
        // lies under a single point.
        x = x + 97.0f;
        if (x > 1080) x -= 1080;
        auto hits = es->RaycastAll(Vector2{x, 960});
        benchmark::DoNotOptimize(hits);
    }
    Engine::Reset();
}
BENCHMARK(BM_HitTest2000Widgets);

void BM_Frame1000Tweens(benchmark::State& state) {
    Engine::Reset();
    std::vector<float> values(1000, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        // The tweens keep raw pointers into values, so the vector must not grow or go away while
        // they run. The final engine reset comes while it still exists.
        float* v = &values[i];
        // At a million seconds per loop, repeated without end, no tween finishes during the run,
        // so every timed frame updates all 1,000.
        DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 1e6f)->SetLoops(-1);
    }
    // The first frame after creating the tweens is left out of the timing.
    Engine::Step(1.0f / 60);
    for (auto _ : state) Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::Reset();
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

// Show a cached tip window and close it again, frames included, until it is back in the cache.
void BM_ShowCloseCachedWindow(benchmark::State& state) {
    Engine::Reset();
    UIManager::BuildUIRoot();
    // One cycle always runs eight engine frames, four after showing and four after closing, so the
    // reported time includes those as well as the two calls.
    auto cycle = [] {
        UIManager::Instance()->Show(UIWindowName::TipsSingleButton, false);
        for (int i = 0; i < 4; ++i) Engine::Step(1.0f / 60);
        UIManager::Instance()->Close(UIWindowName::TipsSingleButton, false);
        for (int i = 0; i < 4; ++i) Engine::Step(1.0f / 60);
    };
    cycle();  // the first showing loads the template; later ones come from the cache
    for (auto _ : state) cycle();
    Engine::Reset();
}
BENCHMARK(BM_ShowCloseCachedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
