// The campaign played headless at a fixed 60 Hz step through the real HUD and windows, from a fresh data
// folder, so each pass saves stars and unlocks levels as a new player does:
// - level 1 from Play to its win window (three straight arrows): simulated seconds per wall second, the worst
//   and second worst frame and their frame numbers within the level;
// - all 240 levels one after another, played by the aiming campaign bot of the test support library: wall
//   time, simulated seconds per wall second, and the worst frame with its level and frame number.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "campaign/SingleGame.h"
#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "gameplay/SingleHeroContrl.h"
#include "shell/ManagerScene.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"

// The campaign bot is shared with the campaign tests; the benchmark program builds it from the same source.
#include "support/ArcherBot.h"
#include "support/CampaignBot.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

using bench::SlowFrames;

bool WinShowing() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsWindowInShowing(UIWindowName::SingleWin);
}

SingleHeroContrl* Shooter() {
    engine::GameObject* go = ManagerScene::CurSceneController();
    SingleGame* game = go ? go->GetComponent<SingleGame>() : nullptr;
    return game ? game->contrl.Get() : nullptr;
}

// A new player's game: configuration, window root and scene root, as start-up leaves them.
void FreshGame() {
    bench::FreshGame("campaign_bench");
    bench::AddSceneRoot();
}

void BM_CampaignLevelOne(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    using Clock = std::chrono::steady_clock;
    SlowFrames slow;
    double wallUs = 0, simSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        SingleGameConfig::config = GameData::GetInstance()->LevelDic[1];
        state.ResumeTiming();

        ManagerScene::EnterGameMode(ManagerScene::SingleTemplate, false);
        // Touch schedule: down when the shooter is ready to draw, up once the view is on the sight.
        bool down = false;
        for (int frame = 0; frame < 60 * 120 && !WinShowing(); ++frame) {
            SingleHeroContrl* shooter = Shooter();
            engine::GameObject* go = ManagerScene::CurSceneController();
            SingleGame* game = go ? go->GetComponent<SingleGame>() : nullptr;
            if (!down && shooter && game && game->canRuchang && (shooter->canOp || !game->ruchang)) {
                engine::Input::InjectTouch(0, engine::TouchPhase::Began, {540, 960});
                down = true;
            } else if (down && shooter && shooter->cameraFollowPos) {
                engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {540, 960});
                down = false;
            }
            auto t0 = Clock::now();
            engine::Engine::Step(kStep);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            slow.Add(us, frame);
            wallUs += us;
            simSeconds += kStep;
        }
        if (!WinShowing()) state.SkipWithError("level 1 did not reach its win window");
    }
    state.counters["sim_per_wall"] = wallUs > 0 ? simSeconds / (wallUs / 1e6) : 0;
    state.counters["worst_frame_us"] = slow.us[0];
    state.counters["worst_frame_no"] = slow.frame[0];
    state.counters["second_worst_frame_us"] = slow.us[1];
    state.counters["second_worst_frame_no"] = slow.frame[1];
    state.counters["sim_s_per_level"] =
        simSeconds / std::max<double>(1, static_cast<double>(state.iterations()));
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_CampaignLevelOne)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeCampaign(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    using Clock = std::chrono::steady_clock;
    constexpr int kLevels = 240;
    double wallSeconds = 0, stepSeconds = 0, simSeconds = 0;
    double worstUs = 0;
    int worstLevel = 0, worstFrame = -1, won = 0, stars = 0, overOneMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        state.ResumeTiming();

        int level = 0, frame = 0;
        const CampaignBot::Stepper timed = [&](float dt) {
            auto t0 = Clock::now();
            engine::Engine::Step(dt);
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            if (s * 1e6 > worstUs) worstUs = s * 1e6, worstLevel = level, worstFrame = frame;
            if (s > 1e-3) ++overOneMs;
            stepSeconds += s;
            simSeconds += dt;
            ++frame;
        };
        CampaignBot bot(ArcherBot::Style::Aiming);
        auto t0 = Clock::now();
        for (level = 1; level <= kLevels; ++level) {
            frame = 0;
            const CampaignBot::Outcome o = bot.Play(level, timed);
            won += o.won;
            stars += o.stars;
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double passes = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["wall_s"] = wallSeconds / passes;
    state.counters["sim_s"] = simSeconds / passes;
    state.counters["sim_per_wall"] = wallSeconds > 0 ? simSeconds / wallSeconds : 0;
    state.counters["sim_per_step_wall"] = stepSeconds > 0 ? simSeconds / stepSeconds : 0;
    state.counters["worst_frame_us"] = worstUs;
    state.counters["worst_frame_level"] = worstLevel;
    state.counters["worst_frame_no"] = worstFrame;
    state.counters["frames_over_1ms"] = overOneMs;
    state.counters["levels_won"] = won / passes;
    state.counters["stars"] = stars / passes;
    if (won < kLevels * passes) state.SkipWithError("the bot lost a level");
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_WholeCampaign)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
