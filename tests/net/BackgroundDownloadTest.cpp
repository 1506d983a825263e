/*
 * Drives the background agent from outside: a test prepares the player, the saved files and the
 * fake server's replies, sends a request through the message centre and looks at what came of it.
 * Refreshes that read a resource answer are checked straight after the send, while uploads need
 * frames to run until a request, a pending retry or a shortened list shows. Two refreshes
 * registered here with their own rows leave their effects in file-level variables, which
 * NetRefreshTest clears before its tests. Upload tests usually refuse or delay the first exchange,
 * then change the reply and let the agent finish by itself, so a missing second Send is
 * deliberate.
 */
#include "net/BackgroundDownload.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/File.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/BackgroundDownloadTestSupport.h"
#include "net/IPManager.h"
#include "net/NetTestSupport.h"
#include "shell/MessageDefine.h"
#include "support/HostileAnswers.h"

namespace {

// Varies the local order id and nothing else, so a test can tell from that field which orders were
// sent and which stayed.
OderRecord Order(const std::string& local) {
    return {"100042", "GooglePlay", "vantoril.shooting.free.game.android.cash.1", local,
            "2025-06-15 12:00:00"};
}

// A refresh as a subsystem registers one: a row read from the resource answer "testrow".
struct TestRow : NetBaseData {
    // The default counts as refused under the accept rule below, which wants a value above 0.
    int value = 0;
};
JSON_RECORD_DERIVED(TestRow, NetBaseData, value)

int stored = 0;
// The registered callbacks capture nothing, so they report through these namespace-level
// variables. The values outlive a test and must be reset before they are compared.
int timers = 0;
int requested = 0;
// What the cached callback reports. When true, the refresh completes with true without reading or
// storing a row.
bool cachedNow = false;
constexpr const char* kRowRequest = "Msg_TestRowInfo";
constexpr const char* kQuietRequest = "Msg_TestQuietInfo";
// Sets the optional callbacks too, so their order can be seen from the counters: a cached hit ends
// before requested runs, requested runs before the answer is judged, and store and timer run after
// accept has agreed. A value of 5 therefore leaves stored 5 and timers 1, while a value of 0
// leaves both at 0 with requested at 1.
REGISTER_REFRESH(TestRow, BackgroundDownload::ResourceRefresh<TestRow>{
                              .messageId = kRowRequest,
                              .resource = "testrow",
                              .store = [](TestRow& a) { stored = a.value; },
                              .timer = [](const TestRow&) { ++timers; },
                              .accept = [](const TestRow& a) { return a.value > 0; },
                              .cached = [] { return cachedNow; },
                              .requested = [] { ++requested; },
                          });
// Shares the resource and the store with the row above but sets no accept, cached, timer or
// requested callback, so the refresh has to work without them.
REGISTER_REFRESH(TestQuiet, BackgroundDownload::ResourceRefresh<TestRow>{
                                .messageId = kQuietRequest,
                                .resource = "testrow",
                                .store = [](TestRow& a) { stored = a.value; },
                                .answers = false,
                            });

// Runs the agent with the two rows registered above; the base fixture provides the logged-in
// player and the agent.
class NetRefreshTest : public BackgroundDownloadTest {
protected:
    void SetUp() override {
        BackgroundDownloadTest::SetUp();
        stored = timers = requested = 0;
        cachedNow = false;
        // The base fixture watches the game's own requests, not these two. Without the watch, the
        // test that expects no completion message would pass whatever the refresh did.
        messages.Watch(Done(kRowRequest));
        messages.Watch(Done(kQuietRequest));
    }
};

// A completion message is expected in each case, even logged out; what varies is the bool it
// carries and which callbacks ran before it.
TEST_F(NetRefreshTest, ARegisteredRowReadsStoresAndTimesOnlyAnAcceptedAnswerOfALoggedInPlayer) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool cached;
        const char* answer;
        // The bool carried by the completion message, not whether a message came.
        bool answered;
        int stored;
        int timers;
        int requested;
    };
    // The cached and logged-out cases get a good answer with value 5 on purpose: stored staying 0
    // shows that it was not taken. Refused and damaged differ from them in requested, which is 1
    // because the read had begun.
    const Case cases[] = {
        {"accepted", true, false, R"({"code":"200","success":"true","value":5})", true, 5, 1, 1},
        {"refused", true, false, R"({"code":"200","success":"true","value":0})", false, 0, 0, 1},
        {"damaged", true, false, R"({"value":)", false, 0, 0, 1},
        {"cached", true, true, R"({"code":"200","success":"true","value":5})", true, 0, 0, 0},
        {"logged out", false, false, R"({"code":"200","success":"true","value":5})", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored = timers = requested = 0;
        // Bools returns the messages recorded so far, so the answers of earlier cases must go
        // before the one-element comparison below.
        messages.seen.clear();
        HttpNetWork::isLogin = c.loggedIn;
        cachedNow = c.cached;
        Answer("testrow", c.answer);
        Send(kRowRequest);
        // No frame runs between the send and this check. Comparing with a one-element vector also
        // rules out a second completion.
        EXPECT_EQ(messages.Bools(Done(kRowRequest)), std::vector<bool>{c.answered})
            << "answered inside the send";
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(timers, c.timers);
        EXPECT_EQ(requested, c.requested);
    }
}

// The row is stored during the send, so a count of 0 directly afterwards is a real absence and not
// a message still to come.
TEST_F(NetRefreshTest, ARowThatDoesNotAnswerStoresWithoutACompletionMessage) {
    Answer("testrow", R"({"code":"200","success":"true","value":3})");
    Send(kQuietRequest);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(messages.Count(Done(kQuietRequest)), 0u);
}

// The agent subscribes for the shipped requests and for rows registered elsewhere, so kRowRequest
// stands in the list beside them. A listener that outlived the component would be called on a
// destroyed object.
TEST_F(NetRefreshTest, ListenersLeaveWithTheComponent) {
    const std::vector<const char*> ids = {M::Msg_DownLoadHead,  M::Msg_RequesteFB,
                                          kRowRequest,          M::Msg_UploadPay,
                                          M::Msg_UploadCountry, M::Msg_RequestRudorToken};
    // Exactly one: two would run a request twice for a single message.
    for (const char* id : ids) EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(id), 1u) << id;
    engine::Object::Destroy(agent->gameObject());
    Frame();
    for (const char* id : ids) EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(id), 0u) << id;
}

TEST_F(BackgroundDownloadTest, TheLevelProgressIsReadForALoggedInPlayerOnly) {
    ExpectEachAnswersWithTheCacheFilled(
        {{M::Msg_RequestLevelInfo, [] { return GameData::GetInstance()->GetServerNormalLevel; }}});
    // The helpers compare complete message lists, so what the previous step recorded has to be
    // cleared first.
    messages.seen.clear();
    ExpectLoggedOutAnswersFalseWithoutReading({{M::Msg_RequestLevelInfo, "checkpoint"}});
    messages.seen.clear();
    ExpectRefusedAnswersFalse(
        {{M::Msg_RequestLevelInfo, "checkpoint", R"({"code":"200","success":"false"})"}});
    // Counts from the last clear, so it covers the refused answer: a refusal must not be taken for
    // a shorter copy and send the local progress up.
    EXPECT_EQ(messages.Count(M::Msg_UploadLevel), 0u);
}

// An order waits in the list, so the login state is what holds the upload back. The half second
// gives a wrongly started request time to reach the server.
TEST_F(BackgroundDownloadTest, LoggedOutNoOrdersGoUp) {
    HttpNetWork::isLogin = false;
    user->startList = std::make_shared<OderRecordList>(OderRecordList{{Order("a")}});
    Send(M::Msg_UploadPay, 0);
    RunFor(0.5f);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// Compares the device's progress with the copy kept under CURRENT_LEVEL_, covering longer,
// shorter, equal and mixed copies. Checked after each case are the upload, the merged progress,
// the sync flag and what a restart would load.
TEST_F(BackgroundDownloadTest, LevelReconciliationNeverTakesALevelOrAStarAwayFromTheProgress) {
    struct Case {
        bool synced;
        std::string saved;
        bool upload;
        std::string after;  // the progress afterwards, on disk too
        bool syncedAfter;
    };
    // Three levels, each written as level,stars: level 1 has 3 stars, level 2 has 2 and level 3
    // has 0, 5 stars in total. The copies are measured against this; "3!1,3;2,3;3,1" has as many
    // levels and 7 stars, so it wins. In the last case the better result of each level is kept:
    // level 1 keeps 3 over 1, level 2 takes 3 over 2.
    const std::string local = "3!1,3;2,2;3,0";
    const std::vector<Case> cases = {
        // Longer, or as long with more: the copy's levels and stars are taken.
        {false, "5!1,3;2,3;3,2;4,1;5,0", false, "5!1,3;2,3;3,2;4,1;5,0", true},
        {false, "3!1,3;2,3;3,1", false, "3!1,3;2,3;3,1", true},
        // Shorter and not synchronised: the local progress goes up.
        {false, "2!1,3;2,0", true, local, false},
        // A stale copy (synchronised, or as long with fewer stars) never undoes a saved win: the device
        // keeps its progress and sends it.
        {true, "2!1,3;2,0", true, local, true},
        {false, "3!1,3;2,1;3,0", true, local, true},
        // Each holds what the other lacks: both are kept.
        {false, "3!1,1;2,3;3,0", true, "3!1,3;2,3;3,0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Fetched anew in each round, because the end of the previous round reset the singleton.
        GameData* game = GameData::GetInstance();
        game->LevelSync = c.synced;
        game->ConvertStringToLevels(local);
        game->WriteLevel2Local();
        // Set after the local progress is written, so the request meets this case's copy whatever
        // that write left under the key.
        engine::PlayerPrefs::SetString("CURRENT_LEVEL_", c.saved);
        // Messages are not cleared between cases, so uploads are counted as a difference.
        const size_t uploads = messages.Count(M::Msg_UploadLevel);
        Send(M::Msg_RequestLevelInfo);
        EXPECT_EQ(messages.Count(M::Msg_UploadLevel) - uploads, c.upload ? 1u : 0u);
        EXPECT_EQ(game->ConvertLevelsToString(), c.after);
        EXPECT_EQ(game->LevelSync, c.syncedAfter);
        // One truth at the next start: the file holds it, and the copy no longer undercuts it.
        if (c.syncedAfter) {
            EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), c.after);
        }
        // Drops the progress held in memory, so the comparison below reads what the reconciliation
        // saved and not what it left in the object.
        GameData::ResetForTests();
        GameData::GetInstance()->ReadUnlockLevelData();
        EXPECT_EQ(GameData::GetInstance()->ConvertLevelsToString(), c.after);
    }
}

// Follows one list through a refusal, the automatic retry and the delivery, then reads the file
// back.
TEST_F(BackgroundDownloadTest, OrdersCountAsDeliveredOnlyWithCode200AndTheirFileIsRewritten) {
    user->startList = std::make_shared<OderRecordList>(OderRecordList{{Order("a"), Order("b")}});
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"13","success":"false"})"));
    // The number chooses the list: 0 is startList here, while the tests below use 1 for finishList
    // and 2 for failList. It also ends the retry's name, "order0".
    Send(M::Msg_UploadPay, 0);
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("order0"); }));
    EXPECT_EQ(user->startList->list.size(), 2u) << "a refused upload keeps the orders";
    auto first = server.Last("upload/order/info");
    ASSERT_TRUE(first && first->decoded);
    auto form = engine::JsonMapper::ToData(first->json);
    EXPECT_EQ(form["type"], "0");
    // Both sides are parsed JSON, so the comparison is about the orders and not about spacing.
    EXPECT_EQ(form["content"], engine::JsonMapper::ToData(engine::JsonMapper::ToJson(*user->startList)));

    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})"));
    // Nothing is sent again here: the pending retry picks up the new reply. The total of two
    // requests is the refused one and this retry.
    ASSERT_TRUE(RunUntil([&] { return user->startList->list.empty(); }));
    EXPECT_EQ(Requests("upload/order/info"), 2u);
    // A finished upload leaves no entry for its kind behind.
    EXPECT_FALSE(agent->uploadPayDic.count(0));
    // Forgets the list in memory, so the records checked next can come from the file alone.
    user->startList.reset();
    ASSERT_TRUE(user->ReadOderRecord());
    ASSERT_TRUE(user->startList);
    EXPECT_TRUE(user->startList->list.empty()) << "the emptied list is on disk";

    Send(M::Msg_UploadPay, 3);
    RunFor(0.3f);
    EXPECT_EQ(Requests("upload/order/info"), 2u) << "kind 3 is no order list";
}

// Every hostile answer to the store-order upload keeps the orders in memory and on disk and schedules a
// retry: a missing code is not "200" and "success" is read.
TEST_F(BackgroundDownloadTest, NoHostileAnswerToTheOrderUploadDropsAnOrder) {
    for (const HostileAnswer& h : HostileAnswers()) {
        SCOPED_TRACE(h.name);
        user->startList = std::make_shared<OderRecordList>(OderRecordList{{Order("a"), Order("b")}});
        // Saving the list also starts the upload, which is why no Send follows.
        ASSERT_TRUE(user->WriteStartOderRecord());
        server.SetReply("upload/order/info", h.reply);
        const size_t before = Requests("upload/order/info");
        // Ends on either outcome, a scheduled retry or lost orders, so a wrongly accepted answer
        // fails in the clear checks below instead of running into the wait's limit.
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
        // The next case starts without an upload entry left from this one.
        agent->uploadPayDic.clear();
        HttpNetWork::isLogin = false;  // ends the retry chain before the next case
        RunFor(0.1f);
        HttpNetWork::isLogin = true;
    }
}

// Delivery must remove the orders that were sent, not empty the list: "b" arrives while "a" is on
// its way and has to survive the answer for "a".
TEST_F(BackgroundDownloadTest, OrdersAddedDuringAnUploadStayAndGoOutNext) {
    user->finishList = std::make_shared<OderRecordList>(OderRecordList{{Order("a")}});
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})").Delay(200));
    Send(M::Msg_UploadPay, 1);
    // Waits until the server holds the first request, so the order added next cannot be part of
    // it.
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/order/info") == 1; }));
    user->finishList->list.push_back(Order("b"));
    user->WriteFinishOderRecord();  // announces the newer list while the first upload waits
    ASSERT_TRUE(RunUntil([&] { return user->finishList->list.empty(); }));
    // One request for "a" and one for "b". A third would mean that the save during the upload
    // started another exchange.
    EXPECT_EQ(Requests("upload/order/info"), 2u);
    auto second = engine::JsonMapper::ToData(server.Last("upload/order/info")->json);
    OderRecordList sent = engine::JsonMapper::ToObject<OderRecordList>(second["content"].dump());
    ASSERT_EQ(sent.list.size(), 1u);
    EXPECT_EQ(sent.list[0].local_oder, "b");
}

// The stopped request gives no answer, so nothing in the normal answer path can mark it as
// finished; the next upload of the same kind must still start.
TEST_F(BackgroundDownloadTest, UploadStoppedAtALogoutDoesNotBlockTheNextOne) {
    user->failList = std::make_shared<OderRecordList>(OderRecordList{{Order("a")}});
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})").Delay(300));
    Send(M::Msg_UploadPay, 2);
    ASSERT_TRUE(RunUntil([&] { return Requests("upload/order/info") == 1; }));
    HttpNetWork::GetInstance()->StopAllRequest();  // as the relogin does; the answer never arrives
    HttpNetWork::isLogin = false;
    // Lets the agent run a frame while the player is logged out, before the login returns.
    Frame();
    HttpNetWork::isLogin = true;
    server.SetReply("upload/order/info", Reply::Json(R"({"code":"200","success":"true"})"));
    Send(M::Msg_UploadPay, 2);
    ASSERT_TRUE(RunUntil([&] { return user->failList->list.empty(); }));
    EXPECT_EQ(Requests("upload/order/info"), 2u);
}

TEST_F(BackgroundDownloadTest, RetryDelaysDoubleUpToTheirCap) {
    // Starts at half a second and doubles: index 5 gives 16, index 6 would give 32 and is held at
    // 30, as are the later ones.
    const std::vector<float> expected = {0.5f, 1, 2, 4, 8, 16, 30, 30, 30};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(BackgroundDownload::RetryDelay(static_cast<int>(i)), expected[i]) << i;
}

// The same rule as for orders, applied to mail ids: a refusal keeps the list, and an accepted
// upload removes what it carried.
TEST_F(BackgroundDownloadTest, ReadMailsGoUpJoinedAndOnlyTheDeliveredOnesLeave) {
    cache->readEmails = {"a", "b", "c"};
    server.SetReply("email/read", Reply::Json(R"({"code":"9","success":"false"})"));
    Send(M::Msg_UploadReadEmail);
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("reademail"); }));
    EXPECT_EQ(engine::JsonMapper::ToData(server.Last("email/read")->json)["read_list"], "a,b,c");
    EXPECT_EQ(cache->readEmails.size(), 3u);

    server.SetReply("email/read", Reply::Json(R"({"code":"200","success":"true"})").Delay(200));
    // The second request is the retry with a, b and c. Waiting for it makes sure that "d" is added
    // after the upload was built.
    ASSERT_TRUE(RunUntil([&] { return Requests("email/read") == 2; }));
    cache->readEmails.push_back("d");  // read while the upload is under way
    ASSERT_TRUE(RunUntil([&] { return cache->readEmails.size() == 1; }));
    EXPECT_EQ(cache->readEmails, std::vector<std::string>{"d"});
}

TEST_F(BackgroundDownloadTest, PurchaseTokenIsStoredFromAnAcceptedAnswerAndRetriedOtherwise) {
    server.SetReply("shareit/token", Reply::Json("", 500));
    PurchaseDataCache::RudorToken = "old";
    Send(M::Msg_RequestRudorToken);
    // Checked before any frame runs: an old token must not stay readable while the new one is
    // being fetched.
    EXPECT_FALSE(PurchaseDataCache::RudorToken) << "cleared at once";
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("rudortoken"); }));
    server.SetReply("shareit/token",
                    Reply::Json(R"({"code":"200","success":"true","data":{"token":"T-1"}})"));
    ASSERT_TRUE(RunUntil([&] { return PurchaseDataCache::RudorToken.has_value(); }));
    EXPECT_EQ(*PurchaseDataCache::RudorToken, "T-1");
    EXPECT_FALSE(agent->IsRetryPending("rudortoken"));

    // Logged out, the request still clears "T-1" but sends nothing, so the token stays empty.
    HttpNetWork::isLogin = false;
    size_t before = server.RequestCount();
    Send(M::Msg_RequestRudorToken);
    RunFor(1.0f);
    EXPECT_FALSE(PurchaseDataCache::RudorToken);
    EXPECT_EQ(server.RequestCount(), before);
}

// The chain under test is lookup, failure, retry, filled cache, then the country report to the
// game server. The report carries the country and address from the lookup answer, so it has to
// come after the cache is filled.
TEST_F(BackgroundDownloadTest, AddressLookupFillsTheCacheAndReportsTheCountry) {
    engine::Settings::Set("ip_lookup_url", server.hostUrl());
    server.SetReply("/prod/getAddressInfo", Reply::Raw("", 503));
    engine::LogCapture cap;
    Send(M::Msg_UploadCountry);
    ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("iplookup"); }));
    EXPECT_TRUE(cap.Contains("IP: NetError!!!!!!!!!!: 503"));
    // A failed lookup must leave no address behind.
    EXPECT_EQ(IPManager::GetIP(), "");

    server.SetReply(
        "/prod/getAddressInfo",
        Reply::Raw(R"({"status":"success","data":{"country":"DE","timezone":"1","ip":"203.0.113.7"}})"));
    ASSERT_TRUE(RunUntil([&] { return Requests("user/country/edit") == 1; }));
    // The lookup is a plain GET, unlike the form posted to the game server.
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
    // The first retry delay is 0.5 seconds, so two seconds would show a second lookup if one had
    // been scheduled.
    RunFor(2.0f);
    EXPECT_FALSE(agent->IsRetryPending("iplookup"));
    // The first lookup does go out, since the fake server can be reached in spite of the simulated
    // state; the state decides whether it is repeated.
    EXPECT_EQ(Requests("/prod/getAddressInfo"), 1u);
}

}  // namespace
