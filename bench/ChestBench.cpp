// The chest reveal's worst frame with 40 cards (each tap makes a big and a small card; the summary deals
// them all) and the per-frame cost of Home's chest panel: the free chest's two timers, the master chest's
// and four slots, one of them counting down.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "net/HttpNetWork.h"
#include "rewards/CardsWindow.h"
#include "rewards/ChestBoxes.h"
#include "rewards/OpenBoxWindow.h"
#include "shell/LoadResJason.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"

namespace {

void FreshGame() {
    bench::FreshGame("chest_bench");
    UserData::ResetForTests();
    bench::AddResourceAnswers();
}

// The thread's own processor time in milliseconds: a frame's cost without the time other processes of a
// busy machine take from it.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double StepMs() {
    const double start = ThreadMs();
    engine::Engine::Step(1.0f / 60);
    return ThreadMs() - start;
}

OpenBoxReward FortyCards() {
    OpenBoxReward reward;
    reward.coin = 500;
    reward.cash = 20;
    std::vector<int> ids;
    for (const auto& [id, category] : GameData::GetInstance()->ItemData) ids.push_back(id);
    for (int i = 0; i < 38; ++i) reward.cards.push_back({ids[i % ids.size()], 1 + i % 9, i % 5 == 0});
    return reward;
}

// One whole reveal per iteration: the landing, one tap per card (the tap and its frame), the summary and
// OK. The figures are the slowest single frame, in milliseconds of processor time: of a tap (with its
// frame and the three after it) and of the summary's deal.
void BM_ChestReveal40CardsWorstFrame(benchmark::State& state) {
    FreshGame();
    const OpenBoxReward reward = FortyCards();
    double worst = 0, worstTap = 0, worstSummary = 0;
    for (auto _ : state) {
        UIManager* ui = UIManager::Instance();
        ui->Show(UIWindowName::OpenBox, false, [&reward](BaseWindow* w) {
            auto* chest = static_cast<OpenBoxWindow*>(w);
            chest->box = 5;
            chest->rewardData = reward;
        });
        auto* w = static_cast<OpenBoxWindow*>(ui->GetWindow(UIWindowName::OpenBox));
        while (w->CurState() != UIWindowState::DidEnter) engine::Engine::Step(1.0f / 60);
        for (int card = 0; card <= w->totalReward; ++card) {
            const double start = ThreadMs();
            w->OnClickBox();
            engine::Engine::Step(1.0f / 60);
            worstTap = std::max(worstTap, ThreadMs() - start);
            for (int i = 0; i < 3; ++i) worstTap = std::max(worstTap, StepMs());
        }
        while (!w->Ok->activeSelf()) worstSummary = std::max(worstSummary, StepMs());
        worst = std::max(worstTap, worstSummary);
        w->OnClickOK();
        for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 60);
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_tap_ms"] = worstTap;
    state.counters["worst_deal_ms"] = worstSummary;
    engine::Engine::Reset();
}
BENCHMARK(BM_ChestReveal40CardsWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of the chest panel alone (the engine's own frame work included).
void BM_HomeChestPanelFrame(benchmark::State& state) {
    FreshGame();
    HttpNetWork::isLogin = true;
    BoxData data;
    data.free_box = {0, 20000, 0};
    data.major_box_box = {0, 40000, 0};
    for (int position = 1; position <= 4; ++position) {
        PvpBoxData slot;
        slot.position = position;
        slot.quality = position;
        slot.coolDown = 10800 * position;
        slot.start_at = position == 2 ? "now" : "";
        data.box.push_back(slot);
    }
    ChestBoxes::Store(std::move(data));
    engine::RectTransform* page = engine::UI::CreateObject("page");
    CardsWindow* panel = CardsWindow::Build(page);
    engine::Engine::Step(1.0f / 60);
    panel->Init();
    for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 60);
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
}
BENCHMARK(BM_HomeChestPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
