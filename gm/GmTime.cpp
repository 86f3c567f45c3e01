/*
 * Supplies the client's UTC clock and converts times to and from Unix timestamps, stored dates and
 * log text. The calendar work is done by std::chrono in UTC, so the device's time zone plays no
 * part. One process-wide override function takes the place of the system clock while it is set.
 * FormatLongDate and ParseStoredDate form a pair: for four-digit years, what the first writes the
 * second reads back as midnight of the same day.
 */
#include "gm/GmTime.h"

#include <array>
#include <cstdio>

#include "foundation/DateTimeExtensions.h"

namespace tavlo {

namespace {

// Returns a reference so that UtcNow and SetUtcNowForTests share one object, built on first use.
std::function<UtcTime()>& NowOverride() {
    static std::function<UtcTime()> now;
    return now;
}

// Indexed by month number minus one. ParseStoredDate also takes the first three letters of each
// name as its short form.
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Signs and blanks are refused like any other non-digit. The length limit also keeps the sum from
// overflowing; the callers here allow at most four digits.
std::optional<int> Digits(std::string_view text, std::size_t minCount, std::size_t maxCount) {
    if (text.size() < minCount || text.size() > maxCount) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<UtcTime> MakeDate(int y, int m, int d) {
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // The ok() test refuses days the calendar lacks: 2024-02-29 passes, 2023-02-29 does not. Year
    // 0 is refused so that no parsed date lies before MinDate().
    if (y < 1 || !ymd.ok()) return std::nullopt;
    return UtcTime(std::chrono::sys_days(ymd));
}

}  // namespace

UtcTime GmClock::UtcNow() {
    if (auto& now = NowOverride()) return now();
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void GmClock::SetUtcNowForTests(std::function<UtcTime()> now) { NowOverride() = std::move(now); }

UtcTime MinDate() { return UtcTime(std::chrono::sys_days(std::chrono::year{1} / 1 / 1)); }

UtcTime FromUnixTimestampMilliseconds(std::int64_t milliseconds) {
    return std::chrono::time_point_cast<UtcSpan>(DateTimeExtensions::FromUnixTimestamp(milliseconds).ToSysTime());
}

std::int64_t ToUnixSeconds(UtcTime time) {
    // Rounds down rather than toward zero, so 500 ms before 1970 gives -1 and not 0.
    return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

std::string FormatLongDate(UtcTime time) {
    // Rounding down keeps times before 1970 in their own day; a plain cast would move them to the
    // next one.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(time)};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02u %s %04d", static_cast<unsigned>(ymd.day()),
                  kMonths[static_cast<unsigned>(ymd.month()) - 1], static_cast<int>(ymd.year()));
    return buffer;
}

std::optional<UtcTime> ParseStoredDate(std::string_view text) {
    // ISO form first: yyyy-mm-dd.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        // Text of this shape is judged as ISO only. "2024-13-01" passes the digit checks, is
        // refused by MakeDate and is not tried as a long date.
        auto y = Digits(text.substr(0, 4), 4, 4), m = Digits(text.substr(5, 2), 2, 2), d = Digits(text.substr(8, 2), 2, 2);
        if (y && m && d) return MakeDate(*y, *m, *d);
        return std::nullopt;
    }
    // Long date: day, month name, year, separated by single or repeated blanks.
    std::array<std::string_view, 3> parts;
    std::size_t count = 0, i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        // A fourth word makes the whole text invalid. "5 jan 2024" splits into "5", "jan" and
        // "2024" and gives 5 January 2024.
        if (count == parts.size()) return std::nullopt;
        parts[count++] = text.substr(i, j - i);
        i = j;
    }
    if (count != 3) return std::nullopt;
    auto day = Digits(parts[0], 1, 2);
    auto year = Digits(parts[2], 4, 4);
    // Zero means that no month name matched, and is refused below.
    int month = 0;
    for (int k = 0; k < 12; ++k) {
        const std::string_view full = kMonths[static_cast<std::size_t>(k)];
        if (EqualsIgnoringCase(parts[1], full) || EqualsIgnoringCase(parts[1], full.substr(0, 3))) month = k + 1;
    }
    if (!day || !year || month == 0) return std::nullopt;
    return MakeDate(*year, month, *day);
}

std::string FormatGeneral(UtcTime time) {
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day ymd{days};
    // The days were rounded down, so the remainder is never negative, even before 1970.
    // Milliseconds are dropped.
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(time - days)};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buffer;
}

}  // namespace tavlo
