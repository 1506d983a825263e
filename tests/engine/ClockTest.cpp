/*
 * Checks the calendar arithmetic, time zone conversion, binary form and formatting of DateTime,
 * and the replaceable Clock behind it. Times are counted in ticks of 100 ns from 0001-01-01, and a
 * kind (UTC, local or unspecified) decides how the offset is applied. Clock holds the current time
 * and the local offset as global state, so tests fake them first and read dates afterwards.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"

using namespace engine;

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Drops the faked time and offset, which would otherwise carry over into the next test.
    void TearDown() override { Clock::ResetForTests(); }
};

TEST_F(ClockTest, CalendarFieldsOfKnownDates) {
    // The table is checked in both directions, from date to ticks and back. Day 60 appears twice
    // on purpose: 1900 is not a leap year, so March 1 is 31 + 28 + 1, while 2000 is one, so
    // February 29 is 31 + 29.
    struct Case {
        int y, m, d;
        int64_t ticks;
        int dayOfYear;
        DayOfWeek weekday;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 1, DayOfWeek::Monday},
        {1900, 3, 1, 599317056000000000, 60, DayOfWeek::Thursday},
        {1970, 1, 1, 621355968000000000, 1, DayOfWeek::Thursday},
        {2000, 2, 29, 630873792000000000, 60, DayOfWeek::Tuesday},
        {2024, 12, 31, 638712000000000000, 366, DayOfWeek::Tuesday},
        {2026, 1, 1, 639028224000000000, 1, DayOfWeek::Thursday},
        {9999, 12, 31, 3155378112000000000, 365, DayOfWeek::Friday},
    };
    for (const auto& c : cases) {
        DateTime t(c.y, c.m, c.d);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.y;
        EXPECT_EQ(t.DayOfWeek(), c.weekday) << c.y;
        DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.m);
        EXPECT_EQ(back.Day(), c.d);
    }
}

TEST_F(ClockTest, TicksRoundTripEveryDayAcrossLeapYearEdges) {
    // Walks four centuries day by day, covering the 100- and 400-year rules.
    DateTime t(1899, 12, 31, 23, 59, 58);
    int expectedYear = 1899, expectedMonth = 12, expectedDay = 31;
    // 400 Gregorian years have 400 * 365 + 97 = 146097 days. The two additional steps carry the
    // walk from the last day of 1899 to the first day of 2300.
    for (int i = 0; i < 146097 + 2; ++i) {
        DateTime rebuilt(t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second());
        ASSERT_EQ(rebuilt.Ticks(), t.Ticks()) << t.ToString("yyyy-MM-dd");
        ASSERT_EQ(t.Year(), expectedYear);
        ASSERT_EQ(t.Month(), expectedMonth);
        ASSERT_EQ(t.Day(), expectedDay);
        t = t.AddDays(1);
        // The expected date is carried forward by hand, independently of the tick arithmetic. It
        // does rely on DaysInMonth, whose century cases are checked after the loop.
        if (++expectedDay > DateTime::DaysInMonth(expectedYear, expectedMonth)) {
            expectedDay = 1;
            if (++expectedMonth > 12) {
                expectedMonth = 1;
                ++expectedYear;
            }
        }
    }
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST_F(ClockTest, DatesAfter2038Work) {
    DateTime t = DateTime::FromUnixSeconds(2223380730);
    EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.ToString("yyyy-MM-dd HH:mm:ss"), "2040-06-15 13:45:30");
    EXPECT_EQ(t.Ticks(), 643589775300000000);
    EXPECT_EQ(t.DayOfYear(), 167);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(t.ToUnixSeconds(), 2223380730);
    // This second is 2^31, one more than a signed 32-bit count can hold.
    EXPECT_EQ(DateTime(2038, 1, 19, 3, 14, 8, DateTimeKind::Utc).ToUnixSeconds(), 2147483648);
    EXPECT_EQ(DateTime(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc).AddSeconds(-1).ToString("yyyy/MM/dd HH:mm:ss"),
              "2099/12/31 23:59:59");
}

TEST_F(ClockTest, LocalOffsetIsAppliedBothWays) {
    Clock::SetFake(1735689600000);  // 2025-01-01 00:00:00 UTC
    Clock::SetLocalOffsetSeconds(8 * 3600);
    DateTime utc = DateTime::UtcNow();
    DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.ToString("yyyy-MM-dd HH:mm"), "2025-01-01 00:00");
    EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm"), "2025-01-01 08:00");
    // Subtraction compares wall-clock ticks and ignores the kinds, so two views of the same moment
    // differ by the offset.
    EXPECT_EQ((local - utc).TotalSeconds(), 8 * 3600.0);
    EXPECT_EQ(local.ToUniversal().Ticks(), utc.Ticks());
    EXPECT_EQ(utc.ToLocal().Ticks(), local.Ticks());
    EXPECT_EQ(local.ToUnixSeconds(), 1735689600);
    EXPECT_EQ(DateTime::FromUnixSeconds(1735689600, DateTimeKind::Local).Hour(), 8);

    // The offset is minus 5:30, so midnight UTC becomes 18:30 on the previous day, which also
    // crosses the year.
    Clock::SetLocalOffsetSeconds(-5 * 3600 - 1800);
    EXPECT_EQ(DateTime::Now().ToString("yyyy-MM-dd HH:mm"), "2024-12-31 18:30");
    // Unspecified is taken as local when converting to UTC, as UTC when converting to local.
    DateTime plain(2025, 1, 1);
    EXPECT_EQ(plain.ToUniversal().ToString("HH:mm"), "05:30");
    EXPECT_EQ(plain.ToLocal().ToString("dd HH:mm"), "31 18:30");
}

TEST_F(ClockTest, BinaryFormMarksLocalTimesAndRoundTrips) {
    Clock::SetLocalOffsetSeconds(3 * 3600);
    DateTime local(2025, 3, 10, 15, 0, 0, DateTimeKind::Local);
    // A local time is stored as its UTC ticks with the top bit set: 15:00 at +3 is stored as
    // 12:00. That bit is the sign bit, hence the negative value.
    int64_t bin = local.ToBinary();
    EXPECT_LT(bin, 0);
    int64_t utcTicks = DateTime(2025, 3, 10, 12, 0, 0).Ticks();
    EXPECT_EQ(static_cast<uint64_t>(bin), static_cast<uint64_t>(utcTicks) | 0x8000000000000000ull);
    DateTime back = DateTime::FromBinary(bin);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.Ticks(), local.Ticks());
    // Read back under another zone the same moment shows another wall time.
    Clock::SetLocalOffsetSeconds(0);
    EXPECT_EQ(DateTime::FromBinary(bin).Hour(), 12);

    DateTime utc(2025, 3, 10, 15, 0, 0, DateTimeKind::Utc);
    // Bit 62 marks UTC; an unspecified time has neither mark and is stored as its plain ticks.
    EXPECT_EQ(utc.ToBinary(), utc.Ticks() | (int64_t{1} << 62));
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Kind(), DateTimeKind::Utc);
    DateTime plain(2025, 3, 10);
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    EXPECT_EQ(DateTime::FromBinary(plain.ToBinary()).Kind(), DateTimeKind::Unspecified);

    // A local moment just after 0001-01-01 in a zone ahead of UTC wraps and still comes back.
    Clock::SetLocalOffsetSeconds(2 * 3600);
    // 01:00 less two hours is one hour before tick 0, or -36000000000 ticks, so decoding has to
    // recognise the wrapped value.
    DateTime early(1, 1, 1, 1, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(early.ToBinary()).Ticks(), early.Ticks());
}

TEST_F(ClockTest, FakedClockMovesOnlyWhenAdvanced) {
    Clock::SetFake(1700000000123);
    EXPECT_TRUE(Clock::IsFake());
    EXPECT_EQ(Clock::NowUnixMillis(), 1700000000123);
    EXPECT_EQ(Clock::NowUnixSeconds(), 1700000000);
    // 123 + 1877 = 2000 ms, which moves the clock to a whole second, two after the start.
    Clock::Advance(1877);
    EXPECT_EQ(Clock::NowUnixMillis(), 1700000002000);
    EXPECT_EQ(DateTime::UtcNow().ToUnixSeconds(), 1700000002);
    Clock::Advance(86400000);
    EXPECT_EQ(DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss.fff"), "2023-11-15 22:13:22.000");
    Clock::SetFake(-1500);
    // -1.5 s is rounded down to -2; cutting off the fraction would give -1.
    EXPECT_EQ(Clock::NowUnixSeconds(), -2);
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFake());
    EXPECT_GT(Clock::NowUnixSeconds(), 1700000000);
}

TEST_F(ClockTest, SpansGiveTotalsAndTruncatedParts) {
    DateTime a(2024, 2, 28, 22, 30, 15);
    // February 2024 has 29 days, so two days after the 28th is March 1. The 3725.5 s are 1 h 2 min
    // 5.5 s, which the parts below must show.
    DateTime b = a.AddDays(2).AddSeconds(3725.5);
    EXPECT_EQ(b.ToString("yyyy-MM-dd HH:mm:ss.f"), "2024-03-01 23:32:20.5");
    TimeSpan d = b - a;
    EXPECT_DOUBLE_EQ(d.TotalSeconds(), 2 * 86400 + 3725.5);
    EXPECT_EQ(d.Days(), 2);
    EXPECT_EQ(d.Hours(), 1);
    EXPECT_EQ(d.Minutes(), 2);
    EXPECT_EQ(d.Seconds(), 5);
    TimeSpan back = a - b;
    // Parts of a negative span are cut towards zero and carry the sign; rounding down would give
    // -3 days.
    EXPECT_EQ(back.Days(), -2);
    EXPECT_EQ(back.Hours(), -1);
    EXPECT_DOUBLE_EQ(back.TotalDays(), -d.TotalDays());
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b.Date() == DateTime(2024, 3, 1));
    // An unspecified time counts as local here, so the offset is subtracted to reach UTC.
    EXPECT_EQ(DateTime(2024, 3, 1).ToUnixSeconds(),
              DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc).ToUnixSeconds() - Clock::LocalOffsetSeconds());
    // Half a second before the epoch rounds down to -1, not up to 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc).AddMilliseconds(500).ToUnixSeconds(), -1);
    // Arithmetic that leaves the supported range stops at its ends instead of wrapping.
    EXPECT_EQ(DateTime(9999, 12, 31).AddDays(5).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(1, 1, 1).AddSeconds(-1).Ticks(), 0);
}

TEST_F(ClockTest, OutOfRangeConstructorPartsAreClamped) {
    // The day is limited by the month it falls in, so February 31 becomes the 28th in 2023.
    EXPECT_EQ(DateTime(2023, 2, 31).ToString("yyyy-MM-dd"), "2023-02-28");
    // Parts are clamped one by one without carrying over: month 13 to 12, day 0 to 1, hour 25 to
    // 23, minute 61 to 59 and second -4 to 0.
    EXPECT_EQ(DateTime(2024, 13, 0, 25, 61, -4).ToString("yyyy-MM-dd HH:mm:ss"), "2024-12-01 23:59:00");
    EXPECT_EQ(DateTime(0, 1, 1).Year(), 1);
    EXPECT_EQ(DateTime(int64_t{-5}).Ticks(), 0);
}

TEST_F(ClockTest, CustomFormats) {
    DateTime t(2026, 1, 4, 0, 5, 9);
    // Adds 0.1234567 s so that the seven fraction digits differ, and a shorter format shows that
    // digits are cut, not rounded.
    t = t.AddTicks(1234567);
    struct Case {
        const char* format;
        const char* text;
    };
    // Hour 0 is written as 12 AM with h but as 00 with HH. Quoted text and a character after a
    // backslash are copied literally, so the y in the quoted word is not read as a year.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-01-04 00:05:09"},
        {"yyyy/MM/dd", "2026/01/04"},
        {"yy/M/d H:m:s", "26/1/4 0:5:9"},
        {"h:mm tt", "12:05 AM"},
        {"fff|fffffff|FFFF", "123|1234567|1234"},
        {"dddd ddd MMMM MMM", "Sunday Sun January Jan"},
        {"'day' d \\y \"at\" HH", "day 4 y at 00"},
        {"yyyyMMdd", "20260104"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
    EXPECT_EQ(DateTime(2026, 1, 4, 13, 0, 0).ToString("hh tt t"), "01 PM P");
    // Without a format, the month comes first and the clock has 24 hours.
    EXPECT_EQ(DateTime(2026, 1, 4, 13, 0, 0).ToString(), "01/04/2026 13:00:00");
}

}  // namespace
