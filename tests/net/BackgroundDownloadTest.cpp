#include "net/BackgroundDownload.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/File.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/HttpNetWorkUserData.h"
#include "net/IPManager.h"
#include "net/NetTestSupport.h"
#include "shell/MessageDefine.h"
#include "support/HostileAnswers.h"

namespace {

using M = MessageDefine;
using Reply = FakeGameServer::Reply;

std::string Done(const char* request) {
    return std::string(request) + "Complete";
}

OderRecord Order(const std::string& local) {
    return {"100042", "GooglePlay", "vantoril.shooting.free.game.android.cash.1", local,
            "2025-06-15 12:00:00"};
}

class BackgroundDownloadTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        user = UserData::GetInstance();
        user->user_id = "100042";
        cache = DataCache::Instance();
        GameData::GetInstance()->GetData();
        ConnectHttpNetWorkToUserData();
        HttpNetWork::isLogin = true;
        agent = engine::GameObject::Create("background")->AddComponent<BackgroundDownload>();
        for (const char* id :
             {M::Msg_RequestBoxInfo, M::Msg_RequestStarInfo, M::Msg_RequestLevelInfo, M::Msg_RequestCashInfo,
              M::Msg_RequestCardInfo, M::Msg_RequestGlobalInfo, M::Msg_RequestNationalInfo,
              M::Msg_RequestRandomInfo, M::Msg_ChallengeCareer, M::Msg_RequestHalloweenBoxInfo,
              M::Msg_RequestRankInfo, M::Msg_RequestLadderInfo})
            messages.Watch(Done(id));
        messages.Watch(M::Msg_UploadLevel);
    }
    static void Send(const char* id, const MsgData& data = MsgData()) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }
    // The shipped resource answer, read without going through the resources.
    static std::string Shipped(const std::string& name) {
        std::string text;
        engine::File::ReadAllText(engine::Application::assetsPath() + "/Resources/json/" + name + ".json",
                                  text);
        return text;
    }
    // Runs past the random gift's throttle, which counts from the start of the run.
    static void PassThrottle() { Frame(BackgroundDownload::kRandomGiftThrottle + 1.0f); }

    UserData* user = nullptr;
    DataCache* cache = nullptr;
    BackgroundDownload* agent = nullptr;
};

}  // namespace

TEST_F(BackgroundDownloadTest, EachRefreshAnswersItsCompletionMessageWithTheCacheFilled) {
    PassThrottle();
    struct Case {
        const char* request;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {M::Msg_RequestBoxInfo,
         [&] {
             return cache->freeBoxData && cache->masterBoxData && cache->PVPBoxs &&
                    cache->PVPBoxs->size() == 2;
         }},
        {M::Msg_RequestStarInfo, [&] { return cache->starData != nullptr; }},
        {M::Msg_RequestLevelInfo, [&] { return GameData::GetInstance()->GetServerNormalLevel; }},
        {M::Msg_RequestCashInfo, [&] { return cache->cashData && cache->cashData->size() == 6; }},
        {M::Msg_RequestCardInfo, [&] { return cache->cardData && cache->cardData->size() == 3; }},
        {M::Msg_RequestGlobalInfo, [&] { return cache->globalData && TimeManager::RankTime == 259200.0f; }},
        {M::Msg_RequestNationalInfo, [&] { return cache->nationalData != nullptr; }},
        {M::Msg_RequestHalloweenBoxInfo, [&] { return cache->halloweenBoxList != nullptr; }},
        {M::Msg_RequestLadderInfo, [&] { return cache->rankCheckOutData != nullptr; }},
        {M::Msg_RequestRankInfo,
         [&] { return cache->rankLevelData && TimeManager::RankLevelTime == 259200.0f; }},
        {M::Msg_RequestRandomInfo, [&] { return cache->randomData && cache->day_active; }},
        {M::Msg_ChallengeCareer, [&] { return cache->challengeData != nullptr; }},
    };
    server.SetReply("challenge/career", Reply::Json(R"({"code":"200","success":"true","data":{"list":[]}})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        Send(c.request);
        ASSERT_TRUE(RunUntil([&] { return messages.Count(Done(c.request)) == 1; }));
        EXPECT_EQ(messages.Bools(Done(c.request)), std::vector<bool>{true});
        EXPECT_TRUE(c.stored());
    }
    EXPECT_EQ(Requests("challenge/career"), 1u);
}

TEST_F(BackgroundDownloadTest, LoggedOutRequestsAnswerFalseAtOnceWithoutReadingAnything) {
    PassThrottle();
    HttpNetWork::isLogin = false;
    const std::vector<std::pair<const char*, const char*>> answering = {
        {M::Msg_RequestBoxInfo, "chest"},
        {M::Msg_RequestStarInfo, "star"},
        {M::Msg_RequestLevelInfo, "checkpoint"},
        {M::Msg_RequestCashInfo, "purchase"},
        {M::Msg_RequestCardInfo, "card"},
        {M::Msg_RequestGlobalInfo, "rankglobal"},
        {M::Msg_RequestNationalInfo, "ranknational"},
        {M::Msg_RequestHalloweenBoxInfo, "halloweenchest"},
        {M::Msg_RequestLadderInfo, "ladder"},
        {M::Msg_RequestRankInfo, "rank"},
        {M::Msg_RequestRandomInfo, "dayactive"},
        {M::Msg_ChallengeCareer, ""},
    };
    for (const auto& [request, doc] : answering) {
        SCOPED_TRACE(request);
        Send(request);
        EXPECT_EQ(messages.Bools(Done(request)), std::vector<bool>{false}) << "answered inside the send";
        if (*doc) {
            EXPECT_EQ(engine::Resources::LoadCount(std::string("json/") + doc), 0);
        }
    }
    for (const auto& [request, doc] :
         std::vector<std::pair<const char*, const char*>>{{M::Msg_RequestBonusInfo, "freecoin"},
                                                          {M::Msg_RequestInterstitialConfig, "Adconfig"},
                                                          {M::Msg_RequestDailyInfo, "day"}}) {
        Send(request);
        EXPECT_EQ(engine::Resources::LoadCount(std::string("json/") + doc), 0) << request;
    }
    user->startList = std::make_shared<OderRecordList>(OderRecordList{{Order("a")}});
    Send(M::Msg_UploadPay, 0);
    RunFor(0.5f);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(cache->freeBoxData || cache->starData || cache->cashData || cache->bonusData ||
                 cache->dailyData || cache->randomData || cache->challengeData);
}

TEST_F(BackgroundDownloadTest, RefusedOrDamagedAnswersAnswerFalseAndKeepTheCache) {
    struct Case {
        const char* request;
        const char* doc;
        const char* text;
    };
    const std::vector<Case> cases = {
        {M::Msg_RequestBoxInfo, "chest", R"({"code":"500","success":"true","data":{}})"},
        {M::Msg_RequestCashInfo, "purchase", R"({"code":"200","success":"false","data":[]})"},
        {M::Msg_RequestCardInfo, "card", R"({"code":"200","success":"false","data":[]})"},
        {M::Msg_RequestLevelInfo, "checkpoint", R"({"code":"200","success":"false"})"},
        {M::Msg_RequestStarInfo, "star", R"({"code":"200","data":)"},
        {M::Msg_RequestRankInfo, "rank", R"([1,2,3])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        Answer(c.doc, c.text);
        Send(c.request);
        EXPECT_EQ(messages.Bools(Done(c.request)), std::vector<bool>{false});
    }
    EXPECT_FALSE(cache->freeBoxData || cache->cashData || cache->cardData || cache->starData ||
                 cache->rankLevelData);
    EXPECT_EQ(messages.Count(M::Msg_UploadLevel), 0);
}

TEST_F(BackgroundDownloadTest, ChestRequestRightAfterTheDuelResultAnswersWithoutReading) {
    Answer("chest", Shipped("chest"));
    engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT", 7);
    BackgroundDownload::justGotBoxInfo = true;
    Send(M::Msg_RequestBoxInfo);
    EXPECT_EQ(engine::Resources::LoadCount("json/chest"), 0);
    EXPECT_FALSE(BackgroundDownload::justGotBoxInfo);
    Send(M::Msg_RequestBoxInfo);
    EXPECT_EQ(engine::Resources::LoadCount("json/chest"), 1);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestBoxInfo)), (std::vector<bool>{true, true}));
    ASSERT_TRUE(cache->masterBoxData);
    EXPECT_EQ(cache->masterBoxData->progress, 7) << "the master chest's progress is the local win count";
}

TEST_F(BackgroundDownloadTest, ThrottledRandomGiftRequestIsAnsweredAtOnceFromTheCache) {
    Answer("dayactive", Shipped("dayactive"));
    Send(M::Msg_RequestRandomInfo);  // within the first minute of the run
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestRandomInfo)), std::vector<bool>{false});
    EXPECT_EQ(engine::Resources::LoadCount("json/dayactive"), 0);

    PassThrottle();
    Send(M::Msg_RequestRandomInfo);
    Send(M::Msg_RequestRandomInfo);  // throttled again, now with data in the cache
    EXPECT_EQ(engine::Resources::LoadCount("json/dayactive"), 1);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestRandomInfo)), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(agent->isRequestingRandomGift);
}

TEST_F(BackgroundDownloadTest, RandomGiftOfAnUnknownCategoryIsSwitchedOffInTheAnswerAndTheCache) {
    struct Case {
        const char* itemId;
        bool offered;
        bool cachedBefore;
        bool cachedAfter;
    };
    const std::vector<Case> cases = {
        {"99901", true, true, false},  // no category 999
        {"x1", true, true, false},     // not an item id at all
        {"11201", true, false, true},  // a known bow takes the offer
        {"11201", false, true, true},  // a set flag is never cleared here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        Answer("dayactive", std::string(R"({"code":"200","data":{"day_active":)") +
                                (c.offered ? "true" : "false") +
                                R"(,"day_active_chest":{"cost":60,"item_id":")" + c.itemId + R"("}}})");
        cache->day_active = c.cachedBefore;
        PassThrottle();
        Send(M::Msg_RequestRandomInfo);
        ASSERT_TRUE(cache->randomData);
        EXPECT_EQ(cache->day_active, c.cachedAfter);
        if (!c.cachedAfter) {
            EXPECT_FALSE(cache->randomData->day_active);
        }
    }
}

TEST_F(BackgroundDownloadTest, CachedCardsAnswerAtOnceWhenLoggedInAndFalseWhenNot) {
    cache->cardData = std::vector<ShopCardsData>(1);
    Send(M::Msg_RequestCardInfo);
    HttpNetWork::isLogin = false;
    Send(M::Msg_RequestCardInfo);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestCardInfo)), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Resources::LoadCount("json/card"), 0);
}

TEST_F(BackgroundDownloadTest, DailyCounterIsCreatedAndWrapsAtSevenBeforeItIsCopied) {
    struct Case {
        int stored;  // -1: no preference
        int days;
    };
    for (const Case& c : std::vector<Case>{{-1, 0}, {3, 3}, {7, 0}}) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteKey("NewDailyRewardCurrentDay");
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("NewDailyRewardCurrentDay", c.stored);
        Send(M::Msg_RequestDailyInfo);
        ASSERT_TRUE(cache->dailyData);
        EXPECT_EQ(cache->dailyData->receive_days, c.days);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("NewDailyRewardCurrentDay", -1), c.days);
    }
    cache->dailyData.reset();
    Answer("day", R"({"code":"500","data":{"receive_days":2}})");
    engine::LogCapture cap;
    Send(M::Msg_RequestDailyInfo);
    EXPECT_FALSE(cache->dailyData);
    EXPECT_TRUE(cap.Contains("请求每日奖励出错：500"));
}

TEST_F(BackgroundDownloadTest, RankAnswerOfDivisionZeroUnlocksALockedLadder) {
    cache->ladder_level = -1;
    cache->rules = std::vector<LadderRule>(7);
    Send(M::Msg_RequestRankInfo);
    EXPECT_TRUE(cache->UnlockJustNow);
    EXPECT_EQ(cache->ladder_level, 0);
    EXPECT_TRUE(TimeManager::serverSetRankLevel);
}

TEST_F(BackgroundDownloadTest, LevelReconciliationKeepsTheLongerProgressOrUploadsTheLocalOne) {
    struct Case {
        bool synced;
        std::string saved;
        bool upload;
        bool savedWins;
    };
    const std::string local = "3!1,3;2,2;3,0";
    const std::vector<Case> cases = {
        {false, "5!1,3;2,3;3,2;4,1;5,0", false, true},  // longer: the saved text wins and becomes local
        {false, "3!1,3;2,3;3,1", false, true},          // as long: the saved text wins too
        {false, "2!1,3;2,0", true, false},              // shorter: the local progress goes up
        {true, "2!1,3;2,0", false, true},               // already synchronised: the saved text wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        GameData* game = GameData::GetInstance();
        game->LevelSync = c.synced;
        game->ConvertStringToLevels(local);
        game->WriteLevel2Local();
        engine::PlayerPrefs::SetString("CURRENT_LEVEL_", c.saved);
        int uploads = messages.Count(M::Msg_UploadLevel);
        Send(M::Msg_RequestLevelInfo);
        EXPECT_EQ(messages.Count(M::Msg_UploadLevel) - uploads, c.upload ? 1 : 0);
        EXPECT_EQ(game->localLevelStr, c.savedWins ? c.saved : local);
        EXPECT_EQ(game->LevelSync, c.synced || c.savedWins);
    }
}

TEST_F(BackgroundDownloadTest, OrdersCountAsDeliveredOnlyWithCode200AndTheirFileIsRewritten) {
    user->startList = std::make_shared<OderRecordList>(OderRecordList{{Order("a"), Order("b")}});
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"13","success":"false"})"));
    Send(M::Msg_UploadPay, 0);
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("order0"); }));
    EXPECT_EQ(user->startList->list.size(), 2u) << "a refused upload keeps the orders";
    auto first = server.Last("upload/order/info");
    ASSERT_TRUE(first && first->decoded);
    auto form = engine::JsonMapper::ToData(first->json);
    EXPECT_EQ(form["type"], "0");
    EXPECT_EQ(form["content"], engine::JsonMapper::ToData(engine::JsonMapper::ToJson(*user->startList)));

    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})"));
    ASSERT_TRUE(RunUntil([&] { return user->startList->list.empty(); }));
    EXPECT_EQ(Requests("upload/order/info"), 2u);
    EXPECT_FALSE(agent->uploadPayDic.count(0));
    user->startList.reset();
    ASSERT_TRUE(user->ReadOderRecord());
    ASSERT_TRUE(user->startList);
    EXPECT_TRUE(user->startList->list.empty()) << "the emptied list is on disk";

    Send(M::Msg_UploadPay, 3);
    RunFor(0.3f);
    EXPECT_EQ(Requests("upload/order/info"), 2u) << "kind 3 is no order list";
}

// Waits for the store-order upload to follow the accepted-answer rule (AcceptedAnswer::Check in
// Delivered / OnUploadPay); enable it then. Every hostile answer keeps the orders in memory and on disk and
// schedules a retry; today a missing code counts as "200" and "success" is not read.
TEST_F(BackgroundDownloadTest, DISABLED_NoHostileAnswerToTheOrderUploadDropsAnOrder) {
    for (const HostileAnswer& h : HostileAnswers()) {
        SCOPED_TRACE(h.name);
        user->startList = std::make_shared<OderRecordList>(OderRecordList{{Order("a"), Order("b")}});
        ASSERT_TRUE(user->WriteStartOderRecord());
        server.SetReply("upload/order/info", h.reply);
        const size_t before = Requests("upload/order/info");
        ASSERT_TRUE(RunUntil([&] {
            return Requests("upload/order/info") > before &&
                   (agent->IsRetryPending("order0") || !user->startList || user->startList->list.empty());
        }));
        EXPECT_TRUE(agent->IsRetryPending("order0"));
        ASSERT_TRUE(user->startList);
        EXPECT_EQ(user->startList->list.size(), 2u);
        user->startList.reset();
        ASSERT_TRUE(user->ReadOderRecord());
        EXPECT_EQ(user->startList->list.size(), 2u) << "the file keeps the orders";
        agent->uploadPayDic.clear();
        HttpNetWork::isLogin = false;  // ends the retry chain before the next case
        RunFor(0.1f);
        HttpNetWork::isLogin = true;
    }
}

TEST_F(BackgroundDownloadTest, OrdersAddedDuringAnUploadStayAndGoOutNext) {
    user->finishList = std::make_shared<OderRecordList>(OderRecordList{{Order("a")}});
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})").Delay(200));
    Send(M::Msg_UploadPay, 1);
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/order/info") == 1; }));
    user->finishList->list.push_back(Order("b"));
    user->WriteFinishOderRecord();  // announces the newer list while the first upload waits
    ASSERT_TRUE(RunUntil([&] { return user->finishList->list.empty(); }));
    EXPECT_EQ(Requests("upload/order/info"), 2u);
    auto second = engine::JsonMapper::ToData(server.Last("upload/order/info")->json);
    OderRecordList sent = engine::JsonMapper::ToObject<OderRecordList>(second["content"].dump());
    ASSERT_EQ(sent.list.size(), 1u);
    EXPECT_EQ(sent.list[0].local_oder, "b");
}

TEST_F(BackgroundDownloadTest, UploadStoppedAtALogoutDoesNotBlockTheNextOne) {
    user->failList = std::make_shared<OderRecordList>(OderRecordList{{Order("a")}});
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})").Delay(300));
    Send(M::Msg_UploadPay, 2);
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/order/info") == 1; }));
    HttpNetWork::GetInstance()->StopAllRequest();  // as the relogin does; the answer never arrives
    HttpNetWork::isLogin = false;
    Frame();
    HttpNetWork::isLogin = true;
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})"));
    Send(M::Msg_UploadPay, 2);
    ASSERT_TRUE(RunUntil([&] { return user->failList->list.empty(); }));
    EXPECT_EQ(Requests("upload/order/info"), 2u);
}

TEST_F(BackgroundDownloadTest, RetryDelaysDoubleUpToTheirCap) {
    const std::vector<float> expected = {0.5f, 1, 2, 4, 8, 16, 30, 30, 30};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(BackgroundDownload::RetryDelay(static_cast<int>(i)), expected[i]) << i;
}

TEST_F(BackgroundDownloadTest, FailingRefreshRetriesWithBackOffAndGivesUp) {
    Answer("freecoin", R"({"code":"500","success":"false"})");
    Send(M::Msg_RequestBonusInfo);
    const float dt = 0.05f;
    std::vector<float> arrivals;
    for (int frame = 0; frame < 2600; ++frame) {
        engine::WebRequest::WaitForActivity(2);
        Frame(dt);
        if (Requests("reward/freeCoin/info") > arrivals.size()) arrivals.push_back(engine::Time::time());
    }
    ASSERT_EQ(arrivals.size(), static_cast<size_t>(BackgroundDownload::kMaxRetries));
    float previous = 0;
    for (size_t i = 0; i < arrivals.size(); ++i) {
        float gap = arrivals[i] - previous;
        float delay = BackgroundDownload::RetryDelay(static_cast<int>(i));
        EXPECT_GE(gap, delay - dt) << "retry " << i;
        EXPECT_LE(gap, delay + 0.5f) << "retry " << i;
        previous = arrivals[i];
    }
    EXPECT_FALSE(agent->IsRetryPending("bonus"));
    EXPECT_FALSE(cache->bonusData);
}

TEST_F(BackgroundDownloadTest, RetriesStopOnLogoutAndWithTheirOwner) {
    Answer("freecoin", R"({"code":"500","success":"false"})");
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "owner destroyed" : "logged out");
        HttpNetWork::isLogin = true;
        size_t before = Requests("reward/freeCoin/info");
        Send(M::Msg_RequestBonusInfo);
        ASSERT_TRUE(RunUntil([&] { return Requests("reward/freeCoin/info") == before + 1; }));
        ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("bonus"); }));
        if (destroy) {
            engine::Object::Destroy(agent->gameObject());
        } else {
            HttpNetWork::isLogin = false;
        }
        RunFor(40.0f, 0.1f);
        EXPECT_EQ(Requests("reward/freeCoin/info"), before + 1);
        if (!destroy) {
            EXPECT_FALSE(agent->IsRetryPending("bonus"));
        }
    }
}

TEST_F(BackgroundDownloadTest, ReadMailsGoUpJoinedAndOnlyTheDeliveredOnesLeave) {
    cache->readEmails = {"a", "b", "c"};
    server.SetReply("email/read", Reply::Json(R"({"code":"9","success":"false"})"));
    Send(M::Msg_UploadReadEmail);
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("reademail"); }));
    EXPECT_EQ(engine::JsonMapper::ToData(server.Last("email/read")->json)["read_list"], "a,b,c");
    EXPECT_EQ(cache->readEmails.size(), 3u);

    server.SetReply("email/read", Reply::Json(R"({"code":"200","success":"true"})").Delay(200));
    ASSERT_TRUE(RunUntil([&] { return Requests("email/read") == 2; }));
    cache->readEmails.push_back("d");  // read while the upload is under way
    ASSERT_TRUE(RunUntil([&] { return cache->readEmails.size() == 1; }));
    EXPECT_EQ(cache->readEmails, std::vector<std::string>{"d"});
}

TEST_F(BackgroundDownloadTest, PurchaseTokenIsStoredFromAnAcceptedAnswerAndRetriedOtherwise) {
    server.SetReply("shareit/token", Reply::Json("", 500));
    PurchaseDataCache::RudorToken = "old";
    Send(M::Msg_RequestRudorToken);
    EXPECT_FALSE(PurchaseDataCache::RudorToken) << "cleared at once";
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("rudortoken"); }));
    server.SetReply("shareit/token",
                    Reply::Json(R"({"code":"200","success":"true","data":{"token":"T-1"}})"));
    ASSERT_TRUE(RunUntil([&] { return PurchaseDataCache::RudorToken.has_value(); }));
    EXPECT_EQ(*PurchaseDataCache::RudorToken, "T-1");
    EXPECT_FALSE(agent->IsRetryPending("rudortoken"));

    HttpNetWork::isLogin = false;
    size_t before = server.RequestCount();
    Send(M::Msg_RequestRudorToken);
    RunFor(1.0f);
    EXPECT_FALSE(PurchaseDataCache::RudorToken);
    EXPECT_EQ(server.RequestCount(), before);
}

TEST_F(BackgroundDownloadTest, AddressLookupFillsTheCacheAndReportsTheCountry) {
    engine::Settings::Set("ip_lookup_url", server.hostUrl());
    server.SetReply("/prod/getAddressInfo", Reply::Raw("", 503));
    engine::LogCapture cap;
    Send(M::Msg_UploadCountry);
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("iplookup"); }));
    EXPECT_TRUE(cap.Contains("IP: NetError!!!!!!!!!!: 503"));
    EXPECT_EQ(IPManager::GetIP(), "");

    server.SetReply(
        "/prod/getAddressInfo",
        Reply::Raw(R"({"status":"success","data":{"country":"DE","timezone":"1","ip":"203.0.113.7"}})"));
    ASSERT_TRUE(RunUntil([&] { return Requests("user/country/edit") == 1; }));
    EXPECT_EQ(server.Last("/prod/getAddressInfo")->method, "GET");
    EXPECT_EQ(IPManager::GetIP(), "203.0.113.7");
    auto form = engine::JsonMapper::ToData(server.Last("user/country/edit")->json);
    EXPECT_EQ(form["country"], "DE");
    EXPECT_EQ(form["ip"], "203.0.113.7");
}

TEST_F(BackgroundDownloadTest, AddressLookupStopsWithoutNetwork) {
    engine::Settings::Set("ip_lookup_url", server.hostUrl());
    server.SetReply("/prod/getAddressInfo", Reply::Raw("", 503));
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine::LogCapture cap;
    Send(M::Msg_UploadCountry);
    ASSERT_TRUE(RunUntil([&] { return cap.Contains("IP: NetError!!!!!!!!!!"); }));
    RunFor(2.0f);
    EXPECT_FALSE(agent->IsRetryPending("iplookup"));
    EXPECT_EQ(Requests("/prod/getAddressInfo"), 1u);
}

TEST_F(BackgroundDownloadTest, AdLimitAndAdConfigurationAreReadFromTheirAnswers) {
    HttpNetWork::isLogin = false;
    Send(M::Msg_RequestAdLimitInfo, 3);
    EXPECT_EQ(agent->loseAdCout, 3);
    ASSERT_TRUE(cache->AdData) << "the advert limit is read when logged out too";
    EXPECT_EQ(cache->AdData->ad_limit, 20);

    HttpNetWork::isLogin = true;
    Send(M::Msg_RequestInterstitialConfig);
    ASSERT_TRUE(InterstitialController::AllConditions);
    EXPECT_EQ(InterstitialController::AllConditions->size(), 4u);

    Send(M::Msg_RequestBonusInfo);
    ASSERT_TRUE(cache->bonusData);
    EXPECT_TRUE(cache->bonus);
    EXPECT_TRUE(TimeManager::serverSetBonusTime);
}

TEST_F(BackgroundDownloadTest, ListenersLeaveWithTheComponent) {
    const std::vector<const char*> ids = {M::Msg_DownLoadHead,   M::Msg_RequesteFB,
                                          M::Msg_RequestBoxInfo, M::Msg_UploadPay,
                                          M::Msg_UploadCountry,  M::Msg_RequestRudorToken};
    for (const char* id : ids) EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(id), 1u) << id;
    engine::Object::Destroy(agent->gameObject());
    Frame();
    for (const char* id : ids) EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(id), 0u) << id;
}
