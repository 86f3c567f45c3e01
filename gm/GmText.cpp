/*
 * Converts numbers, booleans and JSON values to text and back, using std::to_chars and
 * std::from_chars, which take no notice of the locale. The templates in the unnamed namespace do
 * the work once for each numeric type, and the public functions choose the type. The ConvertTo
 * functions switch on the kind of a JSON value and hand strings to the parsers, so a number inside
 * a JSON string obeys the same rules as bare text. Input that does not convert gives an empty
 * optional, and no state is kept between calls.
 */
#include "gm/GmText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavlo {

namespace {

// The result is a view into the caller's text, so it must not outlive it. Text of blanks alone
// becomes empty, which the parsers then refuse.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <class T>
std::string FormatFloating(T value) {
    // std::to_chars would write "nan" and "inf", so the protocol's own words are chosen before it
    // is called.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // The shortest form of a double needs at most 24 characters, so the 64 of the buffer leave
    // room to spare.
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign at once. Without this test "--5" would pass for int: the first
    // minus is taken above and std::from_chars would accept the second.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Parse the magnitude one size up so that the most negative value still fits.
    using Wide = std::conditional_t<sizeof(T) < 8, std::int64_t, unsigned long long>;
    Wide magnitude = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The whole text must be used up, so "12abc" and "1,000" are refused, as is a magnitude too
    // large even for Wide.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    using Limits = std::numeric_limits<T>;
    if (negative) {
        // For int the limit is 2147483648, one more than the largest int. It is computed in long
        // double because negating the minimum in T itself would overflow.
        const auto limit = static_cast<Wide>(-(static_cast<long double>(Limits::min())));
        if (magnitude > limit) return std::nullopt;
        // "-2147483648" ends here: its magnitude does not fit in int, so it cannot be cast and
        // negated like the smaller ones. "-2147483649" was refused just before.
        if (magnitude == limit) return Limits::min();
        return static_cast<T>(-static_cast<T>(magnitude));
    }
    if (magnitude > static_cast<Wide>(Limits::max())) return std::nullopt;
    return static_cast<T>(magnitude);
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    T value{};
    // A decimal comma stops the reading early, so "1,5" fails the check for unread text. "NaN" and
    // "Infinity" are accepted, so what FormatFloating writes can be read back.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> RoundToInteger(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
    // The upper bound is the negated minimum, a power of two that a double holds exactly. The
    // largest 64-bit integer would itself round up to that power and let it through to an
    // undefined cast. For int, 2147483647.4 rounds to 2147483647 and fits, while 2147483647.5
    // rounds to 2147483648 and is refused.
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded >= -static_cast<double>(std::numeric_limits<T>::min()))
        return std::nullopt;
    return static_cast<T>(rounded);
}

}  // namespace

std::string FormatInvariant(double value) { return FormatFloating(value); }
std::string FormatInvariant(float value) { return FormatFloating(value); }

std::string ValueToText(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::None: return {};
        case JsonValue::Kind::Bool: return BoolText(value.AsBool());
        case JsonValue::Kind::Int64: return std::to_string(value.AsInt64());
        case JsonValue::Kind::Double: return FormatInvariant(value.AsDouble());
        case JsonValue::Kind::String: return value.AsString();
        case JsonValue::Kind::List:
        case JsonValue::Kind::Map: return value.ToJsonString();
    }
    return {};
}

std::optional<int> ParseInt32(std::string_view text) { return ParseInteger<int>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    // Only the first argument is folded to lower case, so the second must already be lower case.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int> ConvertToInt32(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Bool: return value.AsBool() ? 1 : 0;
        case JsonValue::Kind::Int64: {
            const std::int64_t v = value.AsInt64();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
            return static_cast<int>(v);
        }
        case JsonValue::Kind::Double: return RoundToInteger<int>(value.AsDouble());
        case JsonValue::Kind::String: return ParseInt32(value.AsString());
        default: return std::nullopt;
    }
}

std::optional<std::int64_t> ConvertToInt64(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Bool: return value.AsBool() ? 1 : 0;
        case JsonValue::Kind::Int64: return value.AsInt64();
        case JsonValue::Kind::Double: return RoundToInteger<std::int64_t>(value.AsDouble());
        case JsonValue::Kind::String: return ParseInt64(value.AsString());
        default: return std::nullopt;
    }
}

std::optional<double> ConvertToDouble(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Bool: return value.AsBool() ? 1.0 : 0.0;
        // Beyond 2^53 the result is the nearest double: 9007199254740993 becomes 9007199254740992.
        case JsonValue::Kind::Int64: return static_cast<double>(value.AsInt64());
        case JsonValue::Kind::Double: return value.AsDouble();
        case JsonValue::Kind::String: return ParseDouble(value.AsString());
        default: return std::nullopt;
    }
}

std::optional<float> ConvertToFloat(const JsonValue& value) {
    // Strings are parsed directly at single precision, since going through double would round
    // twice.
    if (value.IsString()) return ParseFloat(value.AsString());
    if (auto d = ConvertToDouble(value)) return static_cast<float>(*d);
    return std::nullopt;
}

std::optional<bool> ConvertToBool(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Bool: return value.AsBool();
        case JsonValue::Kind::Int64: return value.AsInt64() != 0;
        // NaN differs from zero and so gives true.
        case JsonValue::Kind::Double: return value.AsDouble() != 0.0;
        case JsonValue::Kind::String: return ParseBool(value.AsString());
        default: return std::nullopt;
    }
}

std::optional<std::string> ConvertToString(const JsonValue& value) {
    // No value stays distinct from an empty string here, although ValueToText writes both as "".
    if (value.IsNone()) return std::nullopt;
    return ValueToText(value);
}

}  // namespace tavlo
