// The platform's background refreshes: the ad limit and the interstitial rules.
#include <gtest/gtest.h>

#include "net/BackgroundDownloadTestSupport.h"
#include "platform/InterstitialController.h"
#include "platform/PlatformCache.h"

namespace {

class PlatformRefreshesTest : public BackgroundDownloadTest {
protected:
    // The interstitial rules live in statics that outlast a test, so they are cleared both before
    // and after each one. Teardown undoes setup in reverse order and clears them while the base
    // fixture still stands.
    void SetUp() override {
        BackgroundDownloadTest::SetUp();
        InterstitialController::ResetForTests();
    }
    void TearDown() override {
        InterstitialController::ResetForTests();
        BackgroundDownloadTest::TearDown();
    }
};

TEST_F(PlatformRefreshesTest, AdLimitAndAdConfigurationAreReadFromTheirAnswers) {
    HttpNetWork::isLogin = false;
    // The 3 travels with the message and ends up in loseAdCout, while ad_limit does not come from
    // the message.
    Send(M::Msg_RequestAdLimitInfo, 3);
    EXPECT_EQ(agent->loseAdCout, 3);
    ASSERT_TRUE(PlatformCache::Instance()->AdData) << "the advert limit is read when logged out too";
    EXPECT_EQ(PlatformCache::Instance()->AdData->ad_limit, 20);

    HttpNetWork::isLogin = true;
    Send(M::Msg_RequestInterstitialConfig);
    ASSERT_TRUE(InterstitialController::AllConditions);
    EXPECT_EQ(InterstitialController::AllConditions->size(), 4u);
}

TEST_F(PlatformRefreshesTest, LoggedOutTheAdConfigurationIsNotRead) {
    HttpNetWork::isLogin = false;
    Send(M::Msg_RequestInterstitialConfig);
    // A load count of 0 shows that the refresh stopped before touching the file, not that it read
    // the file and dropped the result.
    EXPECT_EQ(engine::Resources::LoadCount("json/Adconfig"), 0);
    EXPECT_FALSE(InterstitialController::AllConditions);
}

}  // namespace
