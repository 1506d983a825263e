/*
 * Supplies the current time and does calendar arithmetic on tick counts that start at 0001-01-01.
 * Clock reads the system time and zone unless a fake time or a fixed offset has been set, and
 * DateTime takes both from Clock, so setting them steers each conversion below. A DateTime is a
 * clamped tick count plus a kind; the calendar fields are worked out again on every call.
 * Arithmetic that leaves the supported range stops at its ends instead of wrapping.
 */
#include "engine/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fake_ms{0};
std::atomic<bool> g_offset_set{false};
std::atomic<int> g_offset{0};

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Whole days from 0001-01-01 to 1 January of the given year. For 1970, y is 1969 and the sum is
// 718685 + 492 - 19 + 4 = 719162.
int64_t DaysToYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

int64_t Clamp(int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

int64_t AddClamped(int64_t a, int64_t b) {
    int64_t r;
    // Addition can overflow only when both operands have the same sign, so the sign of b tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? DateTime::MaxTicks : DateTime::MinTicks;
    return Clamp(r);
}

// llround has no defined result outside the int64 range, so large values are cut off shortly
// before it. NaN becomes 0, which makes adding it a no-op.
int64_t RoundTicks(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(std::llround(value));
}

// This is the offset in force at the clock's current time, not at the date being converted.
int64_t OffsetTicks() {
    return static_cast<int64_t>(Clock::LocalOffsetSeconds()) * TimeSpan::TicksPerSecond;
}

// Splits ticks into year, month (1..12), day (1..31) and day of year (1..366).
void DateParts(int64_t ticks, int& year, int& month, int& day, int& dayOfYear) {
    int n = static_cast<int>(ticks / kTicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle divides out to a fifth century, and the last day of a leap
    // year to a fifth year below; both are pulled back to 3. For 0400-12-31, n = 146096 gives y100
    // = 3, y4 = 24 and y1 = 3, leaving n = 365: year 400, day 366.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    dayOfYear = n + 1;
    // y1 == 3 marks the fourth year of a group. In group 24 that is a century year, which is leap
    // only in the last century of the cycle: 2000 is, 1900 is not.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // n counts from 0 and days[m] is the first day of the month after m, so n = 30 stays in
    // January as day 31 and n = 31 becomes 1 February.
    int m = 1;
    while (n >= days[m]) ++m;
    month = m;
    day = n - days[m - 1] + 1;
}

// Pads with zeros up to the width but never cuts: 7 at width 2 gives "07", 2024 at width 3 stays
// "2024".
void Append(std::string& out, int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

}  // namespace

// Clock

int64_t Clock::NowUnixMillis() {
    if (g_fake) return g_fake_ms;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::NowUnixSeconds() {
    int64_t ms = NowUnixMillis();
    // Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives
    // second -1, and -1001 ms gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void Clock::SetFake(int64_t unixMillis) {
    // The value is stored before the flag, so another thread that sees the flag also finds the new
    // time. SetLocalOffsetSeconds keeps the same order.
    g_fake_ms = unixMillis;
    g_fake = true;
}

void Clock::Advance(int64_t ms) {
    // On the system clock this first freezes time at the present moment; from then on it moves
    // only through Advance or SetFake.
    if (!g_fake) SetFake(NowUnixMillis());
    g_fake_ms += ms;
}

bool Clock::IsFake() {
    return g_fake;
}
void Clock::UseSystem() {
    g_fake = false;
}

int Clock::LocalOffsetSeconds() {
    if (g_offset_set) return g_offset;
    // The zone's offset only moves on whole seconds, and the time-zone rules are costly to consult: a timer
    // that asks every frame asks once a second.
    thread_local int64_t cachedSecond = 0;
    thread_local int cachedOffset = 0;
    // A separate flag is needed because second 0 is a valid time and cannot mean "nothing cached".
    thread_local bool cached = false;
    const int64_t second = NowUnixSeconds();
    if (cached && second == cachedSecond) return cachedOffset;
    std::time_t now = static_cast<std::time_t>(second);
    std::tm local{};
    // A failed lookup counts as UTC and is not cached, so the next call tries again.
    if (!localtime_r(&now, &local)) return 0;
    cachedSecond = second;
    cachedOffset = static_cast<int>(local.tm_gmtoff);
    cached = true;
    return cachedOffset;
}

void Clock::SetLocalOffsetSeconds(int seconds) {
    g_offset = seconds;
    g_offset_set = true;
}

void Clock::UseSystemLocalOffset() {
    g_offset_set = false;
}

void Clock::ResetForTests() {
    UseSystem();
    UseSystemLocalOffset();
}

// TimeSpan

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundTicks(seconds * TicksPerSecond));
}
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(RoundTicks(days * TicksPerDay));
}

// DateTime

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind_(kind) {
    auto clampInt = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    year = clampInt(year, 1, 9999);
    month = clampInt(month, 1, 12);
    // The day limit depends on the year and month, so those must be clamped first: 31 February
    // 2023 becomes 28 February.
    day = clampInt(day, 1, DaysInMonth(year, month));
    hour = clampInt(hour, 0, 23);
    minute = clampInt(minute, 0, 59);
    second = clampInt(second, 0, 59);
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // For 1 March 2024 this adds 60 days, January plus a leap February, to the start of the year.
    int64_t n = DaysToYear(year) + days[month - 1] + day - 1;
    ticks_ = n * kTicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond;
}

DateTime DateTime::UtcNow() {
    return DateTime(UnixEpochTicks + Clock::NowUnixMillis() * TimeSpan::TicksPerMillisecond,
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocal();
}

DateTime DateTime::FromUnixSeconds(int64_t unixSeconds, DateTimeKind kind) {
    int64_t limit = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    int64_t lower = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    // Limiting the seconds before the multiplication keeps it from overflowing, which the
    // constructor's clamp would come too late to catch.
    if (unixSeconds > limit) unixSeconds = limit;
    if (unixSeconds < lower) unixSeconds = lower;
    DateTime utc(UnixEpochTicks + unixSeconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
    if (kind == DateTimeKind::Local) return utc.ToLocal();
    // An Unspecified result keeps the UTC clock reading; only the kind differs.
    return DateTime(utc.ticks_, kind);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

int DateTime::Year() const {
    int y, m, d, doy;
    DateParts(ticks_, y, m, d, doy);
    return y;
}

int DateTime::Month() const {
    int y, m, d, doy;
    DateParts(ticks_, y, m, d, doy);
    return m;
}

int DateTime::Day() const {
    int y, m, d, doy;
    DateParts(ticks_, y, m, d, doy);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d, doy;
    DateParts(ticks_, y, m, d, doy);
    return doy;
}

int DateTime::Hour() const {
    // Every day here has exactly 24 hours, so the time fields come from the ticks directly,
    // without DateParts.
    return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24);
}
int DateTime::Minute() const {
    return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60);
}
int DateTime::Second() const {
    return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
}

// 0001-01-01 was a Monday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // Day 0 must give 1 because Sunday is 0. For 1970-01-01, (719162 + 1) % 7 = 4, a Thursday.
    return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % kTicksPerDay);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // The Add methods taking doubles all end here, so they accept fractions, round to the nearest
    // tick and stop at the range ends; the kind is kept.
    return DateTime(AddClamped(ticks_, ticks), kind_);
}
DateTime DateTime::AddMilliseconds(double ms) const {
    return AddTicks(RoundTicks(ms * TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(RoundTicks(seconds * TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(RoundTicks(minutes * TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double hours) const {
    return AddTicks(RoundTicks(hours * TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double days) const {
    return AddTicks(RoundTicks(days * kTicksPerDay));
}

DateTime DateTime::ToLocal() const {
    // An Unspecified value is taken as UTC here but as local time in ToUniversal, so the direction
    // of the call decides how it is read.
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(AddClamped(ticks_, OffsetTicks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversal() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(AddClamped(ticks_, -OffsetTicks()), DateTimeKind::Utc);
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t t = ToUniversal().ticks_ - UnixEpochTicks;
    int64_t s = t / TimeSpan::TicksPerSecond;
    // Division rounds towards zero, so a moment before 1970 with a fraction is moved down to the
    // second it lies in: one tick before the epoch gives -1.
    if (t % TimeSpan::TicksPerSecond < 0) --s;
    return s;
}

namespace {
// The top two bits hold the kind and the lower 62 the ticks; with neither bit set the kind is
// Unspecified. ToBinary and FromBinary must agree on this layout.
constexpr uint64_t kLocalMask = 0x8000000000000000ull;
constexpr uint64_t kUtcMask = 0x4000000000000000ull;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr int64_t kTicksCeiling = 0x4000000000000000ll;
}  // namespace

int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Local: {
            // UTC ticks; a moment before 0001-01-01 UTC wraps below the ceiling.
            int64_t stored = ticks_ - OffsetTicks();
            // At offset +2 hours, local midnight on 0001-01-01 is two hours below zero; adding the
            // ceiling makes it a positive number that leaves the kind bits free.
            if (stored < 0) stored += kTicksCeiling;
            return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalMask);
        }
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kUtcMask);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

DateTime DateTime::FromBinary(int64_t data) {
    auto bits = static_cast<uint64_t>(data);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalMask) {
        // Undoes the wrap in ToBinary. Real dates end far below the ceiling, so a value in its
        // last day can only be a wrapped negative one.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        // Local values are stored as UTC, so reading one back under another offset keeps the
        // moment and changes the clock reading.
        return DateTime(AddClamped(ticks, OffsetTicks()), DateTimeKind::Local);
    }
    return DateTime(ticks, (bits & kUtcMask) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string DateTime::ToString() const {
    return ToString("MM/dd/yyyy HH:mm:ss");
}

std::string DateTime::ToString(const std::string& format) const {
    int year, month, day, doy;
    DateParts(ticks_, year, month, day, doy);
    int hour = Hour();
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // n is the length of the run of equal characters; the run picks the form and is consumed
        // as a whole, even where the width is capped.
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        switch (c) {
            case 'y':
                if (n <= 2)
                    Append(out, year % 100, n);
                else
                    Append(out, year, n);
                break;
            case 'M':
                if (n >= 4)
                    out += kMonthNames[month - 1];
                else if (n == 3)
                    out += std::string(kMonthNames[month - 1]).substr(0, 3);
                else
                    Append(out, month, n);
                break;
            case 'd':
                if (n >= 4)
                    out += kDayNames[static_cast<int>(DayOfWeek())];
                else if (n == 3)
                    out += std::string(kDayNames[static_cast<int>(DayOfWeek())]).substr(0, 3);
                else
                    Append(out, day, n);
                break;
            case 'H':
                Append(out, hour, n > 2 ? 2 : n);
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                Append(out, hour % 12 == 0 ? 12 : hour % 12, n > 2 ? 2 : n);
                break;
            case 'm':
                Append(out, Minute(), n > 2 ? 2 : n);
                break;
            case 's':
                Append(out, Second(), n > 2 ? 2 : n);
                break;
            case 'f':
            case 'F': {
                size_t digits = n > 7 ? 7 : n;
                int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
                // The fraction has seven digits, and those not asked for are cut off, not rounded:
                // with "fff", 1234567 ticks give 123 and 50000 ticks give "005".
                for (size_t k = digits; k < 7; ++k) fraction /= 10;
                std::string part;
                Append(part, fraction, digits);
                // F drops trailing zeros, so .120 prints as "12" and a whole second prints
                // nothing.
                if (c == 'F') {
                    while (!part.empty() && part.back() == '0') part.pop_back();
                }
                out += part;
                break;
            }
            case 't':
                if (n == 1)
                    out += hour < 12 ? "A" : "P";
                else
                    out += hour < 12 ? "AM" : "PM";
                break;
            case '\'':
            case '"': {
                // Quoted literal: copy up to the matching quote.
                size_t end = format.find(c, i + 1);
                // An unclosed quote runs to the end of the format. Both this case and the
                // backslash set i themselves and must skip the i += n below.
                if (end == std::string::npos) end = format.size();
                out.append(format, i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case '\\':
                // The next character is copied as it is, even a format letter; a backslash at the
                // very end adds nothing.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            default:
                out.append(n, c);
                break;
        }
        i += n;
    }
    return out;
}

}  // namespace engine
