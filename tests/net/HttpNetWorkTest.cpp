/*
 * Sends real HTTP requests from HttpNetWork to a fake server on the loopback address and checks
 * what reaches the server and what reaches the caller. A request runs as a coroutine, so nothing
 * finishes unless frames are run; RunUntil does that, and Exchange wraps one whole send. The
 * result then takes one of two paths: the callback gets a NetResponse, or Msg_BreakConnect is
 * raised and the callback stays silent. The fixture records both, so each test can tell which one
 * happened.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"

namespace {

using Reply = FakeGameServer::Reply;

// The quotes in the name check JSON escaping, and the marked connection id and push token are
// texts the log test can search for. Idfa and GpsAdid stay empty, so they go out as "null".
NetPlayerInfo TestPlayer() {
    NetPlayerInfo p;
    p.user_id = "42";
    p.facebook_name = "Robin \"Hood\"";
    p.version = "2.0.0.2";
    p.branch = "GooglePlay";
    p.device_info = "Linux 6.1";
    p.ip_address = "127.0.0.1";
    p.timezone = "8";
    p.Sex = "1";
    p.Age = "30";
    p.Email = "robin@example.com";
    p.connection_id = "CONN-SECRET-77";
    p.signalId = "push-id";
    p.signalToken = "PUSH-TOKEN-99";
    p.Adid = "adid-1";
    return p;
}

// The address has port 0, so the system picks a free port on bind and getsockname reads back which
// one. The socket never listens and is closed again, so a connection to that port is refused.
int UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    // The port is stored in network byte order and has to be turned round before it goes into a
    // URL.
    return ntohs(a.sin_port);
}

// Gives each test its own server and clean client state, and counts the break messages next to the
// answers.
class NetClientTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::ResetForTests();
        engine::Settings::Set("server_base_url", server.baseUrl());
        engine::WebRequest::SetLoopbackOnly(true);
        engine::Application::ResetForTests();
        HttpNetWork::ResetForTests();
        player = TestPlayer();
        playerSource.emplace(HttpNetWork::PlayerInfoSource, [this] { return player; });
        // Translations start with "T:", so a check can tell a text that went through the table
        // from a raw key.
        engine::LocalizationManager::ImportCSV(
            "Key,Type,Desc,English\n"
            "Connection error,Text,,T:connection\n"
            "You already claimed this!,Text,,T:claimed\n"
            "time out,Text,,T:timeout\n");
        // Keeps the payload as well as the count, because a break for code 20 carries none while a
        // break for a lost network carries true.
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_BreakConnect,
                                             funmsg(this, "break", [this](const MsgData& d) {
                                                 ++breaks;
                                                 lastBreakPayload = d;
                                             }));
        net = HttpNetWork::GetInstance();
    }
    void TearDown() override {
        // The handler registered in SetUp points to this fixture, so the message center is
        // disposed of before the fixture goes away.
        UnsafeMsgCenter::Instance().Dispose();
        EngineTest::TearDown();
        engine::Settings::ResetForTests();
        engine::WebRequest::SetLoopbackOnly(false);
    }

    // Frames until `done`, waiting on the sockets between frames; bounded.
    template <class P>
    bool RunUntil(P done, int maxFrames = 4000) {
        // The condition is tested before the first frame, so one that already holds runs no
        // frames. It is evaluated many times and once more at the end, so it must have no side
        // effects.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::WebRequest::WaitForActivity(5);
            Frame();
        }
        return done();
    }

    // The callback writes through a reference, so the optional has to outlive the request. The
    // fixture is the receiver, which keeps the callback live for the whole test.
    NetCallback Capture(std::optional<NetResponse>& into) {
        return NetCallback(this, [&into](NetResponse r) { into = std::move(r); });
    }

    // Sends one form to `path` and runs until its routine has ended.
    std::optional<NetResponse> Exchange(const std::string& path, int timeout = 15) {
        std::optional<NetResponse> got;
        VTForm form;
        // Fills in the common fields, tracking ids included, so each Exchange also counts as a
        // send for the send-once rule.
        net->PutUserId(form, true);
        auto co = net->Send(server.baseUrl() + path, std::move(form), Capture(got), timeout);
        // Waits for the routine and not for the callback, because some answers never call back;
        // those return an empty optional. It also means nothing can write to got after it has gone
        // out of scope.
        EXPECT_TRUE(RunUntil([&] { return !co->IsRunning(); }));
        return got;
    }

    FakeGameServer server;
    NetPlayerInfo player;
    std::optional<decltype(HttpNetWork::PlayerInfoSource)::Override> playerSource;
    HttpNetWork* net = nullptr;
    int breaks = 0;
    MsgData lastBreakPayload;
};

}  // namespace

// Checks the request at both levels: the raw form body on the wire and the JSON decoded from it.
TEST_F(NetClientTest, RequestGoesOutAsOneDataFieldWithTheCommonFieldsInOrder) {
    std::optional<NetResponse> got;
    net->FeedBack("Robin", "typed@example.com", "Great {game}", Capture(got));
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));

    auto req = server.Last("feedback");
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->contentType, "application/x-www-form-urlencoded");
    ASSERT_EQ(req->rawBody.rfind("data=", 0), 0u);
    // Skips the five characters of "data=". What follows may hold just letters, digits, dots and
    // parentheses, so a "+", "/", "=" or "%" fails. The cast matters because isalnum is undefined
    // for negative char values.
    for (char c : req->rawBody.substr(5))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '(' || c == ')');
    // "email" appears twice, first the player's and then the typed one, so the comparison is on
    // text and not on a parsed object.
    EXPECT_EQ(
        req->json,
        R"({"user_id":"42","user_name":"Robin \"Hood\"","version":"2.0.0.2","channel":"Android",)"
        R"("package":"vantoril.shooting.free.game.android","branch":"GooglePlay","device_info":"Linux 6.1",)"
        R"("ip_address":"127.0.0.1","adjust_adid":"adid-1","adjust_idfa":"null","adjust_gps_adid":"null",)"
        R"("timezone":"8","signal_id":"push-id","signal_token":"PUSH-TOKEN-99","sex":"1","age":"30",)"
        R"("email":"robin@example.com","connection_id":"CONN-SECRET-77","name":"Robin",)"
        R"("email":"typed@example.com","content":"Great {game}"})");
    EXPECT_FALSE(got->IsError);
    EXPECT_EQ(got->Data, R"({"code":"200","success":"true"})");
}

// Runs one request for each kind of reply and checks how it is sorted. The server's own refusals
// keep IsError false and set just the Error text; unreadable bodies and dropped connections set
// both flags; an HTTP error status sets IsError alone.
TEST_F(NetClientTest, ClassifiesEveryKindOfAnswer) {
    struct Case {
        const char* name;
        Reply reply;
        // False means the callback must stay silent and a break message must come instead.
        bool called;
        bool isError;
        bool netWorkError;
        std::string error;
        std::optional<std::string> data;  // nullopt: the reply's JSON
    };
    // "HTTP 500" carries a body with code 200, yet the status decides and Data is empty. A missing
    // code counts as success, and a numeric 200 is treated like the text. An unreadable body still
    // reaches the caller in Data, or a fixed text when it can't be decoded.
    const std::vector<Case> cases = {
        {"ok", Reply::Json(R"({"code":"200","success":"true"})"), true, false, false, "", std::nullopt},
        {"201", Reply::Json(R"({"code":"201"})"), true, false, false, "", std::nullopt},
        {"1001", Reply::Json(R"({"code":"1001"})"), true, false, false, "", std::nullopt},
        {"1007", Reply::Json(R"({"code":"1007"})"), true, false, false, "", std::nullopt},
        {"numeric code", Reply::Json(R"({"code":200})"), true, false, false, "", std::nullopt},
        {"no code", Reply::Json(R"({"data":{}})"), true, false, false, "", std::nullopt},
        {"table code", Reply::Json(R"({"code":"1","success":"false"})"), true, false, false, "T:claimed",
         std::nullopt},
        {"code 5", Reply::Json(R"({"code":"5"})"), true, false, false, "T:connection", std::nullopt},
        {"LAN refusal", Reply::Json(R"({"code":"1003"})"), true, false, false, "T:timeout", std::nullopt},
        {"not JSON", Reply::Json("hello"), true, true, true, "T:connection", "hello"},
        {"JSON null", Reply::Json("null"), true, true, true, "T:connection", "null"},
        {"garbled", Reply::Garbled(), true, true, true, "T:connection", "can not deCompress"},
        {"HTTP 500", Reply::Json(R"({"code":"200"})", 500), true, true, false, "T:connection", ""},
        {"HTTP 408", Reply::Raw("", 408), true, true, false, "T:connection", ""},
        {"dropped", Reply::Drop(), true, true, true, "T:connection", ""},
        {"code 20", Reply::Json(R"({"code":"20"})"), false, false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the count from the row before must not carry over.
        breaks = 0;
        server.SetReply("case", c.reply);
        auto got = Exchange("case");
        // Stops the test on a mismatch, since the checks below read the optional.
        ASSERT_EQ(got.has_value(), c.called);
        if (!c.called) {
            EXPECT_EQ(breaks, 1);
            // Code 20 sends the message with no payload, unlike a lost network, which sends true.
            EXPECT_FALSE(lastBreakPayload.has_value());
            continue;
        }
        EXPECT_EQ(breaks, 0);
        EXPECT_EQ(got->IsError, c.isError);
        EXPECT_EQ(got->NetWorkError, c.netWorkError);
        EXPECT_EQ(got->Error, c.error);
        // Without an expected text of its own, a row wants the reply's JSON back unchanged.
        EXPECT_EQ(got->Data, c.data.value_or(c.reply.body));
    }
}

// Covers two ways to fail without an answer: the server stays silent too long, and nothing listens
// at the address.
TEST_F(NetClientTest, TimeOutAndRefusedConnectionAreTransportFailures) {
    // Sets the limit for calls such as HeartBeat that take no time-out argument.
    engine::Settings::Set("server_timeout", "1");
    server.SetReply("heartbeat", Reply::Json(R"({"code":"200"})").Delay(10000));
    std::optional<NetResponse> got;
    auto start = std::chrono::steady_clock::now();
    net->HeartBeat(Capture(got));
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(got->IsError);
    EXPECT_TRUE(got->NetWorkError);
    EXPECT_EQ(got->Data, "");
    // The upper bound shows that the short limit ended the call, and not the much longer default
    // of 15 used elsewhere.
    EXPECT_LT(took, std::chrono::seconds(5));

    std::optional<NetResponse> refused;
    VTForm form;
    form.AddField("k", "v");
    auto co = net->Send("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/Vantoril/x", std::move(form),
                        Capture(refused), 15);
    ASSERT_TRUE(RunUntil([&] { return !co->IsRunning(); }));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->IsError);
    EXPECT_TRUE(refused->NetWorkError);
    EXPECT_EQ(refused->Error, "T:connection");
}

// Three cases in turn: offline with a good answer, offline with a failed transport while logged
// in, and the same failure while logged out. Only the second breaks the connection.
TEST_F(NetClientTest, LostNetworkWhileLoggedInBreaksTheConnectionOnlyWhenTheTransportFailed) {
    HttpNetWork::isLogin = true;
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);

    // A good answer is delivered even though the device says it is offline.
    auto good = Exchange("ok");
    ASSERT_TRUE(good.has_value());
    EXPECT_FALSE(good->IsError);
    EXPECT_EQ(breaks, 0);

    server.SetReply("drop", Reply::Drop());
    auto failed = Exchange("drop");
    // The break message replaces the callback, so the caller gets nothing.
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(breaks, 1);
    // any_cast throws on an empty payload, so this check has to come first.
    ASSERT_TRUE(lastBreakPayload.has_value());
    EXPECT_TRUE(std::any_cast<bool>(lastBreakPayload));

    // Logged out: the failure reaches the caller.
    HttpNetWork::isLogin = false;
    auto loggedOut = Exchange("drop");
    ASSERT_TRUE(loggedOut.has_value());
    EXPECT_TRUE(loggedOut->NetWorkError);
    // Still 1 from the step before: the failure went to the caller and raised no second message.
    EXPECT_EQ(breaks, 1);
}

// Three requests go out with a null receiver, one destroyed before the answer, and a live one. All
// three reach the server, but just the last calls back.
TEST_F(NetClientTest, CallbacksWithoutALiveReceiverAreNotCalled) {
    int calls = 0;
    auto count = [&calls](NetResponse) { ++calls; };
    auto* owner = engine::GameObject::Create("window");
    std::vector<std::shared_ptr<engine::Coroutine>> routines;
    routines.push_back(
        net->Send(server.baseUrl() + "a", VTForm(), NetCallback(static_cast<void*>(nullptr), count), 15));
    routines.push_back(net->Send(server.baseUrl() + "b", VTForm(), NetCallback(owner, count), 15));
    // Destroyed after the send and before any further frame runs, so the receiver is gone by the
    // time the answer is handled.
    engine::Object::DestroyImmediate(owner);
    routines.push_back(net->Send(server.baseUrl() + "c", VTForm(), NetCallback(this, count), 15));
    // Waits for the routines to end, because two of the callbacks will never report.
    ASSERT_TRUE(RunUntil([&] {
        for (auto& r : routines)
            if (r->IsRunning()) return false;
        return true;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.RequestCount(), 3u);
}

// Code 20 normally raises a break message, as the table above shows, but this call has no callback
// and must leave the connection alone.
TEST_F(NetClientTest, UnansweredCountryReportIgnoresCodeTwenty) {
    server.SetReply("user/country/edit", Reply::Json(R"({"code":"20"})"));
    net->UploadCountry();
    ASSERT_TRUE(
        RunUntil([&] { return server.RequestCount() == 1 && engine::WebRequest::InFlightCount() == 0; }));
    // A few extra frames give a late message time to arrive before the count is checked.
    Frames(3);
    EXPECT_EQ(breaks, 0);
    EXPECT_EQ(server.Last("user/country/edit")->json,
              R"({"user_id":"42","country":"null","ip":"127.0.0.1","connection_id":"CONN-SECRET-77"})");
}

TEST_F(NetClientTest, StopAllRequestEndsRequestsInFlightAndLaterOnesCallBack) {
    server.SetReply("slow", Reply::Json(R"({"code":"200"})").Delay(10000));
    std::optional<NetResponse> first;
    auto co = net->Send(server.baseUrl() + "slow", VTForm(), Capture(first), 15);
    // Makes sure the request is really under way, so the stop doesn't act on one that was never
    // sent.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    net->StopAllRequest();
    // Holds straight after the stop, before another frame runs.
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 0u);
    Frames(3);
    EXPECT_FALSE(co->IsRunning());
    EXPECT_FALSE(first.has_value());

    auto later = Exchange("ok");
    ASSERT_TRUE(later.has_value());
    // The stop must not stick, or requests sent later would end without calling back.
    EXPECT_FALSE(net->stop);
}

TEST_F(NetClientTest, SeveralRequestsInFlightCallBackInTheOrderTheyFinish) {
    // The delayed one is sent first, so send order and finish order differ. The "n" field shows in
    // Data which answer came.
    server.SetReply("slow", Reply::Json(R"({"code":"200","n":"slow"})").Delay(300));
    server.SetReply("fast", Reply::Json(R"({"code":"200","n":"fast"})"));
    std::vector<std::string> order;
    auto record = [&order](NetResponse r) { order.push_back(r.Data); };
    net->Send(server.baseUrl() + "slow", VTForm(), NetCallback(this, record), 15);
    net->Send(server.baseUrl() + "fast", VTForm(), NetCallback(this, record), 15);
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order[0], R"({"code":"200","n":"fast"})");
    EXPECT_EQ(order[1], R"({"code":"200","n":"slow"})");
}

// An id is sent with its real value once and as "null" from then on; an empty or "NULL" value does
// not use up that one send.
TEST_F(NetClientTest, TrackingIdsGoOutOnceAfterTheyHoldARealValue) {
    // Sends one form and returns the fields the server received, so each call is one step in the
    // sequence.
    auto fields = [this] {
        auto got = Exchange("ok");
        engine::JsonValue j;
        EXPECT_TRUE(engine::TryParseJson(server.Last("ok")->json, j));
        return j;
    };
    player.Adid = "";
    // Goes out as it is but does not count as sent, which the last check on idfaSended confirms.
    player.Idfa = "NULL";
    player.GpsAdid = "gps-1";
    player.signalToken = "";
    auto first = fields();
    EXPECT_EQ(first["adjust_adid"], "null");
    EXPECT_EQ(first["adjust_idfa"], "NULL");
    EXPECT_EQ(first["adjust_gps_adid"], "gps-1");
    EXPECT_EQ(first["signal_id"], "push-id");
    // The id went out without its token, so the pair is not yet done, and the second form sends
    // both.
    EXPECT_EQ(first["signal_token"], "null");

    player.Adid = "adid-2";
    player.signalToken = "tok";
    auto second = fields();
    EXPECT_EQ(second["adjust_adid"], "adid-2");
    // Already sent with the first form, while adjust_adid has its first real value only now.
    EXPECT_EQ(second["adjust_gps_adid"], "null");
    EXPECT_EQ(second["signal_token"], "tok");

    auto third = fields();
    EXPECT_EQ(third["adjust_adid"], "null");
    EXPECT_EQ(third["signal_id"], "null");
    EXPECT_EQ(third["signal_token"], "null");
    EXPECT_TRUE(HttpNetWork::adidSended && HttpNetWork::gpsadidSended && HttpNetWork::signalSended);
    EXPECT_FALSE(HttpNetWork::idfaSended);
}

// Puts marked texts into the player, the code, the receipt and the answer, then looks for them in
// each captured log line.
TEST_F(NetClientTest, LogsCarryNoSecretsOfTheFormOrTheAnswer) {
    // Has to exist before the first request, or its lines would be missed.
    engine::LogCapture cap;
    HttpNetWork::vertificationCode = "VCODE-SECRET-5";
    server.SetReply("reward/freeCoin", Reply::Json(R"({"code":"14","data":{"code":"ANSWER-SECRET"}})"));
    std::optional<NetResponse> got;
    net->GetFreecoin("1", Capture(got));
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    // Proves that the code really was in the form; otherwise its absence from the log would show
    // nothing.
    EXPECT_NE(server.Last("reward/freeCoin")->json.find("VCODE-SECRET-5"), std::string::npos);
    net->BuyCashNormal("RECEIPT-SECRET", "7", "", NetCallback());
    ASSERT_TRUE(
        RunUntil([&] { return server.RequestCount() == 2 && engine::WebRequest::InFlightCount() == 0; }));
    // Likewise shows that the send was logged at all, so the search below runs over real lines.
    EXPECT_TRUE(cap.Contains("Send:" + server.baseUrl() + "reward/freeCoin_<"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "ReseponseCode: 14"));
    for (const auto& line : cap.Lines()) {
        for (const char* secret :
             {"CONN-SECRET-77", "PUSH-TOKEN-99", "VCODE-SECRET-5", "ANSWER-SECRET", "RECEIPT-SECRET"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

// The fixture has switched loopback-only on, so the request is finished with a network error as
// soon as it is sent, with no frame run and nothing in flight.
TEST_F(NetClientTest, LoopbackSwitchRefusesOtherHostsWithoutConnecting) {
    auto req = engine::WebRequest::Get("https://game.example.com/Vantoril/version");
    auto op = req->SendWebRequest();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 0u);
}
