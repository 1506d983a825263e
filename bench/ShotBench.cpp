// The shooting core headless: one whole shot cycle (touch to the next "Msg_Ready") at a fixed 60 Hz step,
// timed frame by frame, and the aiming ray against a range of 200 colliders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "shell/GameUtil.h"
#include "shell/SoundManager.h"
#include "support/ShotScene.h"

namespace {

void UseScratchFolder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "shot_bench_XXXXXX").string();
        return std::string(mkdtemp(tmpl.data()) ? tmpl : std::filesystem::temp_directory_path().string());
    }();
    engine::Application::SetPersistentDataPath(dir);
}

// Per frame over every frame of the cycles: mean, 99th percentile and worst cost, and the frames one cycle
// takes. A range serves ten arrows, as a level does, then is rebuilt (not timed); the sound manager exists
// from the start, as the game makes it at start-up.
void BM_ShotCycleFrames(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    UseScratchFolder();
    using Clock = std::chrono::steady_clock;
    std::vector<double> costs;
    std::unique_ptr<ShotScene> scene;
    int shots = 0;
    for (auto _ : state) {
        if (shots++ % 10 == 0) {
            state.PauseTiming();
            scene.reset();
            engine::Engine::Reset();
            SoundManager::GetInstance();
            scene = std::make_unique<ShotScene>();
            ShotScene::Frame();
            state.ResumeTiming();
        }
        double cycle = 0;
        auto step = [&] {
            auto t0 = Clock::now();
            engine::Engine::Step(ShotScene::kStep);
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            cycle += us;
            costs.push_back(us);
        };
        int ready = scene->readyCount();
        scene->Press();
        while (!scene->shooter()->cameraFollowPos) step();
        scene->MoveTo(ShotScene::kPlayPoint + engine::Vector2(40, 10));
        for (int i = 0; i < 20; ++i) step();
        scene->Release();
        while (scene->readyCount() == ready) step();
        state.SetIterationTime(cycle / 1e6);
    }
    double total = 0;
    for (double c : costs) total += c;
    std::sort(costs.begin(), costs.end());
    state.counters["frames_per_cycle"] =
        static_cast<double>(costs.size()) / static_cast<double>(state.iterations());
    state.counters["mean_frame_us"] = total / static_cast<double>(costs.size());
    state.counters["p99_frame_us"] = costs[costs.size() * 99 / 100];
    state.counters["worst_frame_us"] = costs.back();
    scene.reset();
    engine::Engine::Reset();
}
BENCHMARK(BM_ShotCycleFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// One aiming ray (length 23, "Target" layer only) into a range of 200 colliders of every shape.
void BM_AimRayAgainst200Colliders(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::Engine::Reset();
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        auto* go = engine::GameObject::Create("collider" + std::to_string(i));
        go->transform()->SetPosition({engine::Random::Range(-8.0f, 8.0f), engine::Random::Range(0.0f, 4.0f),
                                      engine::Random::Range(2.0f, 30.0f)});
        go->transform()->SetLocalEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
        switch (i % 4) {
            case 0:
                go->AddComponent<engine::BoxCollider>();
                break;
            case 1:
                go->AddComponent<engine::SphereCollider>();
                break;
            case 2:
                go->AddComponent<engine::CapsuleCollider>();
                break;
            default:
                go->AddComponent<engine::CylinderCollider>()->radius = 0.814f;
                break;
        }
        GameUtil::SetLayer(go, i % 5 == 0 ? "Default" : "Target");
    }
    const int mask = engine::LayerMask::GetMask("Target");
    std::vector<engine::Vector3> dirs;
    for (int i = 0; i < 64; ++i)
        dirs.push_back(
            engine::Vector3(engine::Random::Range(-0.3f, 0.3f), engine::Random::Range(-0.1f, 0.1f), 1)
                .normalized());
    const engine::Vector3 origin(0.05f, 1.71f, 0.1f);
    size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(origin, dirs[i++ % dirs.size()], hit, 23.0f, mask);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_AimRayAgainst200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
