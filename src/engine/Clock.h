#pragma once
// The wall clock, injectable for tests, and calendar date-times in 100-nanosecond ticks since
// 0001-01-01 00:00 (proleptic Gregorian, 64-bit throughout, so there is no 2038 limit).
//
// Local time is UTC plus Clock::LocalOffsetSeconds(): one offset for every moment (the system zone's offset
// now, or the one a test set), so daylight-saving changes between two dates are not modelled.
#include <cstdint>
#include <string>

namespace engine {

class Clock {
public:
    static int64_t NowUnixMillis();  // UTC
    static int64_t NowUnixSeconds();
    // Freeze the clock at a moment; it then moves only through Advance. Advance on the system clock freezes
    // it at the current moment first.
    static void SetFake(int64_t unixMillis);
    static void Advance(int64_t ms);
    static bool IsFake();
    static void UseSystem();

    static int LocalOffsetSeconds();
    static void SetLocalOffsetSeconds(int seconds);
    // Back to the system zone's offset.
    static void UseSystemLocalOffset();

    // UseSystem() and UseSystemLocalOffset().
    static void ResetForTests();
};

struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = 10000000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return ticks_; }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    // Components, truncated towards zero (negative for a negative span).
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    // 0001-01-01 00:00, Unspecified.
    DateTime() = default;
    // Ticks outside [MinTicks, MaxTicks] are clamped.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Out-of-range parts are clamped (month to 1..12, day to the month's length, ...).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();     // Local
    static DateTime UtcNow();  // Utc
    // The moment unixSeconds after 1970-01-01 00:00 UTC; Local gives its local wall time, Utc and
    // Unspecified its UTC wall time.
    static DateTime FromUnixSeconds(int64_t unixSeconds, DateTimeKind kind = DateTimeKind::Utc);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;  // 1..366
    engine::DayOfWeek DayOfWeek() const;
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    // Results are clamped to [MinTicks, MaxTicks]; fractions are rounded to the nearest tick.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    // Wall-clock difference, whatever the kinds.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Compare ticks only, whatever the kinds.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Unspecified counts as Local for ToUniversal and as Utc for ToLocal.
    DateTime ToLocal() const;
    DateTime ToUniversal() const;
    // Whole seconds since the epoch (floor), through ToUniversal().
    int64_t ToUnixSeconds() const;

    // The packed 64-bit form: Utc = ticks | 1 << 62, Unspecified = ticks, Local = the UTC ticks with bit 63
    // set (negative as a signed number). FromBinary of a local value converts back to local time.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);

    // Custom patterns: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H, hh h, mm m, ss s, f..fffffff,
    // F..FFFFFFF, tt t; text in '...' or "..." and after \ is literal, every other character is copied.
    std::string ToString(const std::string& format) const;
    // "MM/dd/yyyy HH:mm:ss"
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
