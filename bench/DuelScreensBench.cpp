// The screens around a duel, headless at a fixed 60 Hz step with a fresh player each pass: the worst frame
// while the matchmaking window builds, enters and finds its match, the worst frame while the result screen
// opens and reveals, and the whole loop from the arena card (the Match window) through the search, the
// duel (aimed arrows) and the result screen back to Home, as simulated seconds per wall second.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/FinalResWindow.h"
#include "duel/MatchWindow.h"
#include "duel/OneVsOneGame.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "gameplay/GameShare.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "BenchGame.h"
#include "duel/DuelBot.h"

namespace {

using Clock = std::chrono::steady_clock;
using Config = OneVsOneGameConfig;
constexpr float kStep = 1.0f / 60.0f;

// Called with the timing paused at the start of each pass, so resetting the player and filling the
// duel's entry settings stays out of the measured time. The entry comes from record 1 of MatchDic,
// the same number given to pvpEntry and first_index, so the three have to change together.
void FreshGame() {
    bench::FreshGame("duel_screens_bench");
    bench::AddResourceAnswers();
    bench::AddClocks();
    bench::AddSceneRoot();
    UserData::GetInstance()->SetCoin(100000, true);
    GameShare::CurMode = 3;
    RealPVPGameData::first_index = 1;
    Config::Init();
    Config::pvpEntry = 1;
    Config::curEntry = GameData::GetInstance()->MatchDic[1].entry;
}

// True only once the window has reached DidEnter, so one that is still entering does not count. A
// missing manager or window gives false, which lets this be polled from the first frame on.
bool Entered(UIWindowName id) {
    UIManager* ui = UIManager::Instance();
    BaseWindow* w = ui ? ui->GetWindow(id) : nullptr;
    return w && ui->IsWindowInShowing(id) && w->CurState() == UIWindowState::DidEnter;
}

// Frames until `done` (or the time is over), timing each; the worst frame in microseconds of thread CPU time
// (and of wall time).
// The frame's time on this thread's CPU: a machine busy with other work does not count against the frame.
double ThreadSeconds() {
    // Work that the step hands to other threads is not in this figure, which is one reason to keep
    // the wall time beside it.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Whole seconds plus nanoseconds as one number: tv_sec 2 and tv_nsec 500000000 give 2.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What a frame went from and to ("OneVsOneGameWindow over OneVsOne -> Bg+FinalRes").
std::string Tag(const std::string& before) {
    // Reads the screen itself, so it has to be called after the step, with `before` taken ahead of
    // it. An unchanged screen gives one name without an arrow.
    const std::string after = bench::Showing();
    return before == after ? after : before + " -> " + after;
}

// The measurements of one pass or phase. Frame numbers run on over successive Until calls on the
// same object, and worstFrame stays -1 until a frame has been timed.
struct Timed {
    double worstUs = 0;
    int worstFrame = -1;
    std::string worstShowing;
    double worstWallUs = 0;
    bench::SlowFrames slow;  // the two worst, for the loop
    double wall = 0;
    double sim = 0;
    int frames = 0;
    void Step() {
        const std::string before = bench::Showing();
        // Both CountFrame calls must get the same number, so `frames` advances only at the end of
        // the method.
        bench::CountFrame(frames, true);
        auto t0 = Clock::now();
        // The CPU clock is read innermost, so `cpu` spans Engine::Step alone, while the wall
        // interval also takes in the clock reads and the closing CountFrame.
        const double c0 = ThreadSeconds();
        engine::Engine::Step(kStep);
        const double cpu = ThreadSeconds() - c0;
        bench::CountFrame(frames, false);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        // The comparison is strict, so of equally slow frames the first is kept. The tag is built
        // after both clocks have been read and adds nothing to either time.
        if (cpu * 1e6 > worstUs) {
            worstUs = cpu * 1e6;
            worstFrame = frames;
            worstShowing = Tag(before);
        }
        // us[1] is the lesser of the two kept times; a frame that does not beat it is spared the
        // building of its tag.
        if (cpu * 1e6 > slow.us[1]) slow.Add(cpu * 1e6, frames, Tag(before));
        worstWallUs = std::max(worstWallUs, s * 1e6);
        wall += s;
        sim += kStep;
        ++frames;
    }
    // Tests `done` before each step and once more after the last, so a condition that already
    // holds costs no frame and one met by the final step still counts. False means the time ran
    // out.
    bool Until(const std::function<bool()>& done, float seconds) {
        // The limit is simulated time: 5 s at 1/60 s is about 300 steps however slow the machine
        // is.
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

// Runs once, after the last pass; between passes the clean start comes from FreshGame.
void Finish(benchmark::State& state) {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    bench::RemoveScratchFolder();
    (void)state;
}

void BM_MatchWindowBuildsAndFindsItsMatch(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    double worstBuild = 0, worstFound = 0, worstWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        state.ResumeTiming();
        // Building and searching get a Timed each, so the worst frame of one cannot hide that of
        // the other.
        Timed build;
        // Show runs outside Step, so what it does before returning counts in the benchmark's time
        // but in no worst frame.
        UIManager::Instance()->Show(UIWindowName::Match);
        build.Until([] { return Entered(UIWindowName::Match); }, 5.0f);
        auto* w = dynamic_cast<MatchWindow*>(UIManager::Instance()->GetWindow(UIWindowName::Match));
        if (!w) state.SkipWithError("no Match window");
        // The search, the match found (the recording read and completed) and the coins flying.
        Timed found;
        // A non-zero recording is the sign that the opponent was found. The null test matters
        // because the pass goes on after the error above.
        found.Until([w] { return w && w->recording != 0; }, 5.0f);
        // 30 steps are half a simulated second, which brings the frames just after the find into
        // the worst figure.
        for (int i = 0; i < 30; ++i) found.Step();
        // The counters hold the worst over all passes, not an average.
        worstBuild = std::max(worstBuild, build.worstUs);
        worstFound = std::max(worstFound, found.worstUs);
        worstWall = std::max({worstWall, build.worstWallUs, found.worstWallUs});
    }
    state.counters["worst_wall_frame_us"] = worstWall;
    state.counters["worst_build_frame_us"] = worstBuild;
    state.counters["worst_search_frame_us"] = worstFound;
    Finish(state);
}
BENCHMARK(BM_MatchWindowBuildsAndFindsItsMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FinalResOpensAndReveals(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    double worst = 0, worstWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        // Fills three sets of two arrows for both players with the result 9, standing in for a
        // played duel.
        for (int set = 0; set < 3; ++set)
            for (int slot = 0; slot < 2; ++slot) {
                auto shot = std::make_shared<OneShotData>();
                shot->result = 9;
                Config::Player1Grades[set][slot] = shot;
                // A copy, so the two players' tables never share a record.
                Config::Player2Grades[set][slot] = std::make_shared<OneShotData>(*shot);
            }
        // The set score is written directly and not derived from the grades, which are equal for
        // both sides. 2 and 1 add up to the three sets filled above.
        Config::Player1WonSet = 2;
        Config::Player2WonSet = 1;
        Config::CheckData(PvpCondom{});
        Config::rewardData = PvpRewardData{};
        state.ResumeTiming();
        Timed t;
        UIManager::Instance()->Show(UIWindowName::FinalRes);
        // The condition never holds, so this always runs the full 6 simulated seconds, about 360
        // frames.
        t.Until([] { return false; }, 6.0f);
        worst = std::max(worst, t.worstUs);
        worstWall = std::max(worstWall, t.worstWallUs);
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_wall_frame_us"] = worstWall;
    Finish(state);
}
BENCHMARK(BM_FinalResOpensAndReveals)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DuelLoopFromTheArenaCardBackToHome(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    double wall = 0, sim = 0;
    bench::SlowFrames slow;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        state.ResumeTiming();
        Timed t;
        UIManager::Instance()->Show(UIWindowName::Match);
        // The scene controller is null until a scene with one is running, so its appearance marks
        // the end of the search.
        const bool inDuel = t.Until([] { return ManagerScene::CurSceneController() != nullptr; }, 15.0f);
        int frames = 0;
        DuelBot bot({DuelBot::Arrow::Aimed});
        // The bot drives its frames through t.Step, so the duel lands in the same totals as the
        // screens around it. The step length it passes is ignored in favour of kStep. Without a
        // duel scene the bot is not run at all.
        const bool ended = inDuel && bot.Run(nullptr, DuelBot::kDuelSeconds, frames, [&t](float) { t.Step(); });
        auto* result = dynamic_cast<FinalResWindow*>(UIManager::Instance()->GetWindow(UIWindowName::FinalRes));
        t.Until([] { return Entered(UIWindowName::FinalRes); }, 5.0f);
        t.Until([] { return false; }, 6.0f);
        // Fetched again after the steps above, so the pointer used below is the one the manager
        // holds now.
        result = dynamic_cast<FinalResWindow*>(UIManager::Instance()->GetWindow(UIWindowName::FinalRes));
        if (!ended || !result) {
            state.SkipWithError("the loop did not reach the result screen");
            break;
        }
        result->OnClickBack();
        if (!t.Until([] { return Entered(UIWindowName::Home); }, 15.0f)) {
            state.SkipWithError("Home did not come back");
            break;
        }
        // Reached only by a complete loop; a pass that breaks out earlier adds nothing to the
        // totals or the slow frames.
        wall += t.wall;
        sim += t.sim;
        // Merges this pass's two worst frames into those of the whole run. Their numbers count
        // from the start of their own pass.
        for (int i = 0; i < 2; ++i)
            if (t.slow.frame[i] >= 0) slow.Add(t.slow.us[i], t.slow.frame[i], t.slow.what[i]);
    }
    state.counters["worst_frame_no"] = slow.frame[0];
    state.counters["second_worst_frame_us"] = slow.us[1];
    state.counters["second_worst_frame_no"] = slow.frame[1];
    state.SetLabel("worst frame showing " + slow.what[0] + "; second " + slow.what[1]);
    // `wall` is the sum of the timed steps alone: 120 simulated seconds stepped in 2 wall seconds
    // give 60. With no complete pass it is 0 and so is the counter.
    state.counters["sim_per_wall"] = wall > 0 ? sim / wall : 0;
    state.counters["sim_s"] = sim / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["worst_frame_us"] = slow.us[0];
    Finish(state);
}
BENCHMARK(BM_DuelLoopFromTheArenaCardBackToHome)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
