// The free-coin countdown, as the rewards register it with TimeManager.
#include <memory>

#include "data/DataCache.h"
#include "data/PlayerDataTestSupport.h"
#include "rewards/RewardCache.h"
#include "rewards/RewardRecords.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManagerTestSupport.h"

namespace {

TEST_F(TimeManagerTest, BonusBecomesReadyWhenItsWholeSecondsRunOut) {
    auto& dots = Record(MessageDefine::Msg_InitDot);
    AddManager();
    auto bonus = std::make_shared<BonusData>();
    bonus->reset_time = 3;
    RewardCache::Instance()->bonusData = bonus;
    float started = engine::Time::realtimeSinceStartup();
    TimeManager::ServerSetBonusTime();
    // After two of the three seconds no message may have been sent, and one or two whole seconds
    // are left.
    auto at = RunAndTime(dots, 2.0f);
    EXPECT_TRUE(at.empty());
    EXPECT_GE(TimeManager::RetBonusTime, 1);
    EXPECT_LE(TimeManager::RetBonusTime, 2);
    at = RunAndTime(dots, 4.0f);
    // Four more seconds run well past the end, so a size of exactly one also shows that the
    // message isn't repeated once the countdown is over.
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GE(at[0], started + 3.0f);
    EXPECT_EQ(TimeManager::RetBonusTime, 0);
    EXPECT_FALSE(TimeManager::serverSetBonusTime);
    EXPECT_TRUE(RewardCache::Instance()->bonus);
    EXPECT_TRUE(bonus->receive);
}

TEST_F(TimeManagerTest, BonusCountdownWaitsWhileThereIsNoBonusAnswer) {
    auto& dots = Record(MessageDefine::Msg_InitDot);
    AddManager();
    TimeManager::ServerSetBonusTime();
    RunAndTime(dots, 4.0f);
    EXPECT_TRUE(dots.empty());
    // The request stays set while bonusData is missing, so the countdown isn't taken as finished
    // and the coins aren't reported as ready.
    EXPECT_TRUE(TimeManager::serverSetBonusTime);
    EXPECT_FALSE(RewardCache::Instance()->bonus);
}

class FreeCoinLoginTest : public PlayerDataTest {};

TEST_F(FreeCoinLoginTest, TheLoginAnswerSaysWhetherTheFreeCoinsAreReady) {
    UserData* user = Restart();
    // True comes first so that the second answer has to clear a flag that is already set; starting
    // with false could pass without anything being written.
    for (bool ready : {true, false}) {
        ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"freeCoin", ready}})));
        EXPECT_EQ(RewardCache::Instance()->bonus, ready);
    }
}

}  // namespace
