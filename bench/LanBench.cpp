// The LAN host with its limits on, on loopback: a shot report's round trip from a phone (median and 99th
// percentile), requests per second with eight phones at once, and the referee's decision per report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "lan/GameController.h"
#include "lan/MyHttpServer.h"
#include "lan/ServerHandler.h"
#include "net/NetMsgHelper.h"
#include "support/LanTestClient.h"

namespace {

std::string Card(const std::string& id, int seat) {
    return R"({"user_id":")" + id + R"(","user_name":")" + id + R"(","device_id":"dev-)" + id +
           R"(","bow":"101","arrow":"201","sight":"301","head":"1","player_index":")" + std::to_string(seat) +
           R"(","total_coin":"100000","bet":"500","entry_id":"1"})";
}

std::string Shot(int seat, int round, int shoot) {
    return R"({"shootData":{"valid":true,"result":9,"distance":0.12,"angle":45},"playerIndex":)" +
           std::to_string(seat) + R"(,"round":)" + std::to_string(round) + R"(,"shoot":)" + std::to_string(shoot) +
           "}";
}

// A host serving a room whose match has begun, with the host phone on 127.0.0.2 and the joiner on .3.
struct Room {
    MyHttpServer server;
    int port = 0;

    Room() {
        engine::Debug::SetEcho(false);
        MyHttpServer::Options o;
        o.address = "127.0.0.1";
        o.port = 0;
        o.handler.isOwnAddress = [](const std::string& a) { return a == "127.0.0.2"; };
        server.Setup(o);
        port = server.port();
        Open();
    }
    void Open() {
        LanTestClient host("127.0.0.2", port), guest("127.0.0.3", port);
        host.Post("/room/create", Card("host", 1));
        guest.Post("/room/join", Card("guest", 2));
        host.Post("/room/ready", Card("host", 1));
        guest.Post("/room/ready", Card("guest", 2));
    }
    // A fresh room on the same port once the match is over.
    void Reopen() {
        MyHttpServer::Options o;
        o.address = "127.0.0.1";
        o.port = port;
        o.handler.isOwnAddress = [](const std::string& a) { return a == "127.0.0.2"; };
        server.Stop();
        server.Setup(o);
        Open();
    }
};

void BM_LanShotReportRoundTrip(benchmark::State& state) {
    Room room;
    LanTestClient host("127.0.0.2", room.port), guest("127.0.0.3", room.port);
    std::vector<double> micros;
    int round = 1, shoot = 1;
    for (auto _ : state) {
        LanTestClient& phone = shoot % 2 ? host : guest;
        const auto start = std::chrono::steady_clock::now();
        auto r = phone.Post("/game/upload", Shot(shoot % 2 ? 1 : 2, round, shoot));
        const auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
        micros.push_back(took.count());
        if (LanTestClient::Code(r) != "200") state.SkipWithError("a report was refused");
        if (++shoot > (round == 4 ? 2 : 4)) {
            shoot = 1;
            ++round;
        }
        // Level sets run to the shoot-off; a new room follows the end.
        if (round > 4) {
            state.PauseTiming();
            room.Reopen();
            round = shoot = 1;
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_LanShotReportRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_LanRequestsPerSecondEightPhones(benchmark::State& state) {
    static std::unique_ptr<Room> room;
    static std::mutex made;
    {
        std::lock_guard lock(made);
        if (!room) room = std::make_unique<Room>();
    }
    // Four phones beat for each seat, from the seat's address.
    const int seat = state.thread_index() % 2 + 1;
    LanTestClient phone(seat == 1 ? "127.0.0.2" : "127.0.0.3", room->port);
    // Encoded once: the phones' own work is not what is measured.
    const std::string beat =
        "data=" + VT::Net::NetMsgHelper::Encode(R"({"player_index":")" + std::to_string(seat) + "\"}");
    for (auto _ : state) {
        auto r = phone.PostRaw("/room/heartbeat", beat);
        if (!r.answered) state.SkipWithError("a beat was not answered");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LanRequestsPerSecondEightPhones)->Threads(8)->UseRealTime()->MinTime(1.0);

void BM_LanRefereeDecisionPerReport(benchmark::State& state) {
    WifiPvp::GameController::Services s;
    s.clock = [] { return int64_t{1'700'000'000}; };
    WifiPvp::GameController referee(s);
    auto open = [&referee] {
        referee.Init();
        SinglePlayerData a, b;
        a.user_id = "host";
        b.user_id = "guest";
        referee.CreateRoom(a);
        referee.JoinRoom(b);
        referee.RoomReady(1);
        referee.RoomReady(2);
    };
    open();
    OneRoundShotDataPvP report;
    report.shootData = OneShotData{true, 9, 0.12f, 45.0f};
    for (auto _ : state) {
        report.round = referee.currentRound;
        report.shoot = referee.currentShoot;
        report.playerIndex = report.shoot % 2 ? 1 : 2;
        benchmark::DoNotOptimize(referee.SaveScore(report));
        if (referee.IsGameOver()) open();
    }
}
BENCHMARK(BM_LanRefereeDecisionPerReport);

// The whole route on the host: JSON read, seat check, the referee's step and the reply's JSON text.
void BM_LanRouteHandling(benchmark::State& state) {
    WifiPvp::ServerHandler::Options o;
    o.referee.clock = [] { return int64_t{1'700'000'000}; };
    WifiPvp::ServerHandler handler(o);
    auto open = [&handler] {
        handler.Init();
        handler.Handle("/room/create", "127.0.0.2", Card("host", 1));
        handler.Handle("/room/join", "127.0.0.3", Card("guest", 2));
        handler.Handle("/room/ready", "127.0.0.2", R"({"player_index":"1"})");
        handler.Handle("/room/ready", "127.0.0.3", R"({"player_index":"2"})");
    };
    open();
    int round = 1, shoot = 1;
    for (auto _ : state) {
        const int seat = shoot % 2 ? 1 : 2;
        benchmark::DoNotOptimize(handler.Handle("/game/upload", seat == 1 ? "127.0.0.2" : "127.0.0.3",
                                                Shot(seat, round, shoot)));
        if (++shoot > (round == 4 ? 2 : 4)) {
            shoot = 1;
            ++round;
        }
        if (round > 4) {
            open();
            round = shoot = 1;
        }
    }
}
BENCHMARK(BM_LanRouteHandling);

}  // namespace
