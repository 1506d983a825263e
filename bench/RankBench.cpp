// The national board of the Rank page, headless at 60 Hz with the real templates, for a logged-in player on
// a generated board of 40 (the rest of the game's frame cost, for comparison), 1,000 or 5,000 rows:
// - building: from the answer to the last row, the worst frame (rows are built four a frame);
// - scrolling: the list dragged from top to bottom over five seconds, the worst frame (rows out of view are
//   culled every frame);
// - a shorter answer: half as many rows redrawn in place, the frame that does it.
// Worst, second worst and mean frames are printed: on a loaded machine one preempted frame shows only in the
// worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "home/HomeWindow.h"
#include "home/RankBoardList.h"
#include "home/RankCache.h"
#include "home/RankNationalPage.h"
#include "home/RankWindow.h"
#include "net/HttpNetWork.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

std::shared_ptr<RankData> GeneratedBoard(int rows, const char* prefix) {
    auto board = std::make_shared<RankData>();
    const char* nations[] = {"US", "DE", "FR", "JP", "BR", "TPE", "NG", "SE"};
    for (int i = 0; i < rows; ++i) {
        RankCellData r;
        r.rank = std::to_string(i + 1);
        r.user_id = std::to_string(300000 + i);
        r.user_name = prefix + std::to_string(i + 1);
        r.country = nations[i % 8];
        r.head_id = 1 + i % 15;
        r.frame_id = i % 7;
        r.gold = 100000 - i;
        board->week.push_back(r);
    }
    board->last_week = board->week;
    board->reward = {5000, 3000, 2000, 1000, 800, 600, 400};
    board->current_rank = "12";
    return board;
}

double TimedStep() {
    const auto t0 = Clock::now();
    engine::Engine::Step(kStep);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

RankWindow* OpenRank() {
    bench::FreshGame("rank_bench");
    HttpNetWork::isLogin = true;
    UIManager* ui = UIManager::Instance();
    ui->Show(UIWindowName::Top, true);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Rank); });
    auto* home = dynamic_cast<HomeWindow*>(ui->GetWindow(UIWindowName::Home));
    for (int i = 0; i < 600 && !(home && home->CurState() == UIWindowState::DidEnter); ++i) {
        engine::Engine::Step(kStep);
        home = dynamic_cast<HomeWindow*>(ui->GetWindow(UIWindowName::Home));
    }
    return home ? home->pages[static_cast<int>(HomePageEnum::Rank)]->GetComponent<RankWindow>() : nullptr;
}

// The answer arriving while the board page waits for it.
void Answer(std::shared_ptr<RankData> board) {
    RankCache::Instance()->nationalData = std::move(board);
    TimeManager::SetNationalRankMoment = engine::Time::realtimeSinceStartup();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestNationalInfoComplete, MsgData(true));
}

void BM_RankBoard(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const int rows = static_cast<int>(state.range(0));
    bench::SlowFrames build, scroll;
    double shorter = 0, buildSum = 0, scrollSum = 0;
    int buildFrames = 0, scrollFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RankWindow* w = OpenRank();
        if (!w) {
            state.SkipWithError("no Rank page");
            break;
        }
        auto* page = w->nationalPanel->GetComponent<RankNationalPage>();
        RankWeekPage* list = page->rankPage;
        state.ResumeTiming();

        build.Add(0, 0);
        Answer(GeneratedBoard(rows, "archer"));
        for (int f = 0; f < 10000 && static_cast<int>(list->Rows().size()) < rows; ++f) {
            const double us = TimedStep();
            build.Add(us, f);
            buildSum += us, ++buildFrames;
        }

        // Drag the content from the top to the bottom over five seconds.
        engine::RectTransform* content = list->root;
        const float height = content->sizeDelta().y;
        for (int f = 0; f <= 300; ++f) {
            content->SetAnchoredPosition({0, height * static_cast<float>(f) / 300.0f});
            const double us = TimedStep();
            scroll.Add(us, f);
            scrollSum += us, ++scrollFrames;
        }

        // Half as many rows: the page is shown again and its list redraws in place.
        state.PauseTiming();
        RankCache::Instance()->nationalData = GeneratedBoard(rows / 2, "renamed");
        TimeManager::SetNationalRankMoment = engine::Time::realtimeSinceStartup();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        w->globalToggle->SetIsOn(true);
        w->nationalToggle->SetIsOn(true);
        engine::Engine::Step(kStep);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (us > shorter) shorter = us;
        if (static_cast<int>(list->Rows().size()) != rows / 2) state.SkipWithError("the shorter board did not show");
    }
    // The worst frame and the second worst (one preempted frame on a loaded machine shows in the first only),
    // and the mean.
    state.counters["build_worst_frame_us"] = build.us[0];
    state.counters["build_worst_frame_at"] = build.frame[0];
    state.counters["build_second_frame_us"] = build.us[1];
    state.counters["build_mean_frame_us"] = buildSum / std::max(1, buildFrames);
    state.counters["scroll_worst_frame_us"] = scroll.us[0];
    state.counters["scroll_second_frame_us"] = scroll.us[1];
    state.counters["scroll_mean_frame_us"] = scrollSum / std::max(1, scrollFrames);
    state.counters["shorter_answer_frame_us"] = shorter;
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_RankBoard)->Arg(40)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
