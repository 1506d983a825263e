// A whole duel against a recorded opponent played headless at a fixed 60 Hz step through the real scene,
// HUD, opponent archer and shot camera, from the Loading window to the request of the result screen, with
// a fresh player each pass: the idle duel (every arrow of the player left to the clock, lost 0:2 after set
// 2) and an aimed one. Reported: simulated seconds per wall second, the worst and second worst frame with
// their frame numbers outside the loading, and the worst loading frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "duel/OneVsOneGame.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "duel/DuelBot.h"

namespace {

std::string g_scratch;

void RemoveScratchFolder() {
    std::error_code ec;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
    g_scratch.clear();
}

// A new player's game: an empty data folder, the configuration, the resource answers, the clocks, the window
// root and a scene root, as start-up leaves them.
void FreshGame() {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    RemoveScratchFolder();
    std::string tmpl = (std::filesystem::temp_directory_path() / "duel_bench_XXXXXX").string();
    if (mkdtemp(tmpl.data())) {
        g_scratch = tmpl;
        engine::Application::SetPersistentDataPath(g_scratch);
    }
    GameData::ResetForTests();
    GameData::GetInstance()->GetData();
    SoundManager::GetInstance();
    engine::GameObject::Create("LoadResJason")->AddComponent<LoadResJason>();
    engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    UIManager::BuildUIRoot();
    ManagerScene::ResetForTests();
    ManagerScene::SetCurScene(engine::GameObject::Create("Scene")->transform());
}

// The two slowest frames seen, with their frame numbers.
struct SlowFrames {
    double us[2] = {0, 0};
    int frame[2] = {-1, -1};
    void Add(double t, int f) {
        if (t > us[0]) {
            us[1] = us[0], frame[1] = frame[0];
            us[0] = t, frame[0] = f;
        } else if (t > us[1]) {
            us[1] = t, frame[1] = f;
        }
    }
};

bool Loading() {
    engine::GameObject* go = ManagerScene::CurSceneController();
    OneVsOneGame* game = go ? go->GetComponent<OneVsOneGame>() : nullptr;
    return game && !game->Loaded();
}

void RunDuel(benchmark::State& state, DuelBot::Arrow arrow, int recording) {
    engine::Debug::SetEcho(false);
    using Clock = std::chrono::steady_clock;
    SlowFrames play, loading;
    double wallSeconds = 0, simSeconds = 0;
    int overOneMs = 0, loadingOverFourMs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        state.ResumeTiming();
        int frame = 0;
        const DuelBot::Stepper timed = [&](float dt) {
            const bool inLoading = Loading();
            auto t0 = Clock::now();
            engine::Engine::Step(dt);
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            (inLoading ? loading : play).Add(s * 1e6, frame);
            if (inLoading && s > 4e-3) ++loadingOverFourMs;
            if (!inLoading && s > 1e-3) ++overOneMs;
            wallSeconds += s;
            simSeconds += dt;
            ++frame;
        };
        DuelBot bot({arrow});
        const DuelBot::Outcome out = bot.Play(1, recording, 1, timed);
        frames += out.frames;
        if (!out.ended) state.SkipWithError(("the duel did not end: " + out.Describe()).c_str());
    }
    const double passes = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["sim_s"] = simSeconds / passes;
    state.counters["frames"] = frames / passes;
    state.counters["sim_per_wall"] = wallSeconds > 0 ? simSeconds / wallSeconds : 0;
    state.counters["worst_frame_us"] = play.us[0];
    state.counters["worst_frame_no"] = play.frame[0];
    state.counters["second_worst_frame_us"] = play.us[1];
    state.counters["second_worst_frame_no"] = play.frame[1];
    state.counters["frames_over_1ms"] = overOneMs;
    state.counters["worst_loading_frame_us"] = loading.us[0];
    state.counters["worst_loading_frame_no"] = loading.frame[0];
    state.counters["loading_frames_over_4ms"] = loadingOverFourMs;
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    RemoveScratchFolder();
}

void BM_IdleDuel(benchmark::State& state) {
    RunDuel(state, DuelBot::Arrow::TimeOut, 1);
}
BENCHMARK(BM_IdleDuel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AimedDuel(benchmark::State& state) {
    RunDuel(state, DuelBot::Arrow::Aimed, 1);
}
BENCHMARK(BM_AimedDuel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
