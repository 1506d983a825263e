// The duel's background refresh: the challenge history from the game server.
#include <gtest/gtest.h>

#include "duel/DuelCache.h"
#include "net/BackgroundDownloadTestSupport.h"

namespace {

using DuelRefreshesTest = BackgroundDownloadTest;

// An empty list must still fill the cache: the check is for a non-null challengeData, not for
// entries, and a single request has to be enough.
TEST_F(DuelRefreshesTest, TheChallengeHistoryComesFromTheServer) {
    server.SetReply("challenge/career", Reply::Json(R"({"code":"200","success":"true","data":{"list":[]}})"));
    ExpectEachAnswersWithTheCacheFilled(
        {{M::Msg_ChallengeCareer, [] { return DuelCache::Instance()->challengeData != nullptr; }}});
    EXPECT_EQ(Requests("challenge/career"), 1u);
}

TEST_F(DuelRefreshesTest, LoggedOutItAnswersFalseAtOnceWithoutAsking) {
    ExpectLoggedOutAnswersFalseWithoutReading({{M::Msg_ChallengeCareer, ""}});
    // The extra frames give a request that starts late time to show before the count is checked.
    RunFor(0.3f);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(DuelCache::Instance()->challengeData);
}

}  // namespace
