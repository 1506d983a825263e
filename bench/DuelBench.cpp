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
#include "BenchGame.h"
#include "duel/DuelBot.h"

namespace {

// A new player's game with the resource answers, the clocks and a scene root.
void FreshGame() {
    bench::FreshGame("duel_bench");
    bench::AddResourceAnswers();
    bench::AddClocks();
    bench::AddSceneRoot();
}

using bench::SlowFrames;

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
    bench::RemoveScratchFolder();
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
