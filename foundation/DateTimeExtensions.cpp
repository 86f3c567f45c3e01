/*
 * Converts calendar dates and Unix times to 100-nanosecond ticks and formats ticks as text, using
 * std::chrono for the calendar work and clamping Unix times at both ends.
 */
#include "foundation/DateTimeExtensions.h"

#include <cstdio>

namespace tavlo {

DateTime DateTime::FromUtc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    // The clock parts are added as durations, so an hour of 24 carries into the next day.
    SysTime time = time_point_cast<Ticks>(date) + hours{hour} + minutes{minute} + seconds{second};
    return FromSysTime(time);
}

std::optional<std::string> DateTime::ToInvariantString() const {
    using namespace std::chrono;
    if (_ticks < 0 || _ticks > kMaxTicks) return std::nullopt;
    SysTime time = ToSysTime();
    // Times before 1970 are negative here, so the day is floored, not truncated: one hour before
    // the epoch gives the day before and 23:00:00.
    sys_days day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss<Ticks> clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return std::string(text);
}

DateTime DateTimeExtensions::FromUnixTimestamp(std::int32_t seconds) {
    if (seconds <= 0) return DateTime::MinValue();
    // Widened before multiplying, since the product soon exceeds 32 bits.
    return DateTime(DateTime::kUnixEpochTicks + static_cast<std::int64_t>(seconds) * DateTime::kTicksPerSecond);
}

DateTime DateTimeExtensions::FromUnixTimestamp(std::int64_t milliseconds) {
    if (milliseconds <= 0) return DateTime::MinValue();
    // Past the last representable tick the result is the maximum date-time rather than an overflow.
    constexpr std::int64_t kTicksPerMillisecond = DateTime::kTicksPerSecond / 1000;
    // Dividing the limit keeps the test itself from overflowing: 253402300799999 ms is still
    // converted, and one more gives the maximum.
    if (milliseconds > (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / kTicksPerMillisecond)
        return DateTime::MaxValue();
    return DateTime(DateTime::kUnixEpochTicks + milliseconds * kTicksPerMillisecond);
}

}  // namespace tavlo
