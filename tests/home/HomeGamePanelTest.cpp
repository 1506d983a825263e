// What the home panel takes from a login answer.
#include <gtest/gtest.h>

#include "data/PlayerDataTestSupport.h"
#include "home/HomeGamePanel.h"

namespace {

class HomeGamePanelTest : public PlayerDataTest {
protected:
    // showAward is static and outlives the fixture, so it is cleared here for whichever test runs
    // next.
    void TearDown() override {
        HomeGamePanel::showAward = false;
        PlayerDataTest::TearDown();
    }
};

TEST_F(HomeGamePanelTest, TheLoginAnswersSocialRewardIsShownByThePanel) {
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"facebook_reward", true}})));
    EXPECT_TRUE(HomeGamePanel::showAward);
    // An answer without the reward must take the flag back down, not merely leave it unset.
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"facebook_reward", false}})));
    EXPECT_FALSE(HomeGamePanel::showAward);
}

}  // namespace
