/*
 * Checks how the daily ad counters are loaded from a player's file, reset when the calendar day
 * changes, and written back. The tests set the clock, place a file or leave it out, call the
 * controller and compare both its counters in memory and the text on disk. The controller's state
 * is static, so the fixture clears it before and after each test. Reading may reset the counters
 * in memory but leaves the file alone; refreshing writes it.
 */
#include "data/PlayerDataTestSupport.h"
#include "platform/InterstitialController.h"

class InterstitialRecordTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        InterstitialController::ResetForTests();
        // The user id selects the file: "u5" leads to op_u5.txt, the name used throughout these
        // tests.
        User()->user_id = "u5";
    }
    void TearDown() override {
        InterstitialController::ResetForTests();
        PlayerDataTest::TearDown();
    }
    // Writes the file directly, without the controller, so reading is tested apart from writing.
    // The date is a quoted string of Unix seconds. The other counters are fixed non-zero values,
    // which makes a reset visible in each of them.
    void WriteCounters(int64_t resetAt, int interstitials) {
        Write("op_u5.txt", R"({"date":")" + std::to_string(resetAt) +
                               R"(","joinPvpRecord":[1,2,0,0,0,0],"singleRecord":3,)" +
                               R"("pageSwitchRecord":[0,0,4,0,0,0],"interstitialCount":)" +
                               std::to_string(interstitials) + R"(,"rewardCount":2})");
    }
};

TEST_F(InterstitialRecordTest, CountersOfAnotherCalendarDayAreReset) {
    struct Case {
        int64_t lastReset;
        int todayYear, todayMonth, todayDay;
        bool kept;
    };
    // The calendar date decides, not the time that has passed: a record from 23:00 on June 14 is
    // already old on June 15. A date in the future counts as another day too, so a clock set back
    // also resets.
    const Case cases[] = {
        {UnixAt(2025, 6, 15, 1), 2025, 6, 15, true},
        {UnixAt(2025, 6, 14, 23), 2025, 6, 15, false},
        {UnixAt(2024, 12, 31), 2025, 1, 1, false},
        {UnixAt(2024, 6, 15), 2025, 6, 14, false},  // the same day of the year, a year earlier
        {UnixAt(2025, 6, 16), 2025, 6, 15, false},  // a clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.todayYear) + "-" + std::to_string(c.todayMonth) + "-" +
                     std::to_string(c.todayDay));
        SetToday(c.todayYear, c.todayMonth, c.todayDay);
        WriteCounters(c.lastReset, 7);
        std::string before = Read("op_u5.txt");
        EXPECT_TRUE(InterstitialController::ReadRecord());
        const LocalOperationData& d = *InterstitialController::OpData;
        EXPECT_EQ(d.interstitialCount, c.kept ? 7 : 0);
        EXPECT_EQ(d.joinPvpRecord, c.kept ? (std::vector<int>{1, 2, 0, 0, 0, 0}) : std::vector<int>(6, 0));
        EXPECT_EQ(d.singleRecord, c.kept ? 3 : 0);
        EXPECT_EQ(d.rewardCount, c.kept ? 2 : 0);
        if (!c.kept) {
            // Reset counters are stamped with the present moment, so the next read on the same day
            // keeps them.
            EXPECT_EQ(d.date, std::to_string(engine::Clock::NowUnixSeconds()));
        }
        EXPECT_EQ(Read("op_u5.txt"), before);  // reading does not write
    }
}

TEST_F(InterstitialRecordTest, RefreshResetsOnANewDayAndAlwaysWrites) {
    SetToday(2025, 3, 1);
    ASSERT_TRUE(InterstitialController::ReadRecord());
    // With no file, reading succeeds with new counters in memory and creates nothing on disk.
    EXPECT_FALSE(Exists("op_u5.txt"));
    InterstitialController::OpData->interstitialCount = 2;
    // On the same day the refresh keeps the count of 2 and writes it out.
    ASSERT_TRUE(InterstitialController::ReFresh());
    EXPECT_NE(Read("op_u5.txt").find(R"("interstitialCount":2)"), std::string::npos);

    SetToday(2025, 3, 2);
    ASSERT_TRUE(InterstitialController::ReFresh());
    EXPECT_EQ(InterstitialController::OpData->interstitialCount, 0);
    // The whole text is compared, so the order of the fields and the quoted date are part of what
    // is checked.
    EXPECT_EQ(Read("op_u5.txt"),
              R"({"date":")" + std::to_string(UnixAt(2025, 3, 2)) +
                  R"(","joinPvpRecord":[0,0,0,0,0,0],"singleRecord":0,)" +
                  R"("pageSwitchRecord":[0,0,0,0,0,0],"interstitialCount":0,"rewardCount":0})");
}

TEST_F(InterstitialRecordTest, DamagedCountersAreResetAndReported) {
    // The JSON is well formed, but its date is a word and not a number of seconds. ReadRecord
    // answers false and still leaves usable counters stamped with the current time.
    Write("op_u5.txt",
          R"({"date":"yesterday","joinPvpRecord":[0,0,0,0,0,0],"pageSwitchRecord":[0,0,0,0,0,0]})");
    engine::LogCapture cap;
    EXPECT_FALSE(InterstitialController::ReadRecord());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "interstitial counters were reset"));
    EXPECT_EQ(InterstitialController::OpData->date, std::to_string(engine::Clock::NowUnixSeconds()));
}

TEST_F(InterstitialRecordTest, EachLoginReadsThePlayersCountersOfTheDay) {
    WriteCounters(UnixAt(2025, 6, 15, 1), 7);
    // Nothing in this test calls ReadRecord, so the 7 can reach OpData only through the handling
    // of the login answer.
    ASSERT_TRUE(User()->JsonToUserData(LoginAnswer({{"user_id", "u5"}})));
    ASSERT_TRUE(InterstitialController::OpData);
    EXPECT_EQ(InterstitialController::OpData->interstitialCount, 7);
}
