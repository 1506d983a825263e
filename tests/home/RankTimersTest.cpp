// The rank boards' and the ladder's countdowns, as home registers them with TimeManager.
#include <string>

#include "engine/Engine.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManagerTestSupport.h"

using engine::Engine;

namespace {

TEST_F(TimeManagerTest, BoardAndLadderCountdownsEndOnceAfterTheirDuration) {
    struct Case {
        const char* name;
        void (*start)(int);
        const char* message;
        bool* running;
        float* left;
    };
    // Both boards share one message, one running flag and one remaining time, so they are two ways
    // to start the same countdown. The ladder has its own set.
    const Case cases[] = {
        {"national board", TimeManager::ServerSetNationalRankTime, MessageDefine::Msg_ResetRank,
         &TimeManager::serverSetRankTime, &TimeManager::RetRankTime},
        {"global board", TimeManager::ServerSetGlobalRankTime, MessageDefine::Msg_ResetRank,
         &TimeManager::serverSetRankTime, &TimeManager::RetRankTime},
        {"ladder", TimeManager::ServerSetRankLevelTime, MessageDefine::Msg_ResetRankLevel,
         &TimeManager::serverSetRankLevel, &TimeManager::RetRankLevelTime},
    };
    for (const Case& c : cases) {
        for (int seconds : {0, 3}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(seconds) + " s");
            // Each of the six runs starts from a fresh engine, and recording begins before the
            // manager exists so that no message is missed.
            Engine::Reset();
            auto& sent = Record(c.message);
            AddManager();
            Frames(3, kDt);
            float started = engine::Time::realtimeSinceStartup();
            c.start(seconds);
            EXPECT_TRUE(*c.running);
            auto at = RunAndTime(sent, 1.5f);
            // A countdown of 0 must end within the first 1.5 seconds. One of 3 must still be
            // silent then, with between 0 and 3 seconds left, and gets 6 more seconds to end.
            if (seconds > 0) {
                EXPECT_TRUE(at.empty());
                EXPECT_GT(*c.left, 0.0f);
                EXPECT_LE(*c.left, static_cast<float>(seconds));
                auto later = RunAndTime(sent, 6.0f);
                at.insert(at.end(), later.begin(), later.end());
            }
            ASSERT_EQ(at.size(), 1u);
            EXPECT_GT(at[0], started + static_cast<float>(seconds));
            // The end may come late by one second and two frames but never early: for 3 seconds it
            // falls after started + 3 and no later than started + 4 + 2 * kDt.
            EXPECT_LE(at[0], started + static_cast<float>(seconds) + 1.0f + 2 * kDt);
            EXPECT_FALSE(*c.running);
            EXPECT_EQ(*c.left, 0.0f);
        }
    }
}

TEST_F(TimeManagerTest, RestartingARunningCountdownTakesTheNewDuration) {
    auto& sent = Record(MessageDefine::Msg_ResetRank);
    AddManager();
    TimeManager::ServerSetNationalRankTime(2);
    // About half a second of the first countdown is left here. Had it survived the restart, its
    // message would come too early or as a second one.
    RunAndTime(sent, 1.5f);
    float restarted = engine::Time::realtimeSinceStartup();
    TimeManager::ServerSetNationalRankTime(5);
    EXPECT_EQ(TimeManager::RankTime, 5.0f);
    auto at = RunAndTime(sent, 8.0f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GT(at[0], restarted + 5.0f);
}

TEST_F(TimeManagerTest, MomentsAndCountdownsRunOnRealTimeDuringSlowMotion) {
    auto& sent = Record(MessageDefine::Msg_ResetRank);
    AddManager();
    engine::Time::SetTimeScale(0.1f);
    TimeManager::ServerSetCardTime();
    TimeManager::GetFreeMatchMoment = engine::Time::realtimeSinceStartup();
    TimeManager::ServerSetNationalRankTime(2);
    // At a scale of 0.1 these 4 real seconds are only 0.4 of game time, so a 2-second countdown
    // can end here only if it ignores the scale.
    auto at = RunAndTime(sent, 4.0f);
    EXPECT_NEAR(TimeManager::GetCardThroughTime(), 4.0f, 0.01f);
    EXPECT_NEAR(TimeManager::GetFreeMatchThroughTime(), 4.0f, 0.01f);
    EXPECT_EQ(at.size(), 1u);
}

}  // namespace
