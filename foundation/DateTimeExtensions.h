#pragma once
// A UTC date and time, and the Unix-time conversions.
//
// DateTime counts ticks of 100 nanoseconds since 0001-01-01 00:00:00 UTC (the proleptic
// Gregorian calendar), so it spans years 1 to 9999 with room to spare in 64 bits and
// stores exactly as a tick count. MinValue() is tick 0 (year 1), MaxValue() the last
// tick of 9999-12-31. It converts to and from std::chrono::sys_time for calendar work.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>

namespace tavlo {

class DateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using SysTime = std::chrono::sys_time<Ticks>;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    // The given calendar date and time, UTC.
    static DateTime FromUtc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromSysTime(SysTime time) { return DateTime(time.time_since_epoch().count() + kUnixEpochTicks); }

    constexpr std::int64_t GetTicks() const { return _ticks; }
    SysTime ToSysTime() const { return SysTime(Ticks(_ticks - kUnixEpochTicks)); }

    // The invariant general pattern "MM/dd/yyyy HH:mm:ss" ("01/19/2038 03:14:07"); nothing
    // when the ticks lie outside MinValue()..MaxValue().
    std::optional<std::string> ToInvariantString() const;

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t _ticks = 0;
};

class DateTimeExtensions {
public:
    // The date of the Unix time 2147483647 s: 2038-01-19 03:14:07 UTC.
    static constexpr DateTime _max{DateTime::kUnixEpochTicks + 2'147'483'647LL * DateTime::kTicksPerSecond};

    // 1970-01-01 00:00:00 UTC plus `seconds`; the minimum date-time when seconds <= 0.
    static DateTime FromUnixTimestamp(std::int32_t seconds);
    // 1970-01-01 00:00:00 UTC plus `milliseconds`; the minimum date-time when <= 0.
    static DateTime FromUnixTimestamp(std::int64_t milliseconds);
};

}  // namespace tavlo
