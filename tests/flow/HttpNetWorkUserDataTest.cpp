#include "flow/HttpNetWorkUserData.h"

#include <gtest/gtest.h>

#include "duel/OneVsOneGameConfig.h"
#include "engine/Json.h"
#include "net/NetCache.h"
#include "net/NetTestSupport.h"

namespace {

class HttpNetWorkUserDataTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        engine::Settings::Set("project_build", "7");
        engine::Settings::Set("project_channel", "TOLVA");
        user = UserData::GetInstance();
        user->user_id = "100042";
        user->facebook_name = "Robin";
        user->user_name = "Guest100042";
        user->facebook_id = "fb-1";
        user->connection_id = "CONN-1";
        user->Sex = "1";
        user->Age = "30";
        user->Email = "robin@example.com";
        user->Adid = "adid-1";
        user->signalToken = "push-1";
        user->tolvaId = "tolva-id";
        user->tolvaToken = "tolva-token";
        user->EquipedBowId = 112;
        user->EquipedArrowId = 205;
        user->EquipedSightId = 303;
        user->selectHead = 9;
        user->coin = 12345;
        NetCache::Instance()->IPData = std::make_shared<IpData>(IpData{"DE", "1", "203.0.113.7"});
        PurchaseDataCache::curPayOder = "order-9";
        PurchaseDataCache::curPayIdentifier = "pack-9";
        OneVsOneGameConfig::challenge_id = "ch-7";
        OneVsOneGameConfig::curEntry.id = 3;
    }
    void TearDown() override {
        OneVsOneGameConfig::challenge_id.clear();
        OneVsOneGameConfig::curEntry = EntryData{};
        NetTest::TearDown();
    }
    UserData* user = nullptr;
};

}  // namespace

TEST_F(HttpNetWorkUserDataTest, RequestFieldsComeFromThePlayerDataWhenTheFormIsBuilt) {
    NetPlayerInfo p = HttpNetWork::PlayerInfo();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {p.user_id, "100042"},
        {p.facebook_name, "Robin"},
        {p.user_name, "Guest100042"},
        {p.facebook_id, "fb-1"},
        {p.connection_id, "CONN-1"},
        {p.Sex, "1"},
        {p.Age, "30"},
        {p.Email, "robin@example.com"},
        {p.Adid, "adid-1"},
        {p.signalToken, "push-1"},
        {p.tolvaId, "tolva-id"},
        {p.tolvaToken, "tolva-token"},
        {p.bow, "112"},
        {p.arrow, "205"},
        {p.sight, "303"},
        {p.head, "9"},
        {p.total_coin, "12345"},
        {p.version, "2.0.0.7"},
        {p.branch, "TOLVA"},
        {p.ip_address, "203.0.113.7"},
        {p.country, "DE"},
        {p.timezone, "1"},
        {p.head_url, "null"},
        {p.curPayOder, "order-9"},
        {p.curPayIdentifier, "pack-9"},
        {p.challenge_id, "ch-7"},
        {p.entry_id, "3"},
        {p.device_id, engine::Application::deviceUniqueIdentifier()},
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i].first, expected[i].second) << i;

    user->connection_id = "CONN-2";
    NetCache::Instance()->IPData.reset();
    p = HttpNetWork::PlayerInfo();
    EXPECT_EQ(p.connection_id, "CONN-2") << "read again for every form";
    EXPECT_EQ(p.ip_address, "");
    EXPECT_EQ(p.country, "CN");
    EXPECT_EQ(p.timezone, "null");
}

TEST_F(HttpNetWorkUserDataTest, CommonFieldsOnTheWireCarryThePlayer) {
    std::optional<NetResponse> got;
    HttpNetWork::GetInstance()->HeartBeat(NetCallback(this, [&got](NetResponse r) { got = std::move(r); }));
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    auto form = engine::JsonMapper::ToData(server.Last("heartbeat")->json);
    EXPECT_EQ(form["user_id"], "100042");
    EXPECT_EQ(form["user_name"], "Robin");
    EXPECT_EQ(form["branch"], "TOLVA");
    EXPECT_EQ(form["ip_address"], "203.0.113.7");
    EXPECT_EQ(form["timezone"], "1");
    EXPECT_EQ(form["connection_id"], "CONN-1");
}

TEST_F(HttpNetWorkUserDataTest, LanResultCodeIsTheOneInUseElseTheNextQueued) {
    VerifyCodeCache* codes = VerifyCodeCache::GetInstance();
    ASSERT_NE(codes, nullptr);
    codes->codes = {"c1", "c2"};
    codes->usingCode.clear();
    EXPECT_EQ(HttpNetWork::WifiVerifyCode(), "c1");
    EXPECT_EQ(codes->usingCode, "c1");
    EXPECT_EQ(HttpNetWork::WifiVerifyCode(), "c1") << "the code in use until it is consumed";

    VerifyCodeCache::ResetForTests();
    user->user_id.clear();
    EXPECT_EQ(HttpNetWork::WifiVerifyCode(), "") << "no user, no cache";
}
