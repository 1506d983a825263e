/*
 * Tests how recorded pauses become away time, a count of next-day returns and one-time events.
 * Pause and Resume move the fake clock first and then send the engine's messages; the results are
 * read from static fields of TimeManager and from PlayerPrefs. Stored values and the clock must be
 * in place before AddManager, because its first frame already does the bookkeeping. Prefs outlive
 * a manager, so loops that need a fresh start delete them along with resetting the engine.
 */
#include "shell/TimeManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManagerTestSupport.h"

using engine::Clock;
using engine::DateTime;
using engine::Engine;
using engine::PlayerPrefs;

namespace {

TEST_F(TimeManagerTest, AwayTimeAndNextDayReturnFollowTheLocalWallClock) {
    struct Case {
        const char* name;
        Moment pause, resume;
        int offset;
        int time2Last;
        bool counted;
    };
    // A return counts when its local date is exactly one day after that of the pause, however long
    // the absence was. From 00:00 on the 15th to 23:59 on the 16th is 172740 s and counts, while
    // 12 hours within one day and 48 hours across two do not. A clock set back gives 0 seconds
    // instead of a negative number.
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
        // The pause is stored as text in seconds, the clock's milliseconds divided by 1000.
        EXPECT_EQ(PlayerPrefs::GetString("offline_time"),
                  std::to_string(LocalMillis(c.pause.year, c.pause.month, c.pause.day, c.pause.hour,
                                             c.pause.minute, 0, c.offset) /
                                 1000));
        Resume(c.resume, c.offset);
        EXPECT_EQ(TimeManager::time2Last, c.time2Last);
        // Both are local wall times, so the UTC+8 case expects the same 23:59 and 00:01 as the
        // case without an offset.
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
        // The empty entry stands for a key that was never written. The other two are stored, but
        // as neither is a whole number they must act like a missing record.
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
    // From 23:59 to 00:30 is 31 minutes. The away time is still measured from the last recorded
    // pause, although that pause has already been counted.
    EXPECT_EQ(TimeManager::time2Last, 31 * 60);
    EXPECT_EQ(PlayerPrefs::GetInt("continue", 0), 1);

    // A new process on the same device, without a pause since.
    Engine::Reset();
    // The prefs are not deleted here, because the new manager must find both the old pause and the
    // fact that it was counted.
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
    // The return adds one to the stored count, so 2, 6 and 9 reach the milestones 3, 7 and 10,
    // while 4 becomes 5 and announces nothing.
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
        // Capturing starts after the pause, so only lines logged by the return are searched.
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

TEST_F(TimeManagerTest, SessionEventGoesOutOnceAtTheFirstStepAfter335Seconds) {
    AddManager();
    // The two runs stop on either side of the limit: about 333 s is too early, and three more
    // seconds pass it.
    Engine::RunFor(333.0f, 0.5f);
    EXPECT_FALSE(TimeManager::sessionSended);
    Engine::RunFor(3.0f, 0.5f);
    EXPECT_TRUE(TimeManager::sessionSended);
    Pause({2026, 6, 15, 12, 10});
    Resume({2026, 6, 15, 12, 20});
    // Leaving and coming back must not clear the flag, or the event could go out again.
    EXPECT_TRUE(TimeManager::sessionSended);
}

}  // namespace
