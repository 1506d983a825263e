// The rank pages' background refreshes: the boards and the ladder.
#include <gtest/gtest.h>

#include <vector>

#include "home/RankCache.h"
#include "net/BackgroundDownloadTestSupport.h"
#include "shell/TimeManager.h"

namespace {

using RankRefreshesTest = BackgroundDownloadTest;

TEST_F(RankRefreshesTest, EachRefreshAnswersItsCompletionMessageWithTheCacheFilled) {
    RankCache* rank = RankCache::Instance();
    // A filled cache is not enough for the global board and the rank info. Their answers must also
    // set the countdown's length to 259200 seconds, which is three days (3 * 86400).
    ExpectEachAnswersWithTheCacheFilled({
        {M::Msg_RequestGlobalInfo, [&] { return rank->globalData && TimeManager::RankTime == 259200.0f; }},
        {M::Msg_RequestNationalInfo, [&] { return rank->nationalData != nullptr; }},
        {M::Msg_RequestLadderInfo, [&] { return rank->rankCheckOutData != nullptr; }},
        {M::Msg_RequestRankInfo,
         [&] { return rank->rankLevelData && TimeManager::RankLevelTime == 259200.0f; }},
    });
}

TEST_F(RankRefreshesTest, LoggedOutRequestsAnswerFalseAtOnceWithoutReadingAnything) {
    ExpectLoggedOutAnswersFalseWithoutReading({{M::Msg_RequestGlobalInfo, "rankglobal"},
                                               {M::Msg_RequestNationalInfo, "ranknational"},
                                               {M::Msg_RequestLadderInfo, "ladder"},
                                               {M::Msg_RequestRankInfo, "rank"}});
}

TEST_F(RankRefreshesTest, ADamagedAnswerAnswersFalseAndKeepsTheCache) {
    // The body is well-formed JSON but an array, so it is refused for its shape and not for its
    // syntax.
    ExpectRefusedAnswersFalse({{M::Msg_RequestRankInfo, "rank", R"([1,2,3])"}});
    EXPECT_FALSE(RankCache::Instance()->rankLevelData);
}

TEST_F(RankRefreshesTest, RankAnswerOfDivisionZeroUnlocksALockedLadder) {
    // -1 stands for a locked ladder and 0 for its first division, so the answer has to raise the
    // level by one step and flag the unlock.
    cache->ladder_level = -1;
    cache->rules = std::vector<LadderRule>(7);
    Send(M::Msg_RequestRankInfo);
    EXPECT_TRUE(cache->UnlockJustNow);
    EXPECT_EQ(cache->ladder_level, 0);
    // The same answer also starts the ladder's countdown, since this is the flag that marks it as
    // running.
    EXPECT_TRUE(TimeManager::serverSetRankLevel);
}

}  // namespace
