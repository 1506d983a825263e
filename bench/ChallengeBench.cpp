// The friend challenge headless at a fixed 60 Hz step with a fresh player each pass: a whole challenge
// through the real scene, HUD, shooters and shot camera, from the Loading window to the result upload's
// request
// (three sets against a recorded challenger, aimed arrows), as simulated seconds per wall second with the
// worst frame outside the loading; and the challenge career filling 200 rows, with its worst frame while
// the rows are built. Frame times are this thread's CPU time, so a machine busy with other builds does not
// count against a frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "duel/ChallengeGameWindow.h"
#include "duel/ChallengeRecordWindow.h"
#include "duel/DuelCache.h"
#include "duel/OneVsOneGame.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "gameplay/GameShare.h"
#include "net/HttpNetWork.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "BenchGame.h"
#include "support/FakeGameServer.h"
#include "duel/DuelBot.h"

namespace {

using Config = OneVsOneGameConfig;
constexpr float kStep = 1.0f / 60.0f;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void FreshGame() {
    bench::FreshGame("challenge_bench");
    bench::AddResourceAnswers();
    bench::AddClocks();
    bench::AddSceneRoot();
    // Requests never leave the machine.
    engine::WebRequest::SetLoopbackOnly(true);
}

std::shared_ptr<OneShotData> Shot(int grade, float distance) {
    auto s = std::make_shared<OneShotData>();
    s->valid = true;
    s->result = grade;
    s->distance = distance;
    s->angle = 30.0f;
    return s;
}

// Mira's match: a won, a lost and a won set against aimed arrows, over three sets of conditions.
DataPvpData ChallengerRecord() {
    DataPvpData r;
    r.opp_info.user_name = "Mira";
    r.opp_info.head = 4;
    r.opp_info.bow = 103;
    r.opp_info.arrow = 205;
    r.opp_info.sight = 302;
    r.grades = {{Shot(11, 0.02f), Shot(11, 0.03f)}, {Shot(6, 0.5f), Shot(7, 0.45f)}, {Shot(11, 0.02f), Shot(11, 0.03f)},
                {nullptr, nullptr}};
    r.target.name = "Target_Basic";
    r.status = {{18.0f, 0.0f}, {25.0f, -1.5f}, {30.0f, 1.0f}};
    r.enrty.id = 2;
    return r;
}

bool Loading() {
    engine::GameObject* go = ManagerScene::CurSceneController();
    OneVsOneGame* game = go ? go->GetComponent<OneVsOneGame>() : nullptr;
    return game && !game->Loaded();
}

void Finish() {
    engine::WebRequest::SetLoopbackOnly(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    bench::RemoveScratchFolder();
}

void BM_WholeChallenge(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    bench::SlowFrames play;
    double cpuSeconds = 0, simSeconds = 0;
    int frames = 0;
    FakeGameServer server;
    server.SetReply("upload/challenge/result", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        engine::Settings::Set("server_base_url", server.baseUrl());
        engine::Settings::Set("dev_allow_plain_http", "true");
        state.ResumeTiming();
        int frame = 0;
        const DuelBot::Stepper timed = [&](float dt) {
            const bool inLoading = Loading();
            const double c0 = ThreadSeconds();
            engine::Engine::Step(dt);
            const double s = ThreadSeconds() - c0;
            if (!inLoading) play.Add(s * 1e6, frame);
            cpuSeconds += s;
            simSeconds += dt;
            ++frame;
        };
        DuelBot bot({DuelBot::Arrow::Aimed});
        if (!DuelBot::EnterChallenge(ChallengerRecord())) state.SkipWithError("the record was refused");
        // To the result upload, as the duel's benchmark runs to the request of its result screen: the window
        // that follows (the result, or here the failure tip) is a window build, timed with the windows.
        bot.Run(
            [] {
                auto* hud = dynamic_cast<ChallengeGameWindow*>(UIManager::Instance()->GetWindow(UIWindowName::ChallengeGame));
                return hud && hud->uploadsSent > 0;
            },
            DuelBot::kDuelSeconds, frames, timed);
        if (!Config::pvpover) state.SkipWithError("the challenge did not end");
    }
    const double passes = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["sim_s"] = simSeconds / passes;
    state.counters["sim_per_cpu"] = cpuSeconds > 0 ? simSeconds / cpuSeconds : 0;
    state.counters["worst_frame_us"] = play.us[0];
    state.counters["worst_frame_no"] = play.frame[0];
    state.counters["second_worst_frame_us"] = play.us[1];
    state.counters["sets"] = Config::Player1WonSet + Config::Player2WonSet;
    Finish();
}
BENCHMARK(BM_WholeChallenge)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CareerBuildsTwoHundredRows(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    double worst = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGame();
        HttpNetWork::isLogin = true;
        auto answer = std::make_shared<ChallengeRecordWrapper>();
        answer->code = "200";
        for (int i = 0; i < 200; ++i) {
            ChallengeRecord r;
            r.opp_info.user_name = "Player " + std::to_string(i);
            r.opp_info.head = 1 + i % 20;
            r.self_grades = {{Shot(10, 0.1f), Shot(9, 0.2f)}, {Shot(8, 0.3f), Shot(-1, 1.2f)}, {nullptr, nullptr},
                             {i % 3 ? nullptr : Shot(10, 0.04f), nullptr}};
            r.opp_grades = {{Shot(9, 0.2f), Shot(9, 0.2f)}, {Shot(9, 0.2f), Shot(7, 0.4f)}, {nullptr, nullptr},
                            {i % 3 ? nullptr : Shot(9, 0.08f), nullptr}};
            r.score = i % 3 ? "1:2" : "3:2";
            r.result = i % 3 ? 0 : 1;
            r.created_at = "2026-12-27 20:14";
            answer->data.info.push_back(r);
        }
        answer->data.total = "200";
        DuelCache::Instance()->challengeData = answer;
        ChallengeRecordWindow::Open();
        for (int i = 0; i < 60; ++i) engine::Engine::Step(kStep);
        auto* w = dynamic_cast<ChallengeRecordWindow*>(UIManager::Instance()->GetWindow(UIWindowName::ChallengeRecord));
        if (!w) state.SkipWithError("no career window");
        state.ResumeTiming();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ChallengeCareerComplete, true);
        for (int i = 0; i < 80 && w && w->rowsBuilt < 200; ++i) {
            const double c0 = ThreadSeconds();
            engine::Engine::Step(kStep);
            worst = std::max(worst, (ThreadSeconds() - c0) * 1e6);
        }
        // The frame after the last row, when the last rows take their first frame.
        const double c0 = ThreadSeconds();
        engine::Engine::Step(kStep);
        worst = std::max(worst, (ThreadSeconds() - c0) * 1e6);
        rows = w ? w->rowsBuilt : 0;
        state.PauseTiming();
        Finish();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["worst_frame_us"] = worst;
}
BENCHMARK(BM_CareerBuildsTwoHundredRows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
