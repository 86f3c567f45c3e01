#pragma once
// UTC dates of the GM client: the device clock (replaceable in tests), Unix timestamps,
// and the two text forms the client stores and logs. Millisecond precision keeps the
// whole calendar range, down to the minimum date 0001-01-01, representable.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;
using UtcSpan = std::chrono::milliseconds;

class GmClock {
public:
    // The device's current UTC time (the system clock unless a test replaced it).
    static UtcTime UtcNow();
    // Replaces the clock; an empty function returns to the system clock. For tests.
    static void SetUtcNowForTests(std::function<UtcTime()> now);
};

// 0001-01-01 00:00 UTC, the "no date yet" value.
UtcTime MinDate();
// Milliseconds after 1970-01-01 00:00 UTC; zero or less gives MinDate().
UtcTime FromUnixTimestampMilliseconds(std::int64_t milliseconds);
std::int64_t ToUnixSeconds(UtcTime time);

// The British long date of the day: two-digit day, English month name, four-digit year
// ("05 January 2024"). Only the date part is written.
std::string FormatLongDate(UtcTime time);
// Reads a stored date back as midnight UTC of that day. Accepts the long date above (day
// of one or two digits, full or three-letter month name in any letter case) and the
// ISO form "2024-01-05"; anything else, or an impossible day, gives nothing.
std::optional<UtcTime> ParseStoredDate(std::string_view text);
// The invariant general date-time form "MM/dd/yyyy HH:mm:ss", for log lines.
std::string FormatGeneral(UtcTime time);

}  // namespace tavlo
