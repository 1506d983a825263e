// The way into Home and the inbox, headless at 60 Hz with the real templates, for a logged-in player:
// - entering Home with the whole chain: the notice (OK pressed once it takes input), the restore of five
//   pending cash packs (verified by a game-server stand-in on 127.0.0.1), four chests flying into their
//   slots and the bonus page: the worst and second worst frame (CPU time of the game's thread) from the
//   request to the bonus page taking input, and the two worst from Home taking input on, each with its frame
//   number and the windows it showed;
// - an Inbox of 200 mails: the worst frame (CPU time) from the list's arrival until every row is built.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BenchGame.h"
#include "gameserver/FakeGameServer.h"
#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/CurlLibrary.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "home/HomeGamePanel.h"
#include "home/HomeWindow.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "platform/AdsService.h"
#include "rewards/AnnouncementWindow.h"
#include "rewards/GiftWindow.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

bool Entered(UIWindowName id) {
    UIManager* ui = UIManager::Instance();
    BaseWindow* w = ui ? ui->GetWindow(id) : nullptr;
    return w && ui->IsWindowInShowing(id) && w->CurState() == UIWindowState::DidEnter;
}

// The frame's CPU time on this thread, in microseconds (the load of other programs left out).
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double TimedStep() {
    const double t0 = ThreadCpuUs();
    engine::Engine::Step(kStep);
    return ThreadCpuUs() - t0;
}

void ReturningPlayer() {
    bench::FreshGame("home_chain_bench");
    // A returning player has logged in before Home: the transfer library is loaded and the device's id kept
    // by then.
    engine::Curl();
    engine::Application::deviceUniqueIdentifier();
    bench::AddResourceAnswers();
    bench::AddClocks();
    HttpNetWork::isLogin = true;
    UserData* user = UserData::GetInstance();
    user->user_id = "100042";
    user->NewUser = false;
    user->dailyRewardReceive = true;
    user->purchaseRecordList = std::make_shared<PurchaseRecordList>();
    for (int i = 0; i < 5; ++i) {
        PurchaseRecord r;
        r.user_id = "100042";
        r.identifier = "vantoril.shooting.free.game.android.cash.2";
        r.oder = "GPA." + std::to_string(i);
        r.json = "{\"orderId\":\"GPA." + std::to_string(i) + "\"}";
        r.signature = "s";
        r.cashNum = 160;
        user->purchaseRecordList->list.push_back(r);
    }
    DataCache* cache = DataCache::Instance();
    for (int slot = 1; slot <= 4; ++slot) cache->newBoxes.push_back(RewardBox{slot, slot});
    auto notice = std::make_shared<AnnouncementData>();
    notice->show_announcement = true;
    notice->content = "Welcome back, archers! The autumn tournament opens this weekend.";
    RewardCache::Instance()->announcementData = notice;
    RewardCache::Instance()->dailyData = std::make_shared<DailyData>();
    AdsService::Initialize("bench", true);
    AdsService::MakeReady("Rewarded-01");
    HomeGamePanel::chainPending = true;
}

void BM_EnterHomeWithTheWholeChain(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    FakeGameServer server;
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(
                                         R"({"code":"200","success":"true","data":{"current_coin":1000,"current_cash":210}})"));
    bench::SlowFrames slow, chain;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReturningPlayer();
        engine::Settings::Set("server_base_url", server.baseUrl());
        engine::Settings::Set("dev_allow_plain_http", "true");
        state.ResumeTiming();
        UIManager* ui = UIManager::Instance();
        ui->Show(UIWindowName::Top, true);
        ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
        bool pressed = false, done = false, homeIn = false;
        for (int frame = 0; frame < 6000 && !done; ++frame) {
            const double us = TimedStep();
            // Each slow frame is tagged with the windows it showed.
            if (us > slow.us[1]) slow.Add(us, frame, bench::Showing());
            // The chain's own frames: from Home taking input on (the frames before build Home itself).
            if (homeIn && us > chain.us[1]) chain.Add(us, frame, bench::Showing());
            homeIn = homeIn || Entered(UIWindowName::Home);
            ++frames;
            if (!pressed && Entered(UIWindowName::Announcement)) {
                pressed = true;
                dynamic_cast<AnnouncementWindow*>(ui->GetWindow(UIWindowName::Announcement))->OnClickOK();
            }
            done = Entered(UIWindowName::AllBonus);
            // The server's answers come on the wall clock; the frames are timed one by one.
            if (ui->IsWindowInShowing(UIWindowName::PurchaseRestore))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!done) state.SkipWithError("the chain did not reach the bonus page");
        if (!UserData::GetInstance()->purchaseRecordList->list.empty()) state.SkipWithError("a purchase stayed");
    }
    state.counters["worst_frame_us"] = slow.us[0];
    state.counters["worst_frame_at"] = slow.frame[0];
    state.counters["second_worst_frame_us"] = slow.us[1];
    state.counters["second_worst_frame_at"] = slow.frame[1];
    state.counters["chain_worst_frame_us"] = chain.us[0];
    state.counters["chain_worst_frame_at"] = chain.frame[0];
    state.counters["chain_second_worst_frame_us"] = chain.us[1];
    state.counters["chain_second_worst_frame_at"] = chain.frame[1];
    state.SetLabel("worst showing " + slow.what[0] + "; second " + slow.what[1] + "; chain worst " + chain.what[0] +
                   "; chain second " + chain.what[1]);
    state.counters["frames"] = frames / std::max<double>(1, static_cast<double>(state.iterations()));
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_EnterHomeWithTheWholeChain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InboxOf200MailsBuildsItsRows(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    bench::SlowFrames slow;
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshGame("inbox_bench");
        HttpNetWork::isLogin = true;
        auto inbox = std::make_shared<EmailListData>();
        for (int i = 0; i < 200; ++i) {
            EmailCellData mail;
            mail.id = "m" + std::to_string(i);
            mail.title = "Season rewards " + std::to_string(i);
            mail.send_date = "2026-12-27";
            mail.have_attachment = i % 2 == 0;
            if (mail.have_attachment) mail.rewards = {{800, 100}};
            inbox->list.push_back(mail);
        }
        UIManager* ui = UIManager::Instance();
        ui->Show(UIWindowName::Top, true);
        ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Inbox); });
        for (int i = 0; i < 600 && !Entered(UIWindowName::Home); ++i) engine::Engine::Step(kStep);
        auto* home = dynamic_cast<HomeWindow*>(ui->GetWindow(UIWindowName::Home));
        GiftWindow* page = home ? home->pages[0]->GetComponent<GiftWindow>() : nullptr;
        if (!page) {
            state.SkipWithError("no inbox page");
            break;
        }
        state.ResumeTiming();
        DataCache::Instance()->inboxData = inbox;
        BackgroundDownload::Complete(MessageDefine::Msg_RequestInboxInfo, true);
        for (int frame = 0; frame < 600; ++frame) {
            slow.Add(TimedStep(), frame);
            if (!page->Building()) break;
        }
        if (page->cells.size() != 200) state.SkipWithError("not every row was built");
    }
    state.counters["worst_frame_us"] = slow.us[0];
    state.counters["second_worst_frame_us"] = slow.us[1];
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_InboxOf200MailsBuildsItsRows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
