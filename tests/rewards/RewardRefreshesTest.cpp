// The reward features' background refreshes: chests, star boxes, festival chests, the daily reward, the
// free coins and the random gift.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "net/BackgroundDownloadTestSupport.h"
#include "rewards/ChestBoxes.h"
#include "rewards/RewardCache.h"
#include "shell/TimeManager.h"

namespace {

using RewardRefreshesTest = BackgroundDownloadTest;

TEST_F(RewardRefreshesTest, EachRefreshAnswersItsCompletionMessageWithTheCacheFilled) {
    // Within the first minute of the run the random gift would be answered from the cache, which
    // is still empty here, and so with false.
    PassThrottle();
    RewardCache* rewards = RewardCache::Instance();
    ExpectEachAnswersWithTheCacheFilled({
        {M::Msg_RequestBoxInfo,
         [&] {
             return rewards->freeBoxData && rewards->masterBoxData && rewards->PVPBoxs &&
                    rewards->PVPBoxs->size() == 2;
         }},
        {M::Msg_RequestStarInfo, [&] { return rewards->starData != nullptr; }},
        {M::Msg_RequestHalloweenBoxInfo,
         [&] { return rewards->halloweenBoxList && TimeManager::ServerSetHalloweenBoxMoment > 0; }},
        {M::Msg_RequestRandomInfo, [&] { return rewards->randomData && rewards->day_active; }},
    });
}

TEST_F(RewardRefreshesTest, LoggedOutRequestsAnswerFalseAtOnceWithoutReadingAnything) {
    PassThrottle();
    ExpectLoggedOutAnswersFalseWithoutReading({{M::Msg_RequestBoxInfo, "chest"},
                                               {M::Msg_RequestStarInfo, "star"},
                                               {M::Msg_RequestHalloweenBoxInfo, "halloweenchest"},
                                               {M::Msg_RequestRandomInfo, "dayactive"}});
    // The bonus and daily requests are checked by their load counts and by the empty cache alone;
    // no completion message is looked at for them.
    HttpNetWork::isLogin = false;
    for (const auto& [request, doc] : std::vector<std::pair<const char*, const char*>>{
             {M::Msg_RequestBonusInfo, "freecoin"}, {M::Msg_RequestDailyInfo, "day"}}) {
        Send(request);
        EXPECT_EQ(engine::Resources::LoadCount(std::string("json/") + doc), 0) << request;
    }
    RewardCache* rewards = RewardCache::Instance();
    // A single filled record makes the whole expression true, so this one check covers all six.
    EXPECT_FALSE(rewards->freeBoxData || rewards->starData || rewards->bonusData || rewards->dailyData ||
                 rewards->randomData || rewards->halloweenBoxList);
    EXPECT_EQ(TimeManager::ServerSetHalloweenBoxMoment, 0.0f);
}

TEST_F(RewardRefreshesTest, RefusedOrDamagedAnswersAnswerFalseAndKeepTheCache) {
    // The body breaks off after its data key, so it cannot be parsed although its code says 200.
    ExpectRefusedAnswersFalse({
        {M::Msg_RequestStarInfo, "star", R"({"code":"200","data":)"},
    });
    // The chests: the server refuses, the device has no record of its own yet and the shipped seed is refused.
    server.SetReply("chest/info", Reply::Json(R"({"code":"500","success":"false"})"));
    // The seed claims success and has a data object, but with code 500 and nothing inside that
    // must not be enough to fill the cache.
    Answer("chest", R"({"code":"500","success":"true","data":{}})");
    Send(M::Msg_RequestBoxInfo);
    ASSERT_TRUE(RunUntil([&] { return messages.Count(Done(M::Msg_RequestBoxInfo)) == 1; }));
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestBoxInfo)), std::vector<bool>{false});
    EXPECT_FALSE(RewardCache::Instance()->freeBoxData || RewardCache::Instance()->starData);
}

TEST_F(BackgroundDownloadTest, ChestRequestRightAfterTheDuelResultAnswersWithoutAsking) {
    server.SetReply("chest/info", Reply::Json(Shipped("chest")));
    engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT", 7);
    // The flag is good for one request. The first Send answers true inside the call, leaves the
    // server alone and clears it; the second one then goes out and raises the request count from 0
    // to 1.
    BackgroundDownload::justGotBoxInfo = true;
    Send(M::Msg_RequestBoxInfo);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestBoxInfo)), std::vector<bool>{true});
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(BackgroundDownload::justGotBoxInfo);
    Send(M::Msg_RequestBoxInfo);
    ASSERT_TRUE(RunUntil([&] { return messages.Count(Done(M::Msg_RequestBoxInfo)) == 2; }));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestBoxInfo)), (std::vector<bool>{true, true}));
    ASSERT_TRUE(RewardCache::Instance()->masterBoxData);
    EXPECT_EQ(RewardCache::Instance()->masterBoxData->progress, 7)
        << "the master chest's progress is the local win count";
}

// Without the server's chest info the device's own record stands; the shipped answer only seeds a first
// record, so what was opened since never comes back.
TEST_F(BackgroundDownloadTest, WithoutTheServersChestInfoTheDevicesRecordStands) {
    // The server refuses both requests, so what differs between them is whether the device already
    // has a record.
    server.SetReply("chest/info", Reply::Json(R"({"code":"500","success":"false"})"));
    Send(M::Msg_RequestBoxInfo);
    ASSERT_TRUE(RunUntil([&] { return messages.Count(Done(M::Msg_RequestBoxInfo)) == 1; }));
    EXPECT_EQ(engine::Resources::LoadCount("json/chest"), 1);  // a first start: the seed
    ASSERT_TRUE(RewardCache::Instance()->PVPBoxs);
    const size_t seeded = RewardCache::Instance()->PVPBoxs->size();
    ASSERT_GT(seeded, 0u);
    RewardCache::Instance()->PVPBoxs->erase(RewardCache::Instance()->PVPBoxs->begin());  // one opened
    ASSERT_TRUE(ChestBoxes::SaveLocal());
    // The cached list has already lost its first box, so it has to go: only then does the second
    // request show what SaveLocal wrote.
    RewardCache::Instance()->ClearPerLogin();
    Send(M::Msg_RequestBoxInfo);
    ASSERT_TRUE(RunUntil([&] { return messages.Count(Done(M::Msg_RequestBoxInfo)) == 2; }));
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestBoxInfo)), (std::vector<bool>{true, true}));
    // Still one load, so the seed was not read a second time and could not bring the opened box
    // back.
    EXPECT_EQ(engine::Resources::LoadCount("json/chest"), 1);
    ASSERT_TRUE(RewardCache::Instance()->PVPBoxs);
    EXPECT_EQ(RewardCache::Instance()->PVPBoxs->size(), seeded - 1);
}

TEST_F(BackgroundDownloadTest, ThrottledRandomGiftRequestIsAnsweredAtOnceFromTheCache) {
    Answer("dayactive", Shipped("dayactive"));
    Send(M::Msg_RequestRandomInfo);  // within the first minute of the run
    // The answer tells whether a gift is cached, not whether a refresh ran: false here with an
    // empty cache, true for the third request below, which is throttled as well.
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestRandomInfo)), std::vector<bool>{false});
    EXPECT_EQ(engine::Resources::LoadCount("json/dayactive"), 0);

    PassThrottle();
    Send(M::Msg_RequestRandomInfo);
    Send(M::Msg_RequestRandomInfo);  // throttled again, now with data in the cache
    EXPECT_EQ(engine::Resources::LoadCount("json/dayactive"), 1);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestRandomInfo)), (std::vector<bool>{false, true, true}));
    // Left set, the flag would mark a request as still running after all three had been answered.
    EXPECT_FALSE(agent->isRequestingRandomGift);
}

TEST_F(BackgroundDownloadTest, RandomGiftOfAnUnknownCategoryIsSwitchedOffInTheAnswerAndTheCache) {
    // For a known item the cached flag ends as offered or cachedBefore, which makes the last two
    // rows true. An unknown item forces it to false even though it was offered and cached as true.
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
        // The cache is shared by the rows, so the flag is set anew; otherwise a row would start
        // from the result of the one before.
        RewardCache::Instance()->day_active = c.cachedBefore;
        // Needed in each row: a throttled request would be answered from the previous row's gift
        // without reading the new answer.
        PassThrottle();
        Send(M::Msg_RequestRandomInfo);
        ASSERT_TRUE(RewardCache::Instance()->randomData);
        EXPECT_EQ(RewardCache::Instance()->day_active, c.cachedAfter);
        // The offer is stored twice, in the cache's flag and in the answer's own, and a reader of
        // either must find it switched off.
        if (!c.cachedAfter) {
            EXPECT_FALSE(RewardCache::Instance()->randomData->day_active);
        }
    }
}

TEST_F(BackgroundDownloadTest, DailyCounterIsCreatedAndWrapsAtSevenBeforeItIsCopied) {
    struct Case {
        int stored;  // -1: no preference
        int days;
    };
    // A missing counter is created as 0, 3 stays 3 and 7 wraps to 0. The preference is corrected
    // along with the record, so both show the same day afterwards.
    for (const Case& c : std::vector<Case>{{-1, 0}, {3, 3}, {7, 0}}) {
        SCOPED_TRACE(c.stored);
        // The key left by the previous row has to go so that -1 really means absent. Reading it
        // back with a default of -1 then shows whether the request created it.
        engine::PlayerPrefs::DeleteKey("NewDailyRewardCurrentDay");
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("NewDailyRewardCurrentDay", c.stored);
        Send(M::Msg_RequestDailyInfo);
        ASSERT_TRUE(RewardCache::Instance()->dailyData);
        EXPECT_EQ(RewardCache::Instance()->dailyData->receive_days, c.days);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("NewDailyRewardCurrentDay", -1), c.days);
    }
    // The record of the last row would otherwise still be there, and the check for an empty cache
    // after the refused answer would fail.
    RewardCache::Instance()->dailyData.reset();
    Answer("day", R"({"code":"500","data":{"receive_days":2}})");
    engine::LogCapture cap;
    Send(M::Msg_RequestDailyInfo);
    EXPECT_FALSE(RewardCache::Instance()->dailyData);
    EXPECT_TRUE(cap.Contains("请求每日奖励出错：500"));
}

TEST_F(BackgroundDownloadTest, FailingRefreshRetriesWithBackOffAndGivesUp) {
    Answer("freecoin", R"({"code":"500","success":"false"})");
    Send(M::Msg_RequestBonusInfo);
    const float dt = 0.05f;
    std::vector<float> arrivals;
    // 2600 frames of 0.05 s make 130 s of game time, enough for kMaxRetries requests to arrive and
    // for one too many to show in the size check.
    for (int frame = 0; frame < 2600; ++frame) {
        // Replies need real time while the clock is simulated; waiting here keeps the clock from
        // running ahead of them and stretching the measured gaps.
        engine::WebRequest::WaitForActivity(2);
        Frame(dt);
        // The time noted is that of the frame in which the request was seen, so an arrival is
        // known to about one frame.
        if (Requests("reward/freeCoin/info") > arrivals.size()) arrivals.push_back(engine::Time::time());
    }
    ASSERT_EQ(arrivals.size(), static_cast<size_t>(BackgroundDownload::kMaxRetries));
    float previous = 0;
    for (size_t i = 0; i < arrivals.size(); ++i) {
        // The first gap counts from time 0 and is compared with RetryDelay(0), each later one from
        // the arrival before it. The lower bound forgives one frame of rounding, the upper one
        // leaves 0.5 s for the reply, since the next delay can start only after the failure is
        // known.
        float gap = arrivals[i] - previous;
        float delay = BackgroundDownload::RetryDelay(static_cast<int>(i));
        EXPECT_GE(gap, delay - dt) << "retry " << i;
        EXPECT_LE(gap, delay + 0.5f) << "retry " << i;
        previous = arrivals[i];
    }
    EXPECT_FALSE(agent->IsRetryPending("bonus"));
    EXPECT_FALSE(RewardCache::Instance()->bonusData);
}

TEST_F(BackgroundDownloadTest, RetriesStopOnLogoutAndWithTheirOwner) {
    Answer("freecoin", R"({"code":"500","success":"false"})");
    // The logout case comes first because the other one destroys the agent's object, after which
    // no request could be sent through it.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "owner destroyed" : "logged out");
        HttpNetWork::isLogin = true;
        size_t before = Requests("reward/freeCoin/info");
        Send(M::Msg_RequestBonusInfo);
        ASSERT_TRUE(RunUntil([&] { return Requests("reward/freeCoin/info") == before + 1; }));
        // The interruption must hit a retry that is already waiting; earlier it would hit the
        // request still under way.
        ASSERT_TRUE(RunUntil([&] { return agent->IsRetryPending("bonus"); }));
        if (destroy) {
            engine::Object::Destroy(agent->gameObject());
        } else {
            HttpNetWork::isLogin = false;
        }
        RunFor(40.0f, 0.1f);
        EXPECT_EQ(Requests("reward/freeCoin/info"), before + 1);
        // After the destroy case agent refers to a destroyed object, so it is asked only when the
        // owner is still there.
        if (!destroy) {
            EXPECT_FALSE(agent->IsRetryPending("bonus"));
        }
    }
}

TEST_F(RewardRefreshesTest, FreeCoinsAreReadFromTheirAnswerAndStartTheirCountdown) {
    Send(M::Msg_RequestBonusInfo);
    // No frame is run in between: the record is filled by the time Send returns.
    ASSERT_TRUE(RewardCache::Instance()->bonusData);
    EXPECT_TRUE(RewardCache::Instance()->bonus);
    EXPECT_TRUE(TimeManager::serverSetBonusTime);
}

TEST_F(RewardRefreshesTest, AFreshBonusAnswerDoesNotReopenAClaimWhoseCountdownRuns) {
    Send(M::Msg_RequestBonusInfo);
    // Holding the record itself lets the comparison below tell the same object from a new one with
    // equal fields. A replacement would also show receive as true again, as it is after this first
    // request.
    auto held = RewardCache::Instance()->bonusData;
    ASSERT_TRUE(held && held->receive);
    // A claim: the record closes and its countdown starts.
    held->receive = false;
    held->reset_time = 3600;
    TimeManager::ServerSetBonusTime();
    RewardCache::Instance()->bonus = false;

    Send(M::Msg_RequestBonusInfo);  // the shipped answer says the coins are ready
    EXPECT_EQ(RewardCache::Instance()->bonusData, held) << "the panel keeps the record it shows";
    EXPECT_FALSE(held->receive);
    EXPECT_EQ(held->reset_time, 3600);
    EXPECT_FALSE(RewardCache::Instance()->bonus);
}

}  // namespace
