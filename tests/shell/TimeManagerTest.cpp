#include "shell/TimeManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "rewards/RewardCache.h"
#include "rewards/RewardRecords.h"
#include "shell/MessageDefine.h"
#include "shell/WidgetTestSupport.h"

using engine::Clock;
using engine::DateTime;
using engine::Engine;
using engine::PlayerPrefs;

namespace {

struct Moment {
    int year, month, day, hour, minute;
};

class TimeManagerTest : public WidgetTest {
protected:
    static constexpr float kDt = 0.25f;

    TimeManager* AddManager() {
        auto* tm = engine::GameObject::Create("SDKManager")->AddComponent<TimeManager>();
        Frame(kDt);  // Start: the start bookkeeping
        return tm;
    }
    static void At(const Moment& m, int offset = 0) {
        Clock::SetLocalOffsetSeconds(offset);
        Clock::SetFake(LocalMillis(m.year, m.month, m.day, m.hour, m.minute, 0, offset));
    }
    static void Pause(const Moment& m, int offset = 0) {
        At(m, offset);
        Engine::SendApplicationPause(true);
        Engine::SendApplicationFocus(false);
    }
    static void Resume(const Moment& m, int offset = 0) {
        At(m, offset);
        Engine::SendApplicationPause(false);
        Engine::SendApplicationFocus(true);
    }
    static DateTime Local(const Moment& m) { return DateTime(m.year, m.month, m.day, m.hour, m.minute, 0); }
    // Runs frames until `seconds` of real time have passed; returns the real time of each message.
    std::vector<float> RunAndTime(const std::vector<MsgData>& messages, float seconds) {
        std::vector<float> at;
        size_t seen = messages.size();
        for (float t = 0; t < seconds; t += kDt) {
            Frame(kDt);
            for (; seen < messages.size(); ++seen) at.push_back(engine::Time::realtimeSinceStartup());
        }
        return at;
    }
};

TEST_F(TimeManagerTest, AwayTimeAndNextDayReturnFollowTheLocalWallClock) {
    struct Case {
        const char* name;
        Moment pause, resume;
        int offset;
        int time2Last;
        bool counted;
    };
    const Case cases[] = {
        {"pause 23:59, resume 00:01 the next day", {2026, 6, 15, 23, 59}, {2026, 6, 16, 0, 1}, 0, 120, true},
        {"across local midnight at UTC+8", {2026, 6, 15, 23, 59}, {2026, 6, 16, 0, 1}, 8 * 3600, 120, true},
        {"same day", {2026, 6, 15, 9, 0}, {2026, 6, 15, 21, 0}, 0, 12 * 3600, false},
        {"two days later", {2026, 6, 15, 12, 0}, {2026, 6, 17, 12, 0}, 0, 2 * 86400, false},
        {"next day, almost two days later",
         {2026, 6, 15, 0, 0},
         {2026, 6, 16, 23, 59},
         0,
         86400 + 86340,
         true},
        {"31 December to 1 January", {2026, 12, 31, 23, 0}, {2027, 1, 1, 1, 0}, 0, 7200, true},
        {"wall clock set back", {2026, 6, 15, 12, 0}, {2026, 6, 14, 12, 0}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        At(c.pause, c.offset);
        AddManager();
        Pause(c.pause, c.offset);
        EXPECT_EQ(PlayerPrefs::GetString("offline_time"),
                  std::to_string(LocalMillis(c.pause.year, c.pause.month, c.pause.day, c.pause.hour,
                                             c.pause.minute, 0, c.offset) /
                                 1000));
        Resume(c.resume, c.offset);
        EXPECT_EQ(TimeManager::time2Last, c.time2Last);
        EXPECT_EQ(TimeManager::OfflineTime, Local(c.pause));
        EXPECT_EQ(TimeManager::OnlineTime, Local(c.resume));
        EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), c.counted ? 1 : 0);
    }
}

TEST_F(TimeManagerTest, NoRecordedPauseMeansNoAwayTime) {
    for (const char* stored : {"", "not a number", "12.5"}) {
        SCOPED_TRACE(stored);
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        if (*stored) PlayerPrefs::SetString("offline_time", stored);
        AddManager();
        EXPECT_EQ(TimeManager::time2Last, 0);
        EXPECT_EQ(TimeManager::OfflineTime, TimeManager::OnlineTime);
        EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), 0);
    }
}

TEST_F(TimeManagerTest, EachRecordedPauseCountsAsAtMostOneReturn) {
    At({2026, 6, 15, 20, 0});
    AddManager();
    Pause({2026, 6, 15, 23, 59});
    Resume({2026, 6, 16, 0, 1});
    EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), 1);

    // A system overlay takes the focus and gives it back: no pause was recorded in between.
    At({2026, 6, 16, 0, 30});
    Engine::SendApplicationFocus(false);
    Engine::SendApplicationFocus(true);
    EXPECT_EQ(TimeManager::time2Last, 31 * 60);
    EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), 1);

    // A new process on the same device, without a pause since.
    Engine::Reset();
    PlayerPrefs::ReloadForTests();
    At({2026, 6, 16, 1, 0});
    AddManager();
    EXPECT_EQ(TimeManager::time2Last, 61 * 60);
    EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), 1);

    // The next pause counts again on the day after it.
    Pause({2026, 6, 16, 22, 0});
    Resume({2026, 6, 17, 8, 0});
    EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), 2);
}

TEST_F(TimeManagerTest, MilestoneReturnsAreAnnouncedOncePerInstallation) {
    struct Case {
        int stored;
        const char* flag;
        int flagBefore;
        const char* log;  // null: no milestone line
        int flagAfter;
    };
    const Case cases[] = {
        {2, "continue3", 0, "AAAAAAAAA----发送连续3天登陆事件", 1},
        // The third-return event goes out every time; only its first-time companion waits for the flag.
        {2, "continue3", 1, "AAAAAAAAA----发送连续3天登陆事件", 1},
        {6, "continue7", 0, "AAAAAAAAA----发送连续7天登陆事件", 1},
        {6, "continue7", 1, nullptr, 1},
        {9, "continue10", 0, "AAAAAAAAA----发送连续10天登陆事件", 1},
        {9, "continue10", 1, nullptr, 1},
        {4, "continue3", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.flag + "=" + std::to_string(c.flagBefore));
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("continue", c.stored);
        PlayerPrefs::SetInt(c.flag, c.flagBefore);
        At({2026, 6, 15, 20, 0});
        AddManager();
        Pause({2026, 6, 15, 21, 0});
        engine::LogCapture cap;
        Resume({2026, 6, 16, 9, 0});
        EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), c.stored + 1);
        EXPECT_EQ(PlayerPrefs::GetInt(c.flag, 0), c.flagAfter);
        if (c.log)
            EXPECT_TRUE(cap.Contains(c.log));
        else
            EXPECT_FALSE(cap.Contains("AAAAAAAAA----"));
    }
}

TEST_F(TimeManagerTest, BoardAndLadderCountdownsEndOnceAfterTheirDuration) {
    struct Case {
        const char* name;
        void (*start)(int);
        const char* message;
        bool* running;
        float* left;
    };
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
            Engine::Reset();
            auto& sent = Record(c.message);
            AddManager();
            Frames(3, kDt);
            float started = engine::Time::realtimeSinceStartup();
            c.start(seconds);
            EXPECT_TRUE(*c.running);
            auto at = RunAndTime(sent, 1.5f);
            if (seconds > 0) {
                EXPECT_TRUE(at.empty());
                EXPECT_GT(*c.left, 0.0f);
                EXPECT_LE(*c.left, static_cast<float>(seconds));
                auto later = RunAndTime(sent, 6.0f);
                at.insert(at.end(), later.begin(), later.end());
            }
            ASSERT_EQ(at.size(), 1u);
            EXPECT_GT(at[0], started + static_cast<float>(seconds));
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
    RunAndTime(sent, 1.5f);
    float restarted = engine::Time::realtimeSinceStartup();
    TimeManager::ServerSetNationalRankTime(5);
    EXPECT_EQ(TimeManager::RankTime, 5.0f);
    auto at = RunAndTime(sent, 8.0f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GT(at[0], restarted + 5.0f);
}

TEST_F(TimeManagerTest, BonusBecomesReadyWhenItsWholeSecondsRunOut) {
    auto& dots = Record(MessageDefine::Msg_InitDot);
    AddManager();
    auto bonus = std::make_shared<BonusData>();
    bonus->reset_time = 3;
    RewardCache::Instance()->bonusData = bonus;
    float started = engine::Time::realtimeSinceStartup();
    TimeManager::ServerSetBonusTime();
    auto at = RunAndTime(dots, 2.0f);
    EXPECT_TRUE(at.empty());
    EXPECT_GE(TimeManager::RetBonusTime, 1);
    EXPECT_LE(TimeManager::RetBonusTime, 2);
    at = RunAndTime(dots, 4.0f);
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
    EXPECT_TRUE(TimeManager::serverSetBonusTime);
    EXPECT_FALSE(RewardCache::Instance()->bonus);
}

TEST_F(TimeManagerTest, MomentsAndCountdownsRunOnRealTimeDuringSlowMotion) {
    auto& sent = Record(MessageDefine::Msg_ResetRank);
    AddManager();
    engine::Time::SetTimeScale(0.1f);
    TimeManager::ServerSetCardTime();
    TimeManager::GetFreeMatchMoment = engine::Time::realtimeSinceStartup();
    TimeManager::ServerSetNationalRankTime(2);
    auto at = RunAndTime(sent, 4.0f);
    EXPECT_NEAR(TimeManager::GetCardThroughTime(), 4.0f, 0.01f);
    EXPECT_NEAR(TimeManager::GetFreeMatchThroughTime(), 4.0f, 0.01f);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(TimeManagerTest, SessionEventGoesOutOnceAtTheFirstStepAfter335Seconds) {
    AddManager();
    Engine::RunFor(333.0f, 0.5f);
    EXPECT_FALSE(TimeManager::sessionSended);
    Engine::RunFor(3.0f, 0.5f);
    EXPECT_TRUE(TimeManager::sessionSended);
    Pause({2026, 6, 15, 12, 10});
    Resume({2026, 6, 15, 12, 20});
    EXPECT_TRUE(TimeManager::sessionSended);
}

}  // namespace
