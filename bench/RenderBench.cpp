/*
 * Times the software renderer drawing one fixed 3D scene with a HUD, at two output sizes, with a
 * still or a turning camera. Each benchmark first sets the band thread count, then hands over to a
 * shared routine that resets the engine, builds the scene, steps once and renders in the timing
 * loop. The scene lives in the engine's global state, not in the renderer, so the routines reset
 * the engine before building and again at the end. The thread count is shared state too and stays
 * as the last benchmark set it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/SpriteLook.h"
#include "engine/render/BandPool.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UI.h"

namespace {

using namespace engine;

// Adds one coloured primitive to the scene. The object is not returned because nothing moves or
// changes it afterwards.
void Paint(const std::string& name, PrimitiveType type, const Vector3& pos, const Vector3& scale,
           const Color& c) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->primitive = type;
    r->color = c;
}

// Creates a child object of the given size, adds a T to it and returns that component for further
// setup. The position is an anchored one, relative to the parent, so a label or icon made under a
// button is placed from that button.
template <class T>
T* Widget(const std::string& name, Transform* parent, Vector2 size, Vector2 pos) {
    RectTransform* rt = UI::CreateObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt->gameObject()->AddComponent<T>();
}

// A 64 x 64 sprite drawn as a sprite-table look.
std::shared_ptr<Sprite> Picture(const std::string& name, const char* draw) {
    JsonValue value;
    TryParseJson(draw, value);
    std::string error;
    auto sprite = std::make_shared<Sprite>(name, "icons", Rect(0, 0, 64, 64));
    sprite->SetLook(SpriteLook::Parse(value, error));
    return sprite;
}

// A range like a campaign level: five targets of six rings on boards and legs, arrows in flight (51
// primitives), under a HUD of 100 widgets: bars, buttons with labels, icons, a faded full-screen mask.
void BuildCampaignLikeScene() {
    Screen::SetSize(1080, 1920);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 1.6f, -2});
    cam->AddComponent<Camera>();
    const Color rings[6] = {{0.95f, 0.95f, 0.95f}, {0.08f, 0.08f, 0.08f}, {0.15f, 0.55f, 0.9f},
                            {0.9f, 0.15f, 0.15f},  {1.0f, 0.85f, 0.1f},   {1.0f, 0.95f, 0.45f}};
    // The targets spread sideways and away from the camera: the first stands at x = -6, z = 18 and
    // the last at x = 6, z = 34. Each has a frame, two legs and six rings, nine primitives, which
    // makes 45 for the five.
    for (int t = 0; t < 5; ++t) {
        Vector3 at(-6.0f + 3.0f * t, 1.7f, 18.0f + 4.0f * t);
        Paint("frame", PrimitiveType::Cube, at + Vector3(0, 0, 0.07f), {1.9f, 1.9f, 0.1f},
              {0.2f, 0.24f, 0.3f});
        for (float x : {-0.7f, 0.7f})
            Paint("leg", PrimitiveType::Cube, {at.x + x, 0.85f, at.z + 0.2f}, {0.08f, 1.7f, 0.08f},
                  {0.55f, 0.36f, 0.2f});
        for (int i = 0; i < 6; ++i) {
            // Diameters shrink from 1.63 to 0.13 in steps of 0.3. Each smaller ring also sits
            // 0.001 nearer the camera, from 0.011 to 0.016 in front of the target point, because
            // discs in the same plane would compete for the same depth.
            float d = 1.63f - 0.3f * i;
            Paint("ring", PrimitiveType::Disc, at + Vector3(0, 0, -0.011f - 0.001f * i), {d, d, 1}, rings[i]);
        }
    }
    // Three pieces per arrow bring the 45 target primitives to 51. The shaft is long in y, so the
    // fletching and the tip are offset along y as well.
    for (int a = 0; a < 2; ++a) {
        Vector3 at(0.3f * a, 1.6f, 6.0f + 5.0f * a);
        Paint("shaft", PrimitiveType::Cylinder, at, {0.01f, 0.33f, 0.01f}, {0.7f, 0.6f, 0.4f});
        Paint("fletching", PrimitiveType::Cube, at - Vector3(0, 0.3f, 0), {0.03f, 0.08f, 0.03f},
              {0.9f, 0.2f, 0.2f});
        Paint("tip", PrimitiveType::Capsule, at + Vector3(0, 0.33f, 0), {0.012f, 0.03f, 0.012f},
              {0.6f, 0.6f, 0.65f});
    }

    RectTransform* canvas = UI::CreateObject("canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    canvas->gameObject()->AddComponent<CanvasScaler>();
    auto* mask = Widget<Image>("mask", canvas, {1080, 1920}, {0, 0});
    mask->SetColor(Color(0, 0, 0, 0.25f));
    // Counts the mask. The bar makes it 2 and each button adds three: itself, its label and its
    // icon. The limit is tested only before a button, so the count goes from 98 to 101, with 33
    // buttons in 11 rows.
    int widgets = 1;
    // The two sprites are created once and shared by all the icons.
    auto coin = Picture("icon_coin", R"({"icon": "coin"})");
    auto star = Picture("icon_star", R"({"icon": "star"})");
    Widget<Image>("topbar", canvas, {1080, 160}, {0, 880})->SetColor(Color(0.1f, 0.12f, 0.2f, 0.85f));
    ++widgets;
    for (int row = 0; widgets < 100; ++row) {
        for (int col = 0; col < 3 && widgets < 100; ++col) {
            // Buttons of 300 x 120 are set 340 apart across and 150 down, so they don't overlap.
            // The first is at (-340, 700) and the last row at y = -800.
            Vector2 pos(-340.0f + 340.0f * col, 700.0f - 150.0f * row);
            auto* button = Widget<Image>("button", canvas, {300, 120}, pos);
            button->SetColor(Color(0.2f + 0.1f * col, 0.5f, 0.8f - 0.1f * col, 0.9f));
            auto* label = Widget<Text>("label", button->transform(), {280, 60}, {30, 0});
            label->SetFontSize(36);
            label->SetColor(Color::white());
            label->SetAlignment(TextAnchor::MiddleCenter);
            label->SetText("Level " + std::to_string(row * 3 + col + 1));
            auto* icon = Widget<Image>("icon", button->transform(), {70, 70}, {-105, 0});
            // Row plus column alternates the two pictures like a chessboard, so neighbouring
            // buttons differ.
            icon->SetSprite((row + col) % 2 ? coin : star);
            widgets += 3;
        }
    }
}

// A still frame at an output size: the background is reused, the scene and the HUD drawn anew.
void StillFrame(benchmark::State& state, int width, int height) {
    Debug::SetEcho(false);
    Engine::Reset();
    BuildCampaignLikeScene();
    Engine::Step(1.0f / 60.0f);
    SoftwareRenderer renderer;
    renderer.SetOutputSize(width, height);
    // This untimed render draws the background that the timed frames then reuse. Without it the
    // first pass would carry that cost.
    renderer.RenderToImage();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.RenderToImage().bytes().data());
    // These figures describe the last frame only. The scene does not change between passes, so
    // they hold for the others too.
    const auto& s = renderer.lastStats();
    state.counters["renderers"] = s.renderers;
    state.counters["triangles"] = s.triangles;
    state.counters["ui_items"] = s.uiItems;
    state.counters["glyphs"] = s.glyphs;
    // kIsRate divides the number of passes by the elapsed time, which gives frames per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Reset();
}

// The same while the camera turns every frame (aiming): the sky and ground are drawn anew each time.
void MovingCameraFrame(benchmark::State& state, int width, int height) {
    Debug::SetEcho(false);
    Engine::Reset();
    BuildCampaignLikeScene();
    Engine::Step(1.0f / 60.0f);
    SoftwareRenderer renderer;
    renderer.SetOutputSize(width, height);
    // The camera is created by the scene builder, so it can only be fetched after that has run.
    Transform* cam = Camera::main()->transform();
    float yaw = 0;
    for (auto _ : state) {
        // The yaw climbs by 0.1 a frame and jumps back to -5 once it has passed 5. It differs from
        // the previous frame's value on every pass, so no two successive frames share a view.
        yaw = yaw > 5 ? -5 : yaw + 0.1f;
        cam->SetEulerAngles({2, yaw, 0});
        benchmark::DoNotOptimize(renderer.RenderToImage().bytes().data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Reset();
}

// Each frame is drawn by 1, 4 and all of the band threads (the argument; 0 = the default, the cores less one).
void Threads(benchmark::State& state) {
    // The count is set before the pool is asked for it, so the counter shows the threads really in
    // use. For argument 0 that is the resolved number, not 0.
    render::BandPool::SetThreads(static_cast<int>(state.range(0)));
    state.counters["threads"] = render::BandPool::Shared().threads();
}

void ThreadArgs(benchmark::internal::Benchmark* b) {
    // Real time is needed because the drawing is spread over band threads: the CPU time of the
    // calling thread would leave out their work.
    b->ArgName("threads")->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_SoftwareFrame_540x960(benchmark::State& state) {
    // The thread count has to be set before the routine starts rendering. The other three
    // benchmarks keep the same order.
    Threads(state);
    StillFrame(state, 540, 960);
}
BENCHMARK(BM_SoftwareFrame_540x960)->Apply(ThreadArgs);

void BM_SoftwareFrame_540x960_MovingCamera(benchmark::State& state) {
    Threads(state);
    MovingCameraFrame(state, 540, 960);
}
BENCHMARK(BM_SoftwareFrame_540x960_MovingCamera)->Apply(ThreadArgs);

// The design resolution, as a screenshot is taken.
void BM_SoftwareFrame_1080x1920(benchmark::State& state) {
    Threads(state);
    StillFrame(state, 1080, 1920);
}
BENCHMARK(BM_SoftwareFrame_1080x1920)->Apply(ThreadArgs);

void BM_SoftwareFrame_1080x1920_MovingCamera(benchmark::State& state) {
    Threads(state);
    MovingCameraFrame(state, 1080, 1920);
}
BENCHMARK(BM_SoftwareFrame_1080x1920_MovingCamera)->Apply(ThreadArgs);

}  // namespace
