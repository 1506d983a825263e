// Eight hostile clients hammer the host with malformed, oversized, forged, inflating, slow and idle
// requests while two honest phones play a whole match (three level sets and a shoot-off): the match must
// end as its shots say, both phones must stay in the room, and the host's threads and memory stay bounded.
//
// The attack lasts LAN_HOSTILE_SECONDS (default 6); run the long form with
//   LAN_HOSTILE_SECONDS=30 build/tests/test_lan --gtest_filter='HostileClients*'
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Json.h"
#include "lan/MyHttpServer.h"
#include "net/NetMsgHelper.h"
#include "support/EngineFixture.h"
#include "support/LanTestClient.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Card(const std::string& id, int seat) {
    return R"({"user_id":")" + id + R"(","user_name":")" + id + R"(","device_id":"dev-)" + id +
           R"(","bow":"101","arrow":"201","sight":"301","head":"1","player_index":")" + std::to_string(seat) +
           R"(","total_coin":"100000","bet":"0","entry_id":"2"})";
}

std::string Shot(int seat, int round, int shoot, int grade, float distance) {
    return R"({"shootData":{"valid":true,"result":)" + std::to_string(grade) + R"(,"distance":)" +
           std::to_string(distance) + R"(,"angle":30},"playerIndex":)" + std::to_string(seat) + R"(,"round":)" +
           std::to_string(round) + R"(,"shoot":)" + std::to_string(shoot) + "}";
}

std::string Query(int seat, int round, int shoot) {
    return R"({"shootData":null,"playerIndex":)" + std::to_string(seat) + R"(,"round":)" + std::to_string(round) +
           R"(,"shoot":)" + std::to_string(shoot) + "}";
}

engine::JsonValue Parse(const LanTestClient::Result& r) {
    engine::JsonValue j;
    if (!engine::TryParseJson(r.json, j) || !j.is_object()) return engine::JsonValue::object();
    return j;
}

long StatusValue(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

int Connect(const std::string& from, int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    timeval tv{0, 300000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// One hostile client: a random mix of bad requests until the deadline.
void Attack(int index, int port, Clock::time_point until, std::atomic<long>& sent) {
    const std::string from = "127.0.0." + std::to_string(11 + index);
    LanTestClient client(from, port);
    std::mt19937 random(static_cast<unsigned>(index * 7919 + 1));
    const char* routes[] = {"/room/create", "/room/join",   "/room/heartbeat", "/game/upload",
                            "/game/getPlayerData", "/game/emoji", "/game/changeBet", "/room/quit"};
    while (Clock::now() < until) {
        const std::string route = routes[random() % 8];
        switch (random() % 9) {
            case 0: {  // random bytes
                std::string junk(random() % 600, '\0');
                for (char& c : junk) c = static_cast<char>(random());
                client.PostRaw(route, junk, 500);
                break;
            }
            case 1:  // over the body cap
                client.PostRaw(route, "data=" + std::string(20 * 1024 + random() % 4096, 'Q'), 500);
                break;
            case 2:  // forged seats, from an address that holds none
                client.Post(route, R"({"player_index":")" + std::to_string(1 + random() % 2) + R"(","emoji":"3","bet":"500"})", 500);
                client.Post("/game/upload", Shot(1 + static_cast<int>(random() % 2), 1, 1, 11, 0), 500);
                break;
            case 3:  // a small body that inflates far past the cap
                client.PostRaw(route, "data=" + VT::Net::NetMsgHelper::Encode(std::string(1 << 20, 'a')), 500);
                break;
            case 4: {  // slow: a byte now and then until the host cuts the connection
                int fd = Connect(from, port);
                if (fd < 0) break;
                const std::string head = "POST " + route + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n";
                for (size_t i = 0; i < head.size() && Clock::now() < until; ++i) {
                    if (send(fd, &head[i], 1, MSG_NOSIGNAL) != 1) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                }
                close(fd);
                break;
            }
            case 5: {  // idle connections held open
                std::vector<int> fds;
                for (int i = 0; i < 6; ++i) fds.push_back(Connect(from, port));
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                for (int fd : fds)
                    if (fd >= 0) close(fd);
                break;
            }
            case 6: {  // not HTTP at all, or not a route
                int fd = Connect(from, port);
                if (fd >= 0) {
                    const char* text = random() % 2 ? "GET /room/create HTTP/1.1\r\n\r\n" : "\x16\x03\x01garbage\r\n\r\n";
                    send(fd, text, strlen(text), MSG_NOSIGNAL);
                    char c;
                    recv(fd, &c, 1, 0);
                    close(fd);
                }
                client.Post("/room/../room/create", Card("x", 1), 500);
                break;
            }
            case 7:  // joins and rooms of its own
                client.Post("/room/join", Card("intruder" + std::to_string(index), 2), 500);
                client.Post("/room/create", Card("intruder" + std::to_string(index), 1), 500);
                break;
            default:  // a shot record with impossible values
                client.Post("/game/upload", R"({"shootData":{"valid":true,"result":99,"distance":-5,"angle":1e999},"playerIndex":"x","round":-2147483648,"shoot":2147483647})", 500);
                break;
        }
        ++sent;
    }
}

class HostileClientsTest : public EngineTest {};

}  // namespace

TEST_F(HostileClientsTest, AMatchEndsCorrectlyWhileEightClientsAttackTheHost) {
    const char* env = std::getenv("LAN_HOSTILE_SECONDS");
    const int seconds = env ? std::max(1, std::atoi(env)) : 6;
    const long threadsBefore = StatusValue("Threads");

    MyHttpServer server;
    MyHttpServer::Options o;
    o.address = "127.0.0.1";
    o.port = 0;
    o.handler.isOwnAddress = [](const std::string& a) { return a == "127.0.0.2"; };
    ASSERT_TRUE(server.Setup(o));
    const int port = server.port();
    LanTestClient host("127.0.0.2", port), guest("127.0.0.3", port);

    // Honest requests are repeated until answered, as the phones do.
    auto insist = [](LanTestClient& phone, const std::string& route, const std::string& json) {
        for (int i = 0; i < 400; ++i) {
            auto r = phone.Post(route, json, 2000);
            if (r.answered) return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << route << " never answered";
        return LanTestClient::Result{};
    };
    ASSERT_EQ(LanTestClient::Code(insist(host, "/room/create", Card("host", 1))), "200");
    ASSERT_EQ(LanTestClient::Code(insist(guest, "/room/join", Card("guest", 2))), "200");

    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<long> hostile{0};
    std::vector<std::thread> attackers;
    for (int i = 0; i < 8; ++i) attackers.emplace_back(Attack, i, port, until, std::ref(hostile));

    // Both phones beat every half second for the whole attack.
    std::atomic<bool> playing{true};
    std::atomic<int> lastCount{0};
    std::thread beats([&] {
        LanTestClient h("127.0.0.2", port), g("127.0.0.3", port);
        while (playing || Clock::now() < until) {
            h.Post("/room/heartbeat", R"({"player_index":"1"})", 2000);
            auto r = g.Post("/room/heartbeat", R"({"player_index":"2"})", 2000);
            if (r.answered) lastCount = Parse(r)["data"]["playerCount"].get<int>();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });

    std::atomic<long> maxThreads{0}, maxRss{0};
    std::thread monitor([&] {
        while (playing || Clock::now() < until) {
            maxThreads = std::max(maxThreads.load(), StatusValue("Threads"));
            maxRss = std::max(maxRss.load(), StatusValue("VmRSS"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const long rssBefore = StatusValue("VmRSS");

    insist(host, "/room/ready", Card("host", 1));
    ASSERT_EQ(Parse(insist(guest, "/room/ready", Card("guest", 2)))["data"]["isStart"], true);
    // Three level sets, then the host's shoot-off arrow is nearer: 4:3 to the host.
    struct Planned {
        int round, shoot, grade;
        float distance;
    };
    std::vector<Planned> plan;
    for (int round = 1; round <= 3; ++round)
        for (int shoot = 1; shoot <= 4; ++shoot) plan.push_back({round, shoot, 9, 0.1f});
    plan.push_back({4, 1, 10, 0.2f});
    plan.push_back({4, 2, 10, 0.3f});
    const auto pause = std::chrono::milliseconds(seconds * 1000 / static_cast<int>(plan.size() + 1));
    for (const Planned& p : plan) {
        std::this_thread::sleep_for(pause);
        const int seat = p.shoot % 2 ? 1 : 2;
        LanTestClient& shooter = seat == 1 ? host : guest;
        LanTestClient& waiter = seat == 1 ? guest : host;
        auto up = insist(shooter, "/game/upload", Shot(seat, p.round, p.shoot, p.grade, p.distance));
        const std::string code = LanTestClient::Code(up);
        // A repeat of a report whose answer was lost is out of step: the referee has moved on already.
        ASSERT_TRUE(code == "200" || code == "1004") << code;
        for (int i = 0; i < 200; ++i) {
            if (LanTestClient::Code(insist(waiter, "/game/getPlayerData", Query(3 - seat, p.round, p.shoot))) == "200")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    playing = false;
    for (auto& t : attackers) t.join();
    beats.join();
    monitor.join();

    auto result = Parse(insist(host, "/game/getPlayerData", Query(1, 4, 2)));
    EXPECT_EQ(result["data"]["self"]["isGameOver"], true);
    EXPECT_EQ(result["data"]["self"]["bigScore"], 4);
    EXPECT_EQ(result["data"]["otherPlayer"]["bigScore"], 3);
    EXPECT_EQ(server.serverHandler()->WithReferee([](auto& r) { return r.winner; }), 1);
    EXPECT_EQ(lastCount.load(), 2) << "both phones stayed in the room";
    EXPECT_EQ(server.serverHandler()->WithReferee([](auto& r) { return r.GetPlayer(2).playerData->user_id; }),
              "guest");

    const auto stats = server.stats();
    EXPECT_LE(stats.peakConnections, 8u);
    EXPECT_GT(hostile.load(), 8 * seconds);
    EXPECT_GT(server.serverHandler()->Refusals(WifiPvp::ServerHandler::Refusal::ForeignSeat), 0u);
    // The accept thread and eight workers, beside this test's own eleven threads.
    EXPECT_LE(maxThreads.load(), threadsBefore + 9 + 11 + 2);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in its quarantine (256 MB), so the resident size says nothing here.
    (void)maxRss;
#else
    EXPECT_LT(maxRss.load() - rssBefore, 96 * 1024) << "kB";
#endif
    server.Stop();
    EXPECT_LE(StatusValue("Threads"), threadsBefore);
}
