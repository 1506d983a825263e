// The host's bet settlement with the game server (the fake one): a won match with a stake is uploaded from
// the main thread about a second after it ends, transport failures are retried with a growing pause, a
// refusal asks the host, and the phones learn the outcome through /game/isFinished.
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "engine/Settings.h"
#include "lan/HttpServer.h"
#include "net/NetTestSupport.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "support/LanTestClient.h"

namespace {

// A phone's card as sent to the room routes, its numbers as quoted text. Both seats start with
// 100000 coins and a stake of 3000, which the expected balances below build on.
std::string Card(const std::string& id, int seat) {
    return R"({"user_id":")" + id + R"(","user_name":")" + id + R"(","device_id":"dev-)" + id +
           R"(","bow":"101","arrow":"201","sight":"301","head":"2","player_index":")" + std::to_string(seat) +
           R"(","total_coin":"100000","bet":"3000","entry_id":"1"})";
}

// Unlike the card, an upload carries its seat, round and shot as bare numbers.
std::string Shot(int seat, int round, int shoot, int grade) {
    return R"({"shootData":{"valid":true,"result":)" + std::to_string(grade) +
           R"(,"distance":0.1,"angle":10},"playerIndex":)" + std::to_string(seat) + R"(,"round":)" +
           std::to_string(round) + R"(,"shoot":)" + std::to_string(shoot) + "}";
}

const char* kFinished = R"({"player_index":"1"})";

class SettlementTest : public NetTest {
protected:
    // The component gets the fixture's server before the start message, so that it starts this
    // one. Port 0 lets the system pick a free port, which is why the phones are made last, once
    // the real port is known.
    void SetUp() override {
        NetTest::SetUp();
        UIManager::BuildUIRoot();
        HttpNetWork::isLogin = true;
        HttpNetWork::localIP = "http://127.0.0.1:0";
        engine::Settings::Set("lan_http_port", "0");
        component = HttpServer::GetInstance();
        component->UseServer(&lan);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_StartServer);
        ASSERT_TRUE(lan.IsServing());
        // Two loopback addresses, so the server sees the phones as two devices.
        host.emplace("127.0.0.2", lan.port());
        guest.emplace("127.0.0.3", lan.port());
    }
    // The phones go before the server they talk to, and the base fixture is taken down last.
    void TearDown() override {
        host.reset();
        guest.reset();
        lan.Stop();
        NetTest::TearDown();
    }

    // The joiner wins both sets: 2:0 after set 2.
    void PlayWonMatch() {
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        ASSERT_EQ(LanTestClient::Code(host->Post("/room/create", Card("host", 1))), "200");
        ASSERT_EQ(LanTestClient::Code(guest->Post("/room/join", Card("guest", 2))), "200");
        host->Post("/room/ready", Card("host", 1));
        guest->Post("/room/ready", Card("guest", 2));
        for (int round = 1; round <= 2; ++round)
            for (int shoot = 1; shoot <= 4; ++shoot) {
                // Odd shots are the host's and score 8, even ones the joiner's and score 10, so
                // each set ends 16:20.
                LanTestClient& phone = shoot % 2 ? *host : *guest;
                ASSERT_EQ(LanTestClient::Code(phone.Post("/game/upload", Shot(shoot % 2 ? 1 : 2, round, shoot,
                                                                              shoot % 2 ? 8 : 10))),
                          "200");
            }
    }

    // Asks as seat 1, so the player in the answer is the host's card. Asking changes nothing in
    // the outcome, so tests may poll with it.
    engine::JsonValue Finished() {
        engine::JsonValue j;
        engine::TryParseJson(host->Post("/game/isFinished", kFinished).json, j);
        return j;
    }

    // The host's 97000 is 100000 less the stake. The guest's balance is above 4294967295, so it
    // would be cut if any step on the way held it in 32 bits.
    static constexpr const char* kSettled =
        R"({"code":"200","success":"true","data":{"list":[{"user_id":"host","current_coin":97000},)"
        R"({"user_id":"guest","current_coin":5000000000}]}})";

    MyHttpServer lan;
    HttpServer* component = nullptr;
    // Optional, because a client needs the port and that exists only after the server has started;
    // a test that restarts the server makes them again.
    std::optional<LanTestClient> host, guest;
};

}  // namespace

TEST_F(SettlementTest, AWonMatchIsSettledAboutASecondLaterAndBothCardsTakeTheServersBalances) {
    // Set before the match is played, so the answer is ready when the upload comes.
    server.SetReply("upload/wifpvp/coin", FakeGameServer::Reply::Json(kSettled));
    PlayWonMatch();
    // The match is decided, but the phones are kept waiting until the stake is settled.
    EXPECT_EQ(Finished()["data"]["isFinished"], false);
    RunFor(0.5f);
    EXPECT_EQ(Requests("upload/wifpvp/coin"), 0u) << "the upload waits for the once-a-second check";
    ASSERT_TRUE(RunUntil([&] { return Finished()["data"]["isFinished"] == true; }, 300));
    auto sent = server.Last("upload/wifpvp/coin");
    ASSERT_TRUE(sent.has_value());
    engine::JsonValue form;
    engine::TryParseJson(sent->json, form);
    // Winner and loser are named by the user ids of the cards, and the bet is the stake both cards
    // carried.
    EXPECT_EQ(form["winner_id"], "guest");
    EXPECT_EQ(form["lose_id"], "host");
    EXPECT_EQ(form["bet"], "3000");
    engine::JsonValue done = Finished();
    EXPECT_EQ(done["data"]["settled"], true);
    EXPECT_EQ(done["data"]["player"]["total_coin"], 97000);
    engine::JsonValue theirs;
    // The guest has to ask for itself, since an answer carries the card of the seat that asks.
    engine::TryParseJson(guest->Post("/game/isFinished", R"({"player_index":"2"})").json, theirs);
    EXPECT_EQ(theirs["data"]["player"]["total_coin"], 5000000000LL) << "balances are 64-bit";
    // The repeated questions above did not set off a second upload.
    EXPECT_EQ(Requests("upload/wifpvp/coin"), 1u);
}

TEST_F(SettlementTest, TransportFailuresAreRetriedWithAGrowingPause) {
    server.SetReply("upload/wifpvp/coin", FakeGameServer::Reply::Drop());
    PlayWonMatch();
    // The count alone can be reached while the request is still open; a RetryIn of zero or more
    // shows that the failure has come back and a pause is running. The pauses double: 1, 2, then 4
    // seconds.
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/wifpvp/coin") == 1 && component->RetryIn() >= 0; }, 300));
    EXPECT_NEAR(component->RetryIn(), 1.0f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/wifpvp/coin") == 2 && component->RetryIn() >= 0; }, 300));
    EXPECT_NEAR(component->RetryIn(), 2.0f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/wifpvp/coin") == 3 && component->RetryIn() >= 0; }, 400));
    EXPECT_NEAR(component->RetryIn(), 4.0f, 0.1f);
    // Changed during the third pause, so the fourth attempt is the one that succeeds.
    server.SetReply("upload/wifpvp/coin", FakeGameServer::Reply::Json(kSettled));
    ASSERT_TRUE(RunUntil([&] { return Finished()["data"]["isFinished"] == true; }, 600));
    EXPECT_EQ(Finished()["data"]["settled"], true);
}

TEST_F(SettlementTest, ARefusedSettlementAsksTheHostAndCancelFinishesItAsNotSettled) {
    // This answer arrives whole but with a code other than 200, so it counts as a refusal and not
    // as a transport failure to retry.
    server.SetReply("upload/wifpvp/coin", FakeGameServer::Reply::Json(R"({"code":"9","success":"false"})"));
    PlayWonMatch();
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->IsWindowInShowing(UIWindowName::TipsDoubleButton); }, 300));
    auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(UIManager::Instance()->GetWindow(UIWindowName::TipsDoubleButton));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->OnClickLeftButton);
    // The left button is the cancel. No frames run between the click and the question below, so
    // the callback itself has to finish the match.
    tip->OnClickLeftButton();
    engine::JsonValue done = Finished();
    EXPECT_EQ(done["data"]["isFinished"], true);
    EXPECT_EQ(done["data"]["settled"], false);
    // Without a settlement the card keeps the balance it came with.
    EXPECT_EQ(done["data"]["player"]["total_coin"], 100000);
}

TEST_F(SettlementTest, StoppingTheServerWhileTheSettlementWaitsUploadsNothing) {
    PlayWonMatch();
    // The flag shows that the match left an upload pending; without this check the test could pass
    // with nothing to stop.
    EXPECT_TRUE(HttpServer::checkUploadState);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_StopServer);
    EXPECT_FALSE(HttpServer::checkUploadState);
    // Twice the usual wait, so an upload that survived the stop would have been seen.
    RunFor(2.0f);
    EXPECT_EQ(Requests("upload/wifpvp/coin"), 0u);
}

TEST_F(SettlementTest, AMatchWithoutStakeOrLoginIsFinishedAtOnce) {
    // Login is switched off while the server is down, so the new start finds it that way. The port
    // may differ afterwards, so both phones are made again.
    lan.Stop();
    HttpNetWork::isLogin = false;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_StartServer);
    host.emplace("127.0.0.2", lan.port());
    guest.emplace("127.0.0.3", lan.port());
    PlayWonMatch();
    // No time is run first: with nothing to upload, the match is finished as soon as its last shot
    // is in.
    EXPECT_EQ(Finished()["data"]["isFinished"], true);
    EXPECT_EQ(Finished()["data"]["settled"], false) << "a stake that never moved is not shown as paid";
    RunFor(1.5f);
    EXPECT_EQ(Requests("upload/wifpvp/coin"), 0u);
}

TEST_F(SettlementTest, TwoPhonesWithOneUserIdEachTakeTheirOwnEntryOfTheSettlement) {
    // The cards share a user id and differ in device id and seat.
    auto twin = [](int seat) {
        return R"({"user_id":"twin","user_name":"twin","device_id":"dev-)" + std::to_string(seat) +
               R"(","bow":"101","arrow":"201","sight":"301","head":"2","player_index":")" + std::to_string(seat) +
               R"(","total_coin":"100000","bet":"3000","entry_id":"1"})";
    };
    // Winner first, as the settlement names them.
    server.SetReply("upload/wifpvp/coin",
                    FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"list":[)"
                                                R"({"user_id":"twin","current_coin":103000},)"
                                                R"({"user_id":"twin","current_coin":97000}]}})"));
    ASSERT_EQ(LanTestClient::Code(host->Post("/room/create", twin(1))), "200");
    ASSERT_EQ(LanTestClient::Code(guest->Post("/room/join", twin(2))), "200");
    host->Post("/room/ready", twin(1));
    guest->Post("/room/ready", twin(2));
    for (int round = 1; round <= 2; ++round)
        for (int shoot = 1; shoot <= 4; ++shoot) {
            LanTestClient& phone = shoot % 2 ? *host : *guest;
            phone.Post("/game/upload", Shot(shoot % 2 ? 1 : 2, round, shoot, shoot % 2 ? 8 : 10));
        }
    ASSERT_TRUE(RunUntil([&] { return Finished()["data"]["isFinished"] == true; }, 300));
    // The host must take the second entry, the loser's. A search by user id alone would stop at
    // the first and give both phones 103000.
    EXPECT_EQ(Finished()["data"]["player"]["total_coin"], 97000) << "the host lost";
    engine::JsonValue theirs;
    engine::TryParseJson(guest->Post("/game/isFinished", R"({"player_index":"2"})").json, theirs);
    EXPECT_EQ(theirs["data"]["player"]["total_coin"], 103000) << "the joiner won";
    EXPECT_EQ(Finished()["data"]["settled"], true);
}
