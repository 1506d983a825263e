/*
 * Calls the HttpNetWork endpoints against a fake server on the loopback address and compares the
 * path and JSON body that arrive with what is expected. The fixture feeds the client a player
 * record and a code through override sources, and Call runs frames until the request has been
 * received and finished. One group of checks looks at key order only, another at single values,
 * another at routes chosen by store branch, and the last at whole bodies character for character.
 * The client keeps static state, such as which tracking ids have gone out, so the order of calls
 * within a test can change a body.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "net/HttpNetWork.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"

namespace {

using Keys = std::vector<std::string>;

// The keys of a flat JSON object in text order, repeats kept.
Keys KeysOf(const std::string& json) {
    // A SAX pass is used because a parsed object would hold a repeated key only once, and FeedBack
    // sends "email" twice. The value handlers do nothing but return true, since a false return
    // would stop the parse.
    struct Collector : nlohmann::json_sax<engine::JsonValue> {
        Keys keys;
        // Counts open objects and arrays, so it is 1 directly inside the outer object.
        int depth = 0;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        // The comma operator changes the depth and then yields true to keep the parse going.
        bool start_object(std::size_t) override { return ++depth, true; }
        bool end_object() override { return --depth, true; }
        bool start_array(std::size_t) override { return ++depth, true; }
        bool end_array() override { return --depth, true; }
        bool key(string_t& k) override {
            // Nested keys are left out: {"data":{"rounds":[1]}} gives just "data", because
            // "rounds" is seen at depth 2.
            if (depth == 1) keys.push_back(k);
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
            // Returning false ends the parse, and sax_parse then reports false to the check below.
            return false;
        }
    } c;
    // A body that is not JSON fails here with its text; the keys read up to that point are still
    // returned.
    EXPECT_TRUE(engine::JsonValue::sax_parse(json, &c)) << json;
    return c.keys;
}

// Takes the first list by value, so kCommon can be passed again and again without being changed.
Keys Concat(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The shared block of fields in the order it is sent. Most account calls put their own fields
// after it; the calls that send a shorter set spell out their keys in full.
const Keys kCommon = {
    "user_id",     "user_name",    "version",     "channel",     "package",         "branch",
    "device_info", "ip_address",   "adjust_adid", "adjust_idfa", "adjust_gps_adid", "timezone",
    "signal_id",   "signal_token", "sex",         "age",         "email",           "connection_id"};

// Each test gets a fresh server, player record and client state. The sources read the player
// member at the moment they are called, so a test can change a field between two calls and the
// next request carries the new value.
class EndpointTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::ResetForTests();
        // The server has its own address, so the setting must be in place before the first call
        // builds a URL.
        engine::Settings::Set("server_base_url", server.baseUrl());
        // Keeps a wrong URL from reaching a real host: a request to anything but loopback is
        // refused without connecting.
        engine::WebRequest::SetLoopbackOnly(true);
        engine::Application::ResetForTests();
        // Clears static client state such as the sent flags for tracking ids, which would
        // otherwise turn ids into "null" in a later test.
        HttpNetWork::ResetForTests();
        player.user_id = "42";
        player.branch = "GooglePlay";
        // These two payment values belong to the purchase forms; the order shows up as
        // "transaction_id" in the iPhone form.
        player.curPayOder = "order-1";
        player.curPayIdentifier = "ident-1";
        // Deliberately not "1", so a form that sends a fixed index can be told from one that sends
        // the player's own.
        player.my_index = "2";
        // Returns a copy of the record as it stands at the time of the call.
        playerSource.emplace(HttpNetWork::PlayerInfoSource, [this] { return player; });
        // A different text from the "v-7" used for vertificationCode, so a check can tell which of
        // the two codes a form took.
        codeSource.emplace(HttpNetWork::WifiVerifyCodeSource, [] { return std::string("wifi-code"); });
        // Room and game calls go to the LAN address instead of the base URL, so it points at the
        // same fake server.
        HttpNetWork::localIP = server.hostUrl();
        net = HttpNetWork::GetInstance();
    }
    void TearDown() override {
        UnsafeMsgCenter::Instance().Dispose();
        EngineTest::TearDown();
        // Settings and the loopback switch are global; without this later tests would keep the
        // address of a server that is gone.
        engine::Settings::ResetForTests();
        engine::WebRequest::SetLoopbackOnly(false);
    }

    // Runs one call to its end and returns what the server received at `path`.
    FakeGameServer::Request Call(const std::function<void(HttpNetWork&)>& call, const std::string& path) {
        // Taken before the call, so requests from earlier calls in the same test don't end the
        // wait at once.
        size_t before = server.RequestCount();
        call(*net);
        // Both conditions are needed: the in-flight count can be 0 before anything was sent, and
        // the request count rises before the client has taken in the reply. The limit of 4000
        // rounds turns a call that never sends into a failure instead of a hang.
        for (int i = 0;
             i < 4000 && !(server.RequestCount() > before && engine::WebRequest::InFlightCount() == 0); ++i) {
            engine::WebRequest::WaitForActivity(5);
            Frame();
        }
        auto got = server.Last(path);
        // A missing request fails here, and the empty one returned below lets the caller carry on
        // without reading an empty optional.
        EXPECT_TRUE(got.has_value()) << path;
        return got.value_or(FakeGameServer::Request{});
    }

    // Declared before the overrides so that it is destroyed after them.
    FakeGameServer server;
    // The player source's lambda reads this member through the fixture pointer, so it has to
    // outlive playerSource; members are destroyed in reverse order of declaration, which ensures
    // that.
    NetPlayerInfo player;
    // Optional because the override is built in SetUp and not with the fixture; it ends with the
    // fixture, after TearDown.
    std::optional<decltype(HttpNetWork::PlayerInfoSource)::Override> playerSource;
    std::optional<decltype(HttpNetWork::WifiVerifyCodeSource)::Override> codeSource;
    HttpNetWork* net = nullptr;
};

}  // namespace

// Compares the key lists exactly, so a missing, added, repeated or moved field fails. The values
// are left to the tests further down.
TEST_F(EndpointTest, EachEndpointSendsItsFieldsInOrderToItsPath) {
    struct Case {
        std::function<void(HttpNetWork&)> call;
        std::string path;
        Keys keys;
    };
    // A few rows pin down special cases. GetEmailListInfo puts "language" before the common block.
    // FeedBack repeats "email", once from the player and once from the typed form. BuyCashNormal
    // gets an empty item id and the purchase id "null", and both fields are left out, while
    // BuyCash with "7" and "p" sends them. A null callback means that nobody waits for the answer,
    // which doesn't stop the request.
    const std::vector<Case> cases = {
        {[](HttpNetWork& n) { n.SpinResult("1", "9", nullptr); }, "spin",
         Concat(kCommon, {"type", "resource_id", "code"})},
        {[](HttpNetWork& n) { n.QuickOpenBox("c", "5", nullptr); }, "box/unlock/atOnce",
         Concat(kCommon, {"cash", "chest_id"})},
        {[](HttpNetWork& n) { n.QuikOpenBox("p", "5", nullptr); }, "chest/unlock/atOnce",
         Concat(kCommon, {"position", "cash"})},
        {[](HttpNetWork& n) { n.FeedBack("a", "b", "c", nullptr); }, "feedback",
         Concat(kCommon, {"name", "email", "content"})},
        {[](HttpNetWork& n) { n.GetEmailListInfo(nullptr); }, "email/info", Concat({"language"}, kCommon)},
        {[](HttpNetWork& n) { n.BuyCashNormal("r", "", "null", nullptr); }, "purchase/cash",
         Concat(kCommon, {"identifier", "receipt"})},
        {[](HttpNetWork& n) { n.BuyCash("r", "7", "p", nullptr); }, "purchase/cash",
         Concat(kCommon, {"item_id", "purchase_id", "identifier", "receipt"})},
        {[](HttpNetWork& n) { n.UploadPvpResult("c", "m", true, "3", nullptr); }, "battle/result/upload",
         Concat(kCommon, {"round", "match_id", "result", "code"})},
        {[](HttpNetWork& n) { n.OpenRandomGift("t", "9", "i", nullptr); }, "reward/random/receive",
         Concat(kCommon, {"code", "type", "item_id", "cost_cash"})},
        {[](HttpNetWork& n) { n.VideoCoolDown("2", nullptr); }, "chest/coolDown/video",
         Concat(kCommon, {"code", "position"})},
        {[](HttpNetWork& n) { n.GetVersion(nullptr); },
         "version",
         {"channel", "package", "version", "branch", "device_info", "ip_address", "timezone"}},
        {[](HttpNetWork& n) { n.GetAnnouncementInfo(nullptr); },
         "notice/info",
         {"language", "channel", "package", "version", "branch", "device_info", "ip_address", "timezone"}},
        {[](HttpNetWork& n) { n.RequestInterstitialConfig(nullptr); },
         "screen/config",
         {"user_name", "version", "channel", "package", "branch", "device_info", "ip_address", "timezone",
          "sex", "age", "email"}},
        {[](HttpNetWork& n) { n.UploadWifiPvpResult("w", "l", "100", nullptr); },
         "upload/wifpvp/coin",
         {"user_id", "connection_id", "version", "winner_id", "lose_id", "bet", "code"}},
        {[](HttpNetWork& n) { n.RequestChallengeCareer(nullptr); },
         "challenge/career",
         {"user_id", "version", "connection_id"}},
        {[](HttpNetWork& n) { n.UploadChallengeResult(R"({"score":1})", nullptr); },
         "upload/challenge/result",
         {"user_id", "connection_id", "version", "challenge_id", "data"}},
        {[](HttpNetWork& n) { n.UploadPay("1", "[]", nullptr); },
         "upload/order/info",
         {"user_id", "connection_id", "version", "content", "type"}},
        {[](HttpNetWork& n) { n.Login(nullptr); },
         "login",
         {"user_name", "version", "channel", "package", "branch", "device_info", "ip_address", "timezone",
          "signal_id", "signal_token", "sex", "age", "email", "connection_id", "facebook_id", "country",
          "platform", "head_url", "device_id"}},
        {[](HttpNetWork& n) { n.CreateRoom("dev", "50", nullptr); },
         "/room/create",
         {"user_id", "user_name", "facebook_id", "device_id", "bow", "arrow", "sight", "head", "name",
          "player_index", "total_coin", "bet", "entry_id"}},
        {[](HttpNetWork& n) { n.JoinRoom(nullptr); },
         "/room/join",
         {"user_id", "user_name", "facebook_id", "device_id", "bow", "arrow", "sight", "head", "name",
          "player_index", "total_coin", "entry_id"}},
        {[](HttpNetWork& n) { n.PvpHeartBeat(nullptr); },
         "/room/heartbeat",
         {"user_id", "facebook_id", "device_id", "player_index"}},
        {[](HttpNetWork& n) { n.SendEmoji("3", nullptr); }, "/game/emoji", {"player_index", "emoji"}},
        {[](HttpNetWork& n) { n.GetBoxInfo(nullptr); }, "chest/info", kCommon},
        {[](HttpNetWork& n) { n.UploadCountry(); },
         "user/country/edit",
         {"user_id", "country", "ip", "connection_id"}},
        {[](HttpNetWork& n) { n.RequestChallengeResult("c9", nullptr); },
         "challenge/info",
         {"user_id", "connection_id", "version", "challenge_id"}},
        {[](HttpNetWork& n) { n.UploadShareData(R"({"rounds":[1]})", nullptr); },
         "upload/challenge/info",
         {"user_id", "connection_id", "version", "data"}},
        {[](HttpNetWork& n) { n.BuyCashRudor("r", "7", "p", nullptr); }, "purchase/cash",
         Concat(kCommon, {"item_id", "purchase_id", "identifier", "receipt"})},
        {[](HttpNetWork& n) { n.UploadPvpOneRoundResult(R"({"a":1})", nullptr); }, "battle/upload",
         Concat(kCommon, {"data"})},
        {[](HttpNetWork& n) { n.UploadLevelInfo("1", R"({"a":1})", nullptr); }, "checkpoint/upload",
         Concat(kCommon, {"type", "data"})},
        {[](HttpNetWork& n) { n.GetRoomInfo(nullptr); },
         "/room/info",
         {"user_id", "user_name", "facebook_id", "device_id", "bow", "arrow", "sight", "head", "player_index"}},
        {[](HttpNetWork& n) { n.ReadyRoom(nullptr); },
         "/room/ready",
         {"user_id", "user_name", "facebook_id", "device_id", "bow", "arrow", "sight", "head", "player_index"}},
        {[](HttpNetWork& n) { n.QuitRoom(nullptr); }, "/room/quit", {"player_index"}},
        {[](HttpNetWork& n) { n.PvpGameReady(nullptr); },
         "/game/ready",
         {"user_id", "facebook_id", "device_id", "player_index"}},
        {[](HttpNetWork& n) { n.RequestWifiResult(nullptr); }, "/game/isFinished", {"player_index"}},
    };
    for (const auto& c : cases) {
        // Several rows share purchase/cash, so the body printed on failure is what tells them
        // apart.
        SCOPED_TRACE(c.path);
        auto req = Call(c.call, c.path);
        EXPECT_EQ(KeysOf(req.json), c.keys) << req.json;
    }
}

// Picks out single values that a key list can't show: where a code comes from, how a bool is
// written, which player index is used, and whether nested data stays JSON.
TEST_F(EndpointTest, ValuesFollowTheirRules) {
    // Static, like the other client state; SpinResult sends it as "code".
    HttpNetWork::vertificationCode = "v-7";
    engine::JsonValue j;
    // Parses into the shared j but returns a copy, so results kept in a variable, such as share
    // and ios, don't change when the next body is parsed.
    auto fields = [&](const FakeGameServer::Request& r) {
        EXPECT_TRUE(engine::TryParseJson(r.json, j)) << r.json;
        return j;
    };
    EXPECT_EQ(fields(Call([](HttpNetWork& n) { n.SpinResult("1", "9", nullptr); }, "spin"))["code"], "v-7");
    // A bool argument goes out as the text "True" with a capital T, not as a JSON true.
    EXPECT_EQ(
        fields(Call([](HttpNetWork& n) { n.GetMatchResult("f", true, nullptr); }, "battle/match"))["is_free"],
        "True");
    // The Wi-Fi result takes its code from WifiVerifyCodeSource, although vertificationCode is set
    // to "v-7" at this point.
    EXPECT_EQ(fields(Call([](HttpNetWork& n) { n.UploadWifiPvpResult("w", "l", "1", nullptr); },
                          "upload/wifpvp/coin"))["code"],
              "wifi-code");
    // Creating a room sends index "1" whatever my_index holds; here that is "2".
    EXPECT_EQ(
        fields(Call([](HttpNetWork& n) { n.CreateRoom("d", "1", nullptr); }, "/room/create"))["player_index"],
        "1");
    // Leaving a room sends the player's own index instead.
    EXPECT_EQ(fields(Call([](HttpNetWork& n) { n.QuitRoom(nullptr); }, "/room/quit"))["player_index"], "2");

    // Our own JSON goes in as an object, a list as a text.
    auto share = fields(Call([](HttpNetWork& n) { n.UploadShareData(R"({"rounds":[10,9]})", nullptr); },
                             "upload/challenge/info"));
    // Indexing into "data" works only because it arrived as an object; sent as a text it would
    // have no "rounds".
    EXPECT_EQ(share["data"]["rounds"][1], 9);
    // The list "[1]" has to arrive as a three-character text, not as an array.
    EXPECT_EQ(fields(Call([](HttpNetWork& n) { n.UploadPay("0", "[1]", nullptr); },
                          "upload/order/info"))["content"],
              "[1]");

    // A shot record is the whole body.
    auto shot = Call([](HttpNetWork& n) { n.UploadOneShotGrade(R"({"grade":10,"index":2})", nullptr); },
                     "/game/upload");
    // No user or player fields are added around it, and the text is unchanged.
    EXPECT_EQ(shot.json, R"({"grade":10,"index":2})");

    // On iPhone a receipt's "+" goes out as the codec's substitute for "/".
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    auto ios =
        fields(Call([](HttpNetWork& n) { n.BuyCashNormal("a+b+c", "", "", nullptr); }, "purchase/cash"));
    // Both plus signs are replaced, not just the first.
    EXPECT_EQ(ios["receipt"], "a(b(c");
    // Comes from curPayOder, as set in SetUp.
    EXPECT_EQ(ios["transaction_id"], "order-1");
    // The flag travels as a text, not as a JSON bool.
    EXPECT_EQ(ios["sand_box"], "false");
}

// The same two client calls, Login and BuyCash, go to different paths with different fields
// depending on the branch in the player record. Only the branch changes between the two halves;
// the client instance stays the same.
TEST_F(EndpointTest, StoreChannelChoosesLoginPathTokensAndPurchaseRoute) {
    player.oppoToken = "ot";
    player.tolvaId = "tid";
    // Takes effect on the next call, because the source reads the record each time.
    player.branch = "OPPO";
    auto oppo = Call([](HttpNetWork& n) { n.Login(nullptr); }, "oppo/login");
    Keys k = KeysOf(oppo.json);
    // Stepping back four from the end of a shorter list would be undefined, so the test stops
    // first.
    ASSERT_GE(k.size(), 4u);
    // The store's own pair comes just before the two closing fields, which both stores share.
    EXPECT_EQ(Keys(k.end() - 4, k.end()), (Keys{"oppo_token", "oppo_ssoid", "head_url", "device_id"}));
    auto oppoBuy =
        Call([](HttpNetWork& n) { n.BuyCash("ignored", "7", "p", nullptr); }, "purchase/oppo/verification");
    // The receipt argument has no field of its own here: after the common block come just the
    // partner order and the item id.
    EXPECT_EQ(KeysOf(oppoBuy.json), Concat(kCommon, {"partnerOrder", "item_id"}));

    player.branch = "TOLVA";
    auto tolva = Call([](HttpNetWork& n) { n.Login(nullptr); }, "tolva/login");
    k = KeysOf(tolva.json);
    // The same position as for OPPO, but with this store's own names for the pair.
    EXPECT_EQ(Keys(k.end() - 4, k.end()), (Keys{"userId", "token", "head_url", "device_id"}));
    auto tolvaBuy = Call([](HttpNetWork& n) { n.BuyCash("ignored", "", "p", nullptr); }, "tolva/purchase");
    // The item id passed in is empty, and the form has no "item_id" key.
    EXPECT_EQ(KeysOf(tolvaBuy.json), Concat(kCommon, {"identifier", "order_id"}));
}

// Compares whole bodies as text, so field order, escaping and the filler for empty values are all
// fixed. A change to any form shows up here even when the key list stays the same.
TEST_F(EndpointTest, ComposedFormsKeepTheirExactText) {
    // Drops the values from SetUp, so each field not set below is empty and must appear as "null"
    // where a form sends it.
    player = {};
    player.user_id = "42";
    // The two names differ on purpose: the account forms send "Ann" from facebook_name, the room
    // forms send "ann_w" from user_name.
    player.facebook_name = "Ann";
    player.user_name = "ann_w";
    player.facebook_id = "fb9";
    player.Adid = "ad1";
    // Empty on purpose: the first body below must carry "null" for it while the other two ids go
    // out with real values.
    player.Idfa = "";
    player.GpsAdid = "gps1";
    player.signalId = "sig";
    player.signalToken = "tok";
    player.Sex = "1";
    player.Age = "30";
    player.Email = "a@b.c";
    player.connection_id = "conn";
    player.bow = "10101";
    player.arrow = "20101";
    player.sight = "30101";
    player.head = "4";
    player.total_coin = "1500";
    player.version = "2.0.0.5";
    player.branch = "GooglePlay";
    player.device_info = "Linux";
    // JoinRoom and the later room calls send this id, while CreateRoom sends the "devA" passed to
    // it.
    player.device_id = "dev7";
    player.platform = "LinuxPlayer";
    player.ip_address = "10.0.0.1";
    player.country = "DE";
    player.timezone = "+1";
    // CreateRoom still sends "1" and the name "Player1"; JoinRoom sends this "2" and "Player2".
    player.my_index = "2";
    player.entry_id = "3";
    HttpNetWork::vertificationCode = "v-7";
    struct Case {
        std::function<void(HttpNetWork&)> call;
        std::string path;
        // The expected body to the character. BuyCashRudor differs from its neighbours in sending
        // the channel "Shareit" instead of "Android", and it leaves out "item_id" because the id
        // passed in is empty.
        std::string json;
    };
    // In this order: the first call sends the tracking ids and the push pair, the later ones "null".
    const std::vector<Case> cases = {
        {[](HttpNetWork& n) { n.GetFreecoin("3", nullptr); }, "reward/freeCoin",
         R"({"user_id":"42","user_name":"Ann","version":"2.0.0.5","channel":"Android",)"
         R"("package":"vantoril.shooting.free.game.android","branch":"GooglePlay","device_info":"Linux",)"
         R"("ip_address":"10.0.0.1","adjust_adid":"ad1","adjust_idfa":"null","adjust_gps_adid":"gps1",)"
         R"("timezone":"+1","signal_id":"sig","signal_token":"tok","sex":"1","age":"30","email":"a@b.c",)"
         R"("connection_id":"conn","type":"3","code":"v-7"})"},
        {[](HttpNetWork& n) { n.Login(nullptr); }, "login",
         R"({"user_name":"Ann","version":"2.0.0.5","channel":"Android",)"
         R"("package":"vantoril.shooting.free.game.android","branch":"GooglePlay","device_info":"Linux",)"
         R"("ip_address":"10.0.0.1","timezone":"+1","signal_id":"null","signal_token":"null","sex":"1",)"
         R"("age":"30","email":"a@b.c","connection_id":"conn","facebook_id":"fb9","country":"DE",)"
         R"("platform":"LinuxPlayer","head_url":"null","device_id":"dev7"})"},
        {[](HttpNetWork& n) { n.BuyCashRudor("rc", "", "p1", nullptr); }, "purchase/cash",
         R"({"user_id":"42","user_name":"Ann","version":"2.0.0.5","channel":"Shareit",)"
         R"("package":"vantoril.shooting.free.game.android","branch":"GooglePlay","device_info":"Linux",)"
         R"("ip_address":"10.0.0.1","adjust_adid":"null","adjust_idfa":"null","adjust_gps_adid":"null",)"
         R"("timezone":"+1","signal_id":"null","signal_token":"null","sex":"1","age":"30","email":"a@b.c",)"
         R"("connection_id":"conn","purchase_id":"p1","identifier":"null","receipt":"rc"})"},
        {[](HttpNetWork& n) { n.RequestInterstitialConfig(nullptr); }, "screen/config",
         R"({"user_name":"Ann","version":"2.0.0.5","channel":"Android",)"
         R"("package":"vantoril.shooting.free.game.android","branch":"GooglePlay","device_info":"Linux",)"
         R"("ip_address":"10.0.0.1","timezone":"+1","sex":"1","age":"30","email":"a@b.c"})"},
        {[](HttpNetWork& n) { n.GetVersion(nullptr); }, "version",
         R"({"channel":"Android","package":"vantoril.shooting.free.game.android","version":"2.0.0.5",)"
         R"("branch":"GooglePlay","device_info":"Linux","ip_address":"10.0.0.1","timezone":"+1"})"},
        {[](HttpNetWork& n) { n.UploadCountry(); }, "user/country/edit",
         R"({"user_id":"42","country":"DE","ip":"10.0.0.1","connection_id":"conn"})"},
        {[](HttpNetWork& n) { n.RequestChallengeCareer(nullptr); }, "challenge/career",
         R"({"user_id":"42","version":"2.0.0.5","connection_id":"conn"})"},
        {[](HttpNetWork& n) { n.UploadWifiPvpResult("w", "l", "100", nullptr); }, "upload/wifpvp/coin",
         R"({"user_id":"42","connection_id":"conn","version":"2.0.0.5","winner_id":"w","lose_id":"l",)"
         R"("bet":"100","code":"wifi-code"})"},
        {[](HttpNetWork& n) { n.CreateRoom("devA", "50", nullptr); }, "/room/create",
         R"({"user_id":"42","user_name":"ann_w","facebook_id":"fb9","device_id":"devA","bow":"10101",)"
         R"("arrow":"20101","sight":"30101","head":"4","name":"Player1","player_index":"1",)"
         R"("total_coin":"1500","bet":"50","entry_id":"3"})"},
        {[](HttpNetWork& n) { n.JoinRoom(nullptr); }, "/room/join",
         R"({"user_id":"42","user_name":"ann_w","facebook_id":"fb9","device_id":"dev7","bow":"10101",)"
         R"("arrow":"20101","sight":"30101","head":"4","name":"Player2","player_index":"2",)"
         R"("total_coin":"1500","entry_id":"3"})"},
        {[](HttpNetWork& n) { n.ReadyRoom(nullptr); }, "/room/ready",
         R"({"user_id":"42","user_name":"ann_w","facebook_id":"fb9","device_id":"dev7","bow":"10101",)"
         R"("arrow":"20101","sight":"30101","head":"4","player_index":"2"})"},
        {[](HttpNetWork& n) { n.PvpHeartBeat(nullptr); }, "/room/heartbeat",
         R"({"user_id":"42","facebook_id":"fb9","device_id":"dev7","player_index":"2"})"},
    };
    // The rows share one client, so they can't be reordered without changing the expected ids.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Call(c.call, c.path).json, c.json);
    }
}
