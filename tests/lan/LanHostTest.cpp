// The host's HTTP server on 127.0.0.1 with real HTTP clients posting from other loopback addresses
// (127.0.0.2 the host phone's own client, 127.0.0.3 the joiner, 127.0.0.4 a third phone): seats bound to
// addresses, requests that get no answer, the limits, and restarting on the same port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Json.h"
#include "lan/MyHttpServer.h"
#include "net/NetMsgHelper.h"
#include "support/EngineFixture.h"
#include "support/LanTestClient.h"

namespace {

using WifiPvp::ServerHandler;

// Numbers travel as texts here, as in "player_index":"2" and "bet":"500". The one id fills
// user_id, user_name and the tail of device_id, so a test can tell players apart by it in a reply.
std::string Card(const std::string& id, int seat, const std::string& bet = "500") {
    return R"({"user_id":")" + id + R"(","user_name":")" + id + R"(","facebook_id":"null","device_id":"dev-)" + id +
           R"(","bow":"101","arrow":"201","sight":"301","head":"2","name":"Player)" + std::to_string(seat) +
           R"(","player_index":")" + std::to_string(seat) + R"(","total_coin":"100000","bet":")" + bet +
           R"(","entry_id":"3"})";
}

// The user and device ids are the same for both seats. A beat is therefore told apart only by its
// player_index and by the address it comes from, which is what the seat tests rely on.
std::string Beat(int seat) {
    return R"({"user_id":"u","facebook_id":"null","device_id":"d","player_index":")" + std::to_string(seat) + "\"}";
}

// The outcome of the parse is not checked here, so a caller notices a missing or broken answer
// only through its own comparisons on the returned value.
engine::JsonValue Json(const LanTestClient::Result& r) {
    engine::JsonValue j;
    engine::TryParseJson(r.json, j);
    return j;
}

// A raw TCP connection from a chosen loopback address.
int ConnectFrom(const std::string& from, int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    // Binding before connect fixes the source address the server will see; otherwise the system
    // would pick one itself. The local port stays 0, so the system chooses a free one and several
    // connections can share an address.
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    // On success the caller owns the descriptor and must close it. On failure it is closed here
    // and -1 is returned.
    if (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when the peer closed the connection within `ms` (EOF or reset) without sending a byte.
bool ClosedWithoutAnswer(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A time-out means the connection is still open and silent, which counts as not closed. poll
    // skips a negative descriptor, so a failed ConnectFrom also ends here with false once `ms` has
    // passed.
    if (poll(&p, 1, ms) <= 0) return false;
    char c;
    // recv gives 0 at end of stream and -1 on a reset, and both count as closed. A result of 1
    // means the server sent something, so the answer is false.
    return recv(fd, &c, 1, 0) <= 0;
}

class LanHostTest : public EngineTest {
protected:
    // Atomic because the server reads it through the clock callback while the test's own thread is
    // busy as a client. The tests here leave it standing still, so no shot or seat can time out by
    // accident.
    std::atomic<int64_t> now{1'700'000'000};

    void SetUp() override {
        EngineTest::SetUp();
        // The default options ask for port 0, so the real port is known only after Setup has
        // succeeded. Clients must be built from `port` after this point.
        ASSERT_TRUE(server.Setup(Options()));
        port = server.port();
    }
    void TearDown() override {
        // The server stops first, so that no request is still being handled while the engine
        // fixture is taken down.
        server.Stop();
        EngineTest::TearDown();
    }

    MyHttpServer::Options Options(int chosenPort = 0) {
        MyHttpServer::Options o;
        o.address = "127.0.0.1";
        o.port = chosenPort;
        o.handler.referee.clock = [this] { return now.load(); };
        o.handler.referee.loggedIn = true;
        o.handler.isOwnAddress = [](const std::string& a) { return a == "127.0.0.2"; };
        // Short enough for the slow-request test to see the cut quickly. A test that needs idle
        // connections to live longer has to raise it before Setup.
        o.limits.readTimeoutMs = 500;
        return o;
    }

    // To a client one unanswered request looks like another, so the tests read the handler's count
    // for a reason to check why a request was dropped.
    uint64_t Refused(ServerHandler::Refusal why) { return server.serverHandler()->Refusals(why); }

    // Declared after `now`, so it is destroyed before it. The clock callback holds `this` and
    // reads `now`, which must outlive the server.
    MyHttpServer server;
    int port = 0;
};

}  // namespace

TEST_F(LanHostTest, SeatsGoToTheAddressesThatTookThemAndOtherPhonesAreTurnedAway) {
    LanTestClient host("127.0.0.2", port), guest("127.0.0.3", port), third("127.0.0.4", port);

    // A join before any room exists is still answered, with code 1001, because the joiner has to
    // learn that there is no room. The same card succeeds below, so the early attempt leaves
    // nothing behind that blocks it.
    auto early = guest.Post("/room/join", Card("guest", 2));
    ASSERT_TRUE(early.answered) << early.error;
    EXPECT_EQ(LanTestClient::Code(early), "1001");

    auto created = host.Post("/room/create", Card("host", 1));
    ASSERT_TRUE(created.answered) << created.error;
    EXPECT_EQ(created.status, 200);
    EXPECT_EQ(LanTestClient::Code(created), "200");
    EXPECT_EQ(created.headers["content-type"], "application/json; charset=utf-8");
    EXPECT_EQ(created.headers.count("access-control-allow-origin"), 0u) << "a web page must not read the host";

    auto joined = guest.Post("/room/join", Card("guest", 2));
    ASSERT_TRUE(joined.answered);
    engine::JsonValue j = Json(joined);
    EXPECT_EQ(j["code"], "200");
    EXPECT_EQ(j["data"]["player_count"], 2);
    EXPECT_EQ(j["data"]["other_player"]["user_id"], "host");
    EXPECT_EQ(j["data"]["other_player"]["head_url"], nullptr);
    EXPECT_EQ(j["data"]["bet"], 500);

    // With both seats taken a third phone is told so with 1002. This is an answer, unlike the
    // silence that meets its beat for seat 2 further down.
    auto full = third.Post("/room/join", Card("third", 2));
    ASSERT_TRUE(full.answered);
    EXPECT_EQ(LanTestClient::Code(full), "1002");

    // Each phone beats for its own seat; a beat for a seat from another address is never answered.
    EXPECT_TRUE(host.Post("/room/heartbeat", Beat(1)).answered);
    EXPECT_TRUE(guest.Post("/room/heartbeat", Beat(2)).answered);
    EXPECT_FALSE(guest.Post("/room/heartbeat", Beat(1)).answered);
    EXPECT_FALSE(third.Post("/room/heartbeat", Beat(2)).answered);
    // The two are the guest's beat for seat 1 and the third phone's beat for seat 2. The beats
    // from the right addresses add nothing.
    EXPECT_EQ(Refused(ServerHandler::Refusal::ForeignSeat), 2u);

    auto info = host.Post("/room/info", Card("host", 1));
    EXPECT_EQ(Json(info)["data"]["other_player"]["user_id"], "guest");
}

TEST_F(LanHostTest, ARoomIsCreatedOnceAndOnlyFromTheHostPhone) {
    LanTestClient host("127.0.0.2", port), guest("127.0.0.3", port);
    // The refused attempt must not occupy the room: the host's own create right after it still
    // gets 200.
    EXPECT_FALSE(guest.Post("/room/create", Card("guest", 1)).answered);
    EXPECT_EQ(Refused(ServerHandler::Refusal::ForeignCreate), 1u);
    EXPECT_EQ(LanTestClient::Code(host.Post("/room/create", Card("host", 1))), "200");
    // The host's retry after a lost answer is answered; another room on top of it is not.
    EXPECT_EQ(LanTestClient::Code(host.Post("/room/create", Card("host", 1))), "200");
    EXPECT_FALSE(host.Post("/room/create", Card("other", 1)).answered);
    EXPECT_FALSE(host.Post("/room/create", Card("host", 1, "77")).answered) << "no bet step";
    // The first card must still hold seat 1 after the refused creates. The lambda returns the id
    // by value, so the test keeps no reference into the referee once WithReferee has returned.
    EXPECT_EQ(server.serverHandler()->WithReferee([](auto& r) { return r.GetPlayer(1).playerData->user_id; }),
              "host");
}

TEST_F(LanHostTest, RequestsThatCannotBeRoutedOrReadGetNoAnswerAndTheServerGoesOn) {
    LanTestClient host("127.0.0.2", port);
    struct Case {
        const char* name;
        std::string path;
        std::string body;
    };
    // This is the very body that creates a room on the right path, so the two path cases can fail
    // only because of their path.
    const std::string valid = "data=" + VT::Net::NetMsgHelper::Encode(Card("host", 1));
    const Case cases[] = {
        {"a path that is no route", "/room/nothing", valid},
        {"a route with a query", "/room/create?x=1", valid},
        {"a body without a value", "/room/create", "nodata"},
        {"a value that does not decode", "/room/create", "data=%%%%"},
        {"a value that is not JSON", "/room/create", "data=" + VT::Net::NetMsgHelper::Encode("not json")},
        {"a card whose numbers are not numbers", "/room/create",
         "data=" + VT::Net::NetMsgHelper::Encode(R"({"user_id":"h","bet":"lots"})")},
        {"a value that inflates past the cap", "/room/create",
         "data=" + VT::Net::NetMsgHelper::Encode("{\"user_id\":\"" + std::string(70 * 1024, 'a') + "\"}")},
    };
    // The seven cases spread over four reasons: two unknown paths, one body without a value, two
    // values that cannot be decoded (the %%%% and the oversized one) and two with unusable JSON
    // ("not json" and the bet "lots"). The oversized value is 71,680 equal letters, which pack
    // small, so it is the decoded size that gets it refused and not the size of the request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = host.PostRaw(c.path, c.body);
        EXPECT_FALSE(r.answered) << r.status << " " << r.body;
    }
    // The same server then creates the room normally, which shows that none of the refused
    // requests took seat 1 or stopped the service.
    EXPECT_EQ(LanTestClient::Code(host.Post("/room/create", Card("host", 1))), "200");
    EXPECT_GE(Refused(ServerHandler::Refusal::UnknownPath), 2u);
    EXPECT_EQ(Refused(ServerHandler::Refusal::BadBody), 1u);
    EXPECT_EQ(Refused(ServerHandler::Refusal::Undecodable), 2u);
    EXPECT_EQ(Refused(ServerHandler::Refusal::BadJson), 2u);
}

TEST_F(LanHostTest, SeatIndicesAreReadFromTextsAndNumbersAlikeAndAnythingElseIsNotAnswered) {
    LanTestClient host("127.0.0.2", port);
    host.Post("/room/create", Card("host", 1));
    EXPECT_TRUE(host.Post("/room/heartbeat", R"({"player_index":1})").answered);
    EXPECT_TRUE(host.Post("/room/heartbeat", R"({"player_index":"1"})").answered);
    // Two indices outside 1 and 2, a word, and a missing field. All four are counted under the
    // same reason, WrongIndex, and the count is read before the quit below.
    for (const char* bad : {R"({"player_index":"3"})", R"({"player_index":"0"})", R"({"player_index":"one"})",
                            R"({"user_id":"host"})"})
        EXPECT_FALSE(host.Post("/room/heartbeat", bad).answered) << bad;
    EXPECT_EQ(Refused(ServerHandler::Refusal::WrongIndex), 4u);
    // A quit from the host is not answered: the host leaves by stopping its server.
    EXPECT_FALSE(host.Post("/room/quit", R"({"player_index":"1"})").answered);
}

TEST_F(LanHostTest, TheShotRoutesCarryTheRefereesStateForTheAsker) {
    LanTestClient host("127.0.0.2", port), guest("127.0.0.3", port);
    host.Post("/room/create", Card("host", 1));
    guest.Post("/room/join", Card("guest", 2));
    // The host's ready alone does not start the match; the guest's ready is the second one, and
    // its reply carries isStart as true.
    host.Post("/room/ready", Card("host", 1));
    EXPECT_EQ(Json(guest.Post("/room/ready", Card("guest", 2)))["data"]["isStart"], true);
    // Unlike the room routes, the shot routes get playerIndex, round and shoot as JSON numbers.
    // The reply puts the uploader's own arrows under `self` and still names shot 1 as the current
    // one.
    auto up = host.Post("/game/upload",
                        R"({"shootData":{"valid":true,"result":10,"distance":0.07,"angle":90},"playerIndex":1,)"
                        R"("round":1,"shoot":1})");
    engine::JsonValue j = Json(up);
    EXPECT_EQ(j["code"], "200");
    EXPECT_EQ(j["data"]["self"]["score"][0][0]["result"], 10);
    EXPECT_EQ(j["data"]["currentShoot"], 1);
    // A query has the shape of an upload with a null shot. The guest asks about the host's shot 1,
    // so the distance the host uploaded comes back under `otherPlayer`.
    auto q = guest.Post("/game/getPlayerData", R"({"shootData":null,"playerIndex":2,"round":1,"shoot":1})");
    EXPECT_EQ(Json(q)["code"], "200");
    EXPECT_EQ(Json(q)["data"]["otherPlayer"]["score"][0][0]["distance"], 0.07);
    // Emoji: a value in range goes to the other seat's next beat; one out of range is not answered.
    EXPECT_TRUE(host.Post("/game/emoji", R"({"player_index":"1","emoji":"4"})").answered);
    EXPECT_FALSE(host.Post("/game/emoji", R"({"player_index":"1","emoji":"9"})").answered);
    // The emoji was sent as the text "4" and comes out as the number 4, in the beat of the seat
    // that did not send it.
    EXPECT_EQ(Json(guest.Post("/room/heartbeat", Beat(2)))["data"]["emoji"], 4);
    // 3000 is a stake the referee accepts before a match, so the refusal comes from the state of
    // the match and not from the value.
    EXPECT_FALSE(host.Post("/game/changeBet", R"({"player_index":"1","bet":"3000"})").answered)
        << "the match has begun";
}

TEST_F(LanHostTest, ABodyOverTheCapIsNotAnswered) {
    LanTestClient host("127.0.0.2", port);
    host.Post("/room/create", Card("host", 1));
    // 17,408 letters plus the five of "data=" make 17,413 bytes.
    std::string big = "data=" + std::string(17 * 1024, 'A');
    // The body goes out once as text/plain and once with the client's default type, so the cap
    // must hold for both. The ordinary beat afterwards must still be answered.
    EXPECT_FALSE(host.PostRaw("/room/heartbeat", big, 2000, "text/plain").answered);
    EXPECT_FALSE(host.PostRaw("/room/heartbeat", big).answered);
    EXPECT_TRUE(host.Post("/room/heartbeat", Beat(1)).answered);
}

TEST_F(LanHostTest, ASlowRequestIsCutAtTheReadDeadline) {
    int fd = ConnectFrom("127.0.0.5", port);
    ASSERT_GE(fd, 0);
    const auto start = std::chrono::steady_clock::now();
    const char* part = "POST /room/heartbeat HTTP/1.1\r\n";
    // Only the request line is sent, and the header bytes that follow never end the header block,
    // so the request stays incomplete for as long as the connection lives.
    send(fd, part, strlen(part), MSG_NOSIGNAL);
    // One more header byte now and then: each arrives well within any per-read time-out.
    bool closed = false;
    // Forty rounds of up to 100 ms give about 4 s at most, longer than the 3 s bound below. With
    // the 500 ms deadline the cut is expected after about five rounds.
    for (int i = 0; i < 40 && !closed; ++i) {
        // The server may already have closed the connection. MSG_NOSIGNAL turns the write into an
        // error; without it SIGPIPE would end the whole test process.
        send(fd, "X", 1, MSG_NOSIGNAL);
        closed = ClosedWithoutAnswer(fd, 100);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(closed);
    // Cut by the deadline for the whole request (500 ms here), though no single read ever waited long.
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    close(fd);
}

TEST_F(LanHostTest, ConnectionsFromAddressesWithoutASeatCannotCrowdOutThePlayers) {
    // The idle connections must outlive the waits below however loaded the machine is: the read deadline is
    // far beyond them, so only the crowding rule can close a connection here.
    server.Stop();
    // The old port is asked for again, so the fixture's `port` stays right for the clients built
    // below.
    MyHttpServer::Options patient = Options(port);
    patient.limits.readTimeoutMs = 120'000;
    ASSERT_TRUE(server.Setup(patient));
    LanTestClient host("127.0.0.2", port);
    // Creating the room ties seat 1 to 127.0.0.2. That is what keeps this phone served while the
    // strangers fill their share.
    host.Post("/room/create", Card("host", 1));
    std::vector<int> idle;
    for (int i = 0; i < 4; ++i) idle.push_back(ConnectFrom("127.0.0." + std::to_string(10 + i), port));
    // connect can return before the server has accepted and counted the connection, so the test
    // waits for the count, for up to 6000 times 5 ms, or 30 s.
    for (int i = 0; i < 6000 && server.stats().activeConnections < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.stats().activeConnections, 4u);
    int extra = ConnectFrom("127.0.0.20", port);
    // The wait of 30 s lies well inside the 120 s read deadline, so a close seen here cannot be
    // that deadline.
    EXPECT_TRUE(ClosedWithoutAnswer(extra, 30'000)) << "a fifth connection without a seat is closed at once";
    EXPECT_TRUE(host.Post("/room/heartbeat", Beat(1)).answered) << "the seated phone is still served";
    EXPECT_LE(server.stats().peakConnections, 8u);
    for (int fd : idle) close(fd);
    close(extra);
}

TEST_F(LanHostTest, TheServerRestartsOnTheSamePortWithAFreshReferee) {
    LanTestClient host("127.0.0.2", port), guest("127.0.0.3", port);
    host.Post("/room/create", Card("host", 1));
    // This connection sends nothing and stays open on the client's side until the end of the test,
    // so both the stop and the new start on the port have to cope with it.
    int slow = ConnectFrom("127.0.0.5", port);
    const auto start = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "open connections are cut";
    EXPECT_FALSE(server.IsServing());
    ASSERT_TRUE(server.Setup(Options(port)));
    EXPECT_EQ(server.port(), port);
    // A join now gets 1001 although a room was open before the stop, so the new start has kept
    // neither the room nor its seats.
    EXPECT_EQ(LanTestClient::Code(guest.Post("/room/join", Card("guest", 2))), "1001");
    close(slow);
}
