// The home screen, headless at 60 Hz with the real templates, for a logged-in player:
// - entering Home with its top bar from the request to one second after it takes input: the worst frame and
//   the second worst in thread CPU time, each with its frame number and the windows it showed;
// - 1,000 page switches through "Msg_HomeShowPage" over all five pages, a frame each: scene objects, live
//   behaviours, routines, tweens and the message and language listeners of Home's pages, before and after;
// - an idle Home frame (the Match page up, nothing touched), in thread CPU time;
// - the first showing of each page (the Match page is where Home opens): the worst frame of each, tagged
//   with its frame number after the switch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/File.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "home/HomeWindow.h"
#include "net/HttpNetWork.h"
#include "platform/InterstitialController.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
void FreshLobby() {
    bench::FreshGame("home_bench");
    HttpNetWork::isLogin = true;
    // What a login's answer reads: the page switch counts into the interstitial record.
    InterstitialController::ReadRecord();
    engine::File::FlushBackgroundWrites();
}

HomeWindow* Home() {
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<HomeWindow*>(ui->GetWindow(UIWindowName::Home)) : nullptr;
}

size_t CountObjects(engine::Transform* t) {
    size_t n = 1;
    for (int i = 0; i < t->childCount(); ++i) n += CountObjects(t->GetChild(i));
    return n;
}

struct Census {
    size_t objects = 0, behaviours = 0, routines = 0, listeners = 0, localize = 0;
    int tweens = 0;
};

Census Take() {
    Census c;
    for (engine::GameObject* root : engine::Engine::Roots()) c.objects += CountObjects(root->transform());
    c.behaviours = engine::Engine::LiveBehaviourCount();
    c.routines = engine::Engine::RoutineCount();
    c.tweens = engine::DOTween::TotalActiveTweens();
    auto& centre = UnsafeMsgCenter::Instance();
    for (const char* id : {MessageDefine::Msg_HomeShowPage, MessageDefine::Msg_UpdateEquipDot,
                           MessageDefine::Msg_UpdateInboxDot, MessageDefine::Msg_RewardStateChange,
                           MessageDefine::Msg_ClickEntryCell, MessageDefine::Msg_InitDot,
                           MessageDefine::Msg_VideoOver, MessageDefine::Msg_CoinUpdate,
                           MessageDefine::Msg_CashUpdate, MessageDefine::Msg_GetEnryInfoSuccess})
        c.listeners += centre.ListenerCount(id);
    c.localize = engine::LocalizationManager::OnLocalizeEvent.ListenerCount();
    return c;
}

void BM_EnterHome(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    bench::SlowFrames slow;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshLobby();
        state.ResumeTiming();
        UIManager* ui = UIManager::Instance();
        ui->Show(UIWindowName::Top, true);
        ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
        int after = -1;
        for (int frame = 0; frame < 600 && after < 60; ++frame) {
            const double c0 = bench::ThreadSeconds();
            engine::Engine::Step(kStep);
            const double us = (bench::ThreadSeconds() - c0) * 1e6;
            if (us > slow.us[1]) slow.Add(us, frame, bench::Showing());
            ++frames;
            HomeWindow* home = Home();
            if (after >= 0 || (home && home->CurState() == UIWindowState::DidEnter)) ++after;
        }
        if (after < 60) state.SkipWithError("Home did not take input");
    }
    state.counters["worst_frame_us"] = slow.us[0];
    state.counters["worst_frame_no"] = slow.frame[0];
    state.counters["second_worst_frame_us"] = slow.us[1];
    state.counters["second_worst_frame_no"] = slow.frame[1];
    state.counters["frames"] = frames / std::max<double>(1, static_cast<double>(state.iterations()));
    state.SetLabel("worst showing " + slow.what[0] + "; second " + slow.what[1]);
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_EnterHome)->Unit(benchmark::kMillisecond)->Iterations(5);

// Out of line so that an instruction count can be collected over the switches alone.
[[gnu::noinline]] void SwitchPages(int switches) {
    for (int i = 0; i < switches; ++i) {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage,
                                                MsgData(static_cast<HomePageEnum>(i % HomeWindow::kPages)));
        engine::Engine::Step(kStep);
    }
}

void BM_HomePageSwitches(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    Census before, after;
    for (auto _ : state) {
        state.PauseTiming();
        FreshLobby();
        UIManager* ui = UIManager::Instance();
        ui->Show(UIWindowName::Top, true);
        ui->Show(UIWindowName::Home, true);
        for (int i = 0; i < 600 && !(Home() && Home()->CurState() == UIWindowState::DidEnter); ++i)
            engine::Engine::Step(kStep);
        // One round over every page first, so that each page's first showing is behind us.
        for (int p = 0; p < HomeWindow::kPages; ++p) {
            UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage,
                                                    MsgData(static_cast<HomePageEnum>(p)));
            for (int i = 0; i < 120; ++i) engine::Engine::Step(kStep);
        }
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage, MsgData(HomePageEnum::Match));
        for (int i = 0; i < 60; ++i) engine::Engine::Step(kStep);
        before = Take();
        state.ResumeTiming();
        SwitchPages(1000);
        state.PauseTiming();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage, MsgData(HomePageEnum::Match));
        for (int i = 0; i < 60; ++i) engine::Engine::Step(kStep);
        after = Take();
        state.ResumeTiming();
    }
    std::printf("Home page switches: objects %zu -> %zu, behaviours %zu -> %zu, routines %zu -> %zu, tweens %d -> %d, "
                "listeners %zu -> %zu, language listeners %zu -> %zu\n",
                before.objects, after.objects, before.behaviours, after.behaviours, before.routines, after.routines,
                before.tweens, after.tweens, before.listeners, after.listeners, before.localize, after.localize);
    state.counters["objects_grown"] = static_cast<double>(after.objects) - static_cast<double>(before.objects);
    state.counters["routines_grown"] = static_cast<double>(after.routines) - static_cast<double>(before.routines);
    state.counters["listeners_grown"] =
        static_cast<double>(after.listeners) - static_cast<double>(before.listeners);
    if (after.objects > before.objects || after.routines > before.routines || after.listeners > before.listeners ||
        after.behaviours > before.behaviours || after.localize > before.localize)
        state.SkipWithError("page switches left something behind");
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_HomePageSwitches)->Unit(benchmark::kMillisecond)->Iterations(3);

// Home up at the Match page and settled (its entry chain, fades and first frames behind it).
bool SettledHome() {
    FreshLobby();
    UIManager* ui = UIManager::Instance();
    ui->Show(UIWindowName::Top, true);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
    for (int i = 0; i < 600 && !(Home() && Home()->CurState() == UIWindowState::DidEnter); ++i)
        engine::Engine::Step(kStep);
    for (int i = 0; i < 300; ++i) engine::Engine::Step(kStep);
    return Home() && Home()->CurState() == UIWindowState::DidEnter;
}

// Kept out of line so that an instruction count can be collected over these frames alone.
[[gnu::noinline]] void IdleHomeFrames(int frames, double& cpu, double& worst) {
    for (int i = 0; i < frames; ++i) {
        const double c0 = bench::ThreadSeconds();
        engine::Engine::Step(kStep);
        const double s = bench::ThreadSeconds() - c0;
        cpu += s;
        worst = std::max(worst, s);
    }
}

void BM_IdleHomeFrame(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    if (!SettledHome()) state.SkipWithError("Home did not enter");
    double cpu = 0, worst = 0;
    int frames = 0;
    for (auto _ : state) {
        IdleHomeFrames(600, cpu, worst);
        frames += 600;
    }
    state.counters["cpu_us_per_frame"] = frames ? cpu * 1e6 / frames : 0;
    state.counters["worst_frame_us"] = worst * 1e6;
    state.counters["behaviours"] = static_cast<double>(engine::Engine::LiveBehaviourCount());
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_IdleHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HomeFirstTabs(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    constexpr HomePageEnum kFirsts[] = {HomePageEnum::Inbox, HomePageEnum::Equip, HomePageEnum::Shop,
                                        HomePageEnum::Rank};
    constexpr const char* kNames[] = {"inbox", "equip", "shop", "rank"};
    bench::SlowFrames worst[4];
    for (auto _ : state) {
        state.PauseTiming();
        if (!SettledHome()) state.SkipWithError("Home did not enter");
        state.ResumeTiming();
        for (int p = 0; p < 4; ++p) {
            const double c0 = bench::ThreadSeconds();
            UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage, MsgData(kFirsts[p]));
            double sent = bench::ThreadSeconds() - c0;
            for (int f = 0; f < 120; ++f) {
                const double f0 = bench::ThreadSeconds();
                engine::Engine::Step(kStep);
                // The switch's own message counts with the frame that follows it.
                worst[p].Add((bench::ThreadSeconds() - f0 + sent) * 1e6, f);
                sent = 0;
            }
        }
    }
    for (int p = 0; p < 4; ++p) {
        state.counters[std::string(kNames[p]) + "_worst_us"] = worst[p].us[0];
        state.counters[std::string(kNames[p]) + "_worst_frame"] = worst[p].frame[0];
        state.counters[std::string(kNames[p]) + "_second_us"] = worst[p].us[1];
        state.counters[std::string(kNames[p]) + "_second_frame"] = worst[p].frame[1];
    }
    HttpNetWork::isLogin = false;
    engine::Engine::Reset();
    bench::RemoveScratchFolder();
}
BENCHMARK(BM_HomeFirstTabs)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
