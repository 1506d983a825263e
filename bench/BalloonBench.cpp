// The balloon game headless at a fixed 60 Hz step with a fresh player each pass, through the real
// controller, window, archer and arrows: Play, 60 s with a shot every 1.5 s (the view turned to the nearest
// balloon first, then a draw to full and the release), Replay, another 60 s, and Exit. Reported: simulated
// seconds per CPU second, the worst frame (thread CPU time), and after ten further replays whether the
// balloons in play, the arrows and the balloons made grew.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "minigame/ARGame.h"
#include "minigame/ARHeroContrl.h"
#include "minigame/ARWindow.h"
#include "minigame/ArrowPool.h"
#include "minigame/Qiqiu.h"
#include "minigame/QiqiuPool.h"
#include "shell/ManagerScene.h"
#include "shell/UIManager.h"
#include "BenchGame.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

ARGame* Game() {
    engine::GameObject* root = ManagerScene::CurSceneController();
    return root ? root->GetComponent<ARGame>() : nullptr;
}

ARWindow* Window() {
    return dynamic_cast<ARWindow*>(UIManager::Instance()->GetWindow(UIWindowName::AR));
}

struct Run {
    double worstUs = 0, worstPlayUs = 0, cpu = 0, sim = 0;
    // Between Play and Exit (the window's build on entering and the lobby's on leaving are outside).
    bool playing = false;
    void Step() {
        const double c0 = ThreadSeconds();
        engine::Engine::Step(kStep);
        const double s = ThreadSeconds() - c0;
        worstUs = std::max(worstUs, s * 1e6);
        if (playing) worstPlayUs = std::max(worstPlayUs, s * 1e6);
        cpu += s;
        sim += kStep;
    }
    void For(float seconds) {
        for (float t = 0; t < seconds; t += kStep) Step();
    }
    // 60 s of shots, one every 1.5 s: turned to the nearest balloon, held 1.2 s to full draw, released.
    void Game60() {
        for (int shot = 0; shot < 40; ++shot) {
            if (ARGame* g = Game())
                if (ARHeroContrl* c = g->contrl1.Get()) {
                    Qiqiu* nearest = nullptr;
                    for (Qiqiu* q : g->qPool->usingList)
                        if (!nearest || q->transform()->position().z < nearest->transform()->position().z) nearest = q;
                    if (nearest) c->LookAt(nearest->transform()->position());
                }
            engine::Input::InjectTouch(0, engine::TouchPhase::Began, {540, 700});
            Step();
            for (float t = kStep; t < 1.2f; t += kStep) {
                engine::Input::InjectTouch(0, engine::TouchPhase::Stationary, {540, 700});
                Step();
            }
            engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {540, 700});
            For(0.3f);
        }
        For(1.0f);
    }
};

void BM_BalloonGamePlayReplayExit(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    Run run;
    int grownBalloons = 0, grownArrows = 0, grownMade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshGame("balloon_bench");
        bench::AddResourceAnswers();
        bench::AddClocks();
        bench::AddSceneRoot();
        state.ResumeTiming();
        ARGame::Enter();
        run.For(1.5f);
        ARWindow* w = Window();
        if (!w || !Game()) {
            state.SkipWithError("no balloon game");
            break;
        }
        w->OnClickPlay();
        run.playing = true;
        run.Game60();
        w->OnClickRePlay();
        run.Game60();
        ARGame* g = Game();
        // The counts one replay in, then again after ten more replays at the same point.
        w->OnClickRePlay();
        run.For(2.0f);
        const size_t balloons = g->qPool->usingList.size();
        const int made = g->qPool->made + g->aPool->made;
        const size_t arrows = g->aPool->usingList.size();
        w->GameOver();
        run.For(1.5f);
        for (int i = 0; i < 10; ++i) {
            w->OnClickRePlay();
            run.For(2.0f);
            w->GameOver();
            run.For(1.5f);
        }
        w->OnClickRePlay();
        run.For(2.0f);
        grownBalloons = static_cast<int>(g->qPool->usingList.size()) - static_cast<int>(balloons);
        grownArrows = static_cast<int>(g->aPool->usingList.size()) - static_cast<int>(arrows);
        grownMade = g->qPool->made + g->aPool->made - made;
        run.playing = false;
        w->isPlaying = false;
        w->Exit();
        run.For(1.0f);
        state.PauseTiming();
        engine::Engine::Reset();
        engine::PlayerPrefs::ResetForTests();
        bench::RemoveScratchFolder();
        state.ResumeTiming();
    }
    state.counters["sim_per_cpu"] = run.cpu > 0 ? run.sim / run.cpu : 0;
    state.counters["worst_frame_us"] = run.worstUs;
    state.counters["worst_play_frame_us"] = run.worstPlayUs;
    state.counters["balloons_grown"] = grownBalloons;
    state.counters["arrows_grown"] = grownArrows;
    state.counters["objects_made_after"] = grownMade;
}
BENCHMARK(BM_BalloonGamePlayReplayExit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
