#include "game/ui/ScientificNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "game/ui/NumberCulture.h"

namespace chef {

namespace {

// Kept in 64 bits so that the sum of two int powers can be compared with the limits before it is
// narrowed.
constexpr std::int64_t kMaxPower = std::numeric_limits<int>::max();
constexpr std::int64_t kMinPower = std::numeric_limits<int>::min();
// Beyond this many powers apart the smaller operand is below float's precision.
constexpr std::int64_t kExactAddSpan = 30;
constexpr float kFloatMax = 3.4028235e38f;

// An intermediate prefix that overflowed float is held at the top of the mantissa range.
float Clamp(float prefix) {
    if (prefix >= kFloatMax) return 9.99f;
    if (prefix <= -kFloatMax) return -9.99f;
    return prefix;
}

// ExactAdd passes at most kExactAddSpan, so 10^30 is the largest factor it asks for, well inside
// float's range.
float Pow10f(std::int64_t e) { return static_cast<float>(std::pow(10.0, static_cast<double>(e))); }

// to_chars writes the shortest text that reads back as the same float, so 1.5f gives "1.5" with no
// padding zeros.
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Parses the whole of `text` as a float; a leading "+" is allowed.
bool ParseFloat(std::string_view text, float& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The pointer check rejects trailing characters: "12x" fails instead of giving 12.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseInt(std::string_view text, int& value) {
    // from_chars does not accept a plus sign, but %E writes one before non-negative exponents, as
    // in "E+03".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits "d.ddddddE+xx" (printf's %E) into the constructor's arguments.
ScientificFloat FromExponentText(const char* text) {
    std::string_view view(text);
    std::size_t e = view.find('E');
    float mantissa = 0;
    int exponent = 0;
    if (e == std::string_view::npos || !ParseFloat(view.substr(0, e), mantissa) ||
        !ParseInt(view.substr(e + 1), exponent)) {
        return ScientificFloat::Zero;
    }
    return ScientificFloat(mantissa, exponent);
}

}  // namespace

const ScientificFloat ScientificFloat::Zero{Raw{}, 0.0f, 0};
const ScientificFloat ScientificFloat::MaxValue{Raw{}, 9.99999f, std::numeric_limits<int>::max()};
// A positive number next to zero, not the most negative one. The lower end of the range is
// -MaxValue.
const ScientificFloat ScientificFloat::MinValue{Raw{}, 9.99999f, std::numeric_limits<int>::min()};

// Accepts prefixes of 10 and more and shifts them into the power: 250 with power 3 gives e = 2, so
// m = 2.5 and p = 5. A prefix such as 0.5 throws. A zero prefix returns early and leaves the
// members at their defaults.
ScientificFloat::ScientificFloat(float prefix, int power) {
    if (prefix == 0.0f) return;
    float m = std::fabs(prefix);
    std::int64_t p = power;
    if (m >= 10.0f || m < 1.0f) {
        auto e = static_cast<std::int64_t>(std::trunc(std::log10(m)));
        p += e;
        m = static_cast<float>(static_cast<double>(m) / std::pow(10.0, static_cast<double>(e)));
        if (m < 1.0f && std::fabs(prefix) < 1.0f)
            throw std::invalid_argument("Prefix of a scientific expression should be higher than 1!");
    }
    *this = Normalized(std::copysign(m, prefix), p);
}

// Unlike the constructor, this accepts a prefix below 1, which subtraction produces: 0.025 with
// power 4 has floor(log10) = -2 and becomes 2.5 with power 2. NaN counts as zero and an infinite
// prefix is held at 9.99.
ScientificFloat ScientificFloat::Normalized(float prefix, std::int64_t power) {
    if (prefix == 0.0f || std::isnan(prefix)) return Zero;
    float m = std::fabs(prefix);
    if (std::isinf(m)) m = 9.99f;
    if (m >= 10.0f || m < 1.0f) {
        auto e = static_cast<std::int64_t>(std::floor(std::log10(static_cast<double>(m))));
        power += e;
        m = static_cast<float>(static_cast<double>(m) / std::pow(10.0, static_cast<double>(e)));
    }
    // Rounding can leave the quotient just outside the range.
    if (m >= 10.0f) {
        m /= 10.0f;
        ++power;
    } else if (m < 1.0f) {
        m *= 10.0f;
        --power;
    }
    // Too large a power saturates with its sign kept; too small a power becomes Zero.
    if (power > kMaxPower) return prefix < 0 ? -MaxValue : MaxValue;
    if (power < kMinPower) return Zero;
    return ScientificFloat(Raw{}, std::copysign(m, prefix), static_cast<int>(power));
}

// Stores the value without normalising it, and raises the event only on a real change.
void ScientificFloat::SetPrefix(float prefix) {
    if (prefix == _prefix) return;
    _prefix = prefix;
    if (_propertyChanged) _propertyChanged->Raise();
}

void ScientificFloat::SetPower(int power) {
    if (power == _power) return;
    _power = power;
    if (_propertyChanged) _propertyChanged->Raise();
}

// The event is created on first request, so values nobody listens to carry only a null pointer;
// the setters test for it.
engine::Event<>& ScientificFloat::PropertyChanged() {
    if (!_propertyChanged) _propertyChanged = std::make_unique<engine::Event<>>();
    return *_propertyChanged;
}

// Negative powers bring their own minus sign, so only the others need the plus: "1.5E+3" and
// "1.5E-2".
std::string ScientificFloat::ToString() const {
    return FloatText(_prefix) + (_power < 0 ? "E" : "E+") + std::to_string(_power);
}

// A value beyond double's range, such as 1E+400, logs an error and yields 0 rather than infinity.
ScientificFloat::operator double() const {
    double value = Extensions::ToDouble(*this);
    if (std::isinf(value)) {
        engine::LogSink::Error(ToString() + " cannot be converted to double. Overflow");
        return 0.0;
    }
    return value;
}

ScientificFloat::operator std::int64_t() const {
    double value = Extensions::ToDouble(*this);
    // 2^63 is exact in double; the range is [-2^63, 2^63).
    constexpr double kLimit = 9223372036854775808.0;
    if (value < 0) {
        if (!(value >= -kLimit)) {
            engine::LogSink::Error(ToString() + " cannot be converted to double. Overflow");
            return 0;
        }
        // The cast drops the fraction toward zero, so -2.7 becomes -2.
        return static_cast<std::int64_t>(value);
    }
    // Values from 2^63 up fit an unsigned 64-bit integer but not this signed one; they
    // count as overflow instead of wrapping round to negative amounts.
    if (!(value < kLimit)) {
        engine::LogSink::Error(ToString() + " cannot be converted to ulong. Overflow");
        return 0;
    }
    return static_cast<std::int64_t>(value);
}

ScientificFloat ScientificFloat::operator-() const { return ScientificFloat(Raw{}, -_prefix, _power); }

// Writes both numbers with the smaller power and adds the prefixes. For 1.5E+3 + 2E+2 the common
// power is 2, the sum 15 + 2 = 17, k = 1, and the result 1.7 with power 3. floor is needed for k
// because a difference can fall below 1: 1.5 - 1.4 is about 0.1, so k is -1. The operators keep
// the powers at most kExactAddSpan apart before calling this.
ScientificFloat ScientificFloat::ExactAdd(const ScientificFloat& a, const ScientificFloat& b) {
    std::int64_t e0 = std::min<std::int64_t>(a._power, b._power);
    float s = Clamp(a._prefix * Pow10f(a._power - e0)) + Clamp(b._prefix * Pow10f(b._power - e0));
    if (s == 0.0f) return Zero;
    auto k = static_cast<std::int64_t>(std::floor(std::log10(std::fabs(static_cast<double>(s)))));
    return Normalized(Clamp(static_cast<float>(static_cast<double>(s) / std::pow(10.0, static_cast<double>(k)))),
                      e0 + k);
}

// Powers arrive in 64 bits because their sum can leave the range of int. For 4E+3 * 5E+2, q = 20
// and k = 1, giving 2 with power 3 + 2 + 1 = 6.
ScientificFloat ScientificFloat::Multiply(float pa, std::int64_t ea, float pb, std::int64_t eb) {
    if (pa == 0.0f || pb == 0.0f) return Zero;
    float q = pa * pb;
    auto k = static_cast<std::int64_t>(std::trunc(std::log10(std::fabs(q))));
    return Normalized(Clamp(q / Pow10f(k)), ea + eb + k);
}

// Zero operands are settled first, as a zero may carry any power. Beyond the span one operand is
// returned unchanged; the comparison looks at powers first, so it is the one with the higher
// power.
ScientificFloat operator+(const ScientificFloat& a, const ScientificFloat& b) {
    if (a._prefix == 0.0f) return b;
    if (b._prefix == 0.0f) return a;
    std::int64_t span = static_cast<std::int64_t>(a._power) - b._power;
    if (span <= kExactAddSpan && span >= -kExactAddSpan) return ScientificFloat::ExactAdd(a, b);
    return a > b ? a : b;
}

// Subtracting from zero gives the negated operand; within the span this is an addition of -b.
ScientificFloat operator-(const ScientificFloat& a, const ScientificFloat& b) {
    if (b._prefix == 0.0f) return a;
    if (a._prefix == 0.0f) return -b;
    std::int64_t span = static_cast<std::int64_t>(a._power) - b._power;
    bool farApart = span > kExactAddSpan || span < -kExactAddSpan;
    if (farApart) return a >= b ? a : -b;
    return ScientificFloat::ExactAdd(a, -b);
}

ScientificFloat operator*(const ScientificFloat& a, const ScientificFloat& b) {
    return ScientificFloat::Multiply(a._prefix, a._power, b._prefix, b._power);
}

// Works as a multiplication. For 6E+5 / 2E+2 the second factor is 10 / 2 = 5 with power -3; the
// product is 30, so the result is 3 with power 3. Zero divided by zero gives Zero, because the
// dividend is tested first.
ScientificFloat operator/(const ScientificFloat& a, const ScientificFloat& b) {
    if (a._prefix == 0.0f) return ScientificFloat::Zero;
    if (b._prefix == 0.0f) throw std::domain_error("Attempted to divide by zero.");
    // a / b = a * (10 / pb) * 10^(-eb - 1): 10 / pb lies in (1, 10].
    std::int64_t e2 = (a._power == std::numeric_limits<int>::max() && b._power < 0)
                          ? -1
                          : -static_cast<std::int64_t>(b._power) - 1;
    return ScientificFloat::Multiply(a._prefix, a._power, 10.0f / b._prefix, e2);
}

// Subtracts the whole multiples of b. For 7 % 2 the quotient 3.5 is cut to 3, leaving 7 - 6 = 1.
// Cutting goes toward zero, so -7 % 2 gives -1, the sign of the dividend. A quotient below one
// becomes zero and `a` is returned.
ScientificFloat operator%(const ScientificFloat& a, const ScientificFloat& b) {
    ScientificFloat q = a / b;
    if (q.Power() < 0) {
        q.SetPrefix(0.0f);
    } else if (q.Power() <= 15) {
        // The whole part of the quotient: the prefix keeps as many decimals as the power
        // moves in front of the point. From 16 powers up float holds no fraction at all.
        double scale = std::pow(10.0, q.Power());
        q.SetPrefix(static_cast<float>(std::trunc(static_cast<double>(q.Prefix()) * scale) / scale));
    }
    return a - b * q;
}

// Two zeros are equal whatever their powers. Otherwise the match is exact, with no tolerance for
// rounding.
bool operator==(const ScientificFloat& a, const ScientificFloat& b) {
    if (a._prefix == 0.0f && b._prefix == 0.0f) return true;
    return a._power == b._power && a._prefix == b._prefix;
}

bool operator>(const ScientificFloat& a, const ScientificFloat& b) {
    // Zero's power says nothing about its size, so against zero only the sign counts.
    if (a._prefix == 0.0f || b._prefix == 0.0f) return a._prefix > b._prefix;
    return a._power > b._power || (a._power == b._power && a._prefix > b._prefix);
}

ScientificFloat ScientificFloat::FromDouble(double value) { return Extensions::Scientify(value); }
ScientificFloat ScientificFloat::FromInteger(std::int64_t value) { return Extensions::Scientify(value); }

// ---------------------------------------------------------------------------------

ScientificFloat Extensions::Scientify(float value) {
    if (std::fabs(value) <= 1e-45f) return ScientificFloat::Zero;
    return Scientify(static_cast<double>(value));
}

// Keeps seven significant digits by printing and reading back: 1234.5678 becomes "1.234568E+03".
// printf handles the carry when rounding reaches the next power of ten. Infinities become plus or
// minus MaxValue, NaN becomes Zero.
ScientificFloat Extensions::Scientify(double value) {
    if (std::isnan(value) || std::fabs(value) <= 5e-324) return ScientificFloat::Zero;
    if (std::isinf(value)) return value < 0 ? -ScientificFloat::MaxValue : ScientificFloat::MaxValue;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6E", value);
    return FromExponentText(buffer);
}

// Rounds on the decimal digits themselves, so large integers do not pass through double. 12345678
// keeps "1234567", the next digit 8 rounds it up, and the result is 1.234568 with power 7.
ScientificFloat Extensions::Scientify(std::int64_t value) {
    if (value == 0) return ScientificFloat::Zero;
    bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose positive
    // counterpart does not fit the signed type.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    int exponent = static_cast<int>(digits.size()) - 1;
    constexpr std::size_t kSignificant = 7;
    if (digits.size() > kSignificant) {
        bool up = digits[kSignificant] >= '5';
        digits.resize(kSignificant);
        if (up) {
            int i = static_cast<int>(kSignificant) - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            // All seven digits were nines: 99999995 becomes "1000000" with the exponent raised
            // from 7 to 8.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[i];
            }
        }
    }
    std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
    float prefix = 0;
    ParseFloat(mantissa, prefix);
    return ScientificFloat(negative ? -prefix : prefix, exponent);
}

// For a plain run of digits with no sign and no leading zero. The first six give the prefix and
// the length gives the power: "1234567" yields 123456 / 10^5 = 1.23456 with power 6. Later digits
// are cut, not rounded. Empty text gives Zero. "0123" would give a prefix of 0.123, which the
// constructor rejects.
ScientificFloat Extensions::ParseScientificFloat(std::string_view digits) {
    std::size_t length = digits.size();
    std::string_view head = digits.substr(0, std::min<std::size_t>(6, length));
    int p = static_cast<int>(std::min<std::size_t>(5, length > 0 ? length - 1 : 0));
    float v = 0;
    if (!ParseFloat(head, v) || (v == 0.0f && length == 1)) return ScientificFloat::Zero;
    return ScientificFloat(v / Pow10f(p), static_cast<int>(length) - 1);
}

// Reads "1.5e3" in either letter case; without an "e" the power is 0. Text from a second "e"
// onward is ignored. Unreadable parts throw, and so does a prefix such as 0.5, through the
// constructor.
ScientificFloat Extensions::ParseScientificFloatString(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view view(lower);
    std::size_t e = view.find('e');
    float prefix = 0;
    int power = 0;
    bool ok = ParseFloat(view.substr(0, e), prefix);
    if (ok && e != std::string_view::npos) {
        std::string_view rest = view.substr(e + 1);
        ok = ParseInt(rest.substr(0, rest.find('e')), power);
    }
    if (!ok) throw std::invalid_argument("\"" + std::string(text) + "\" is not a scientific number");
    if (prefix == 0.0f && power == 0) return ScientificFloat::Zero;
    return ScientificFloat(prefix, power);
}

// Both bounds are shares of the value: min 0.1 and max 0.2 ask for a factor between 0.9 and 1.2.
ScientificFloat Extensions::Random(const ScientificFloat& value, float min, float max) {
    return value * ScientificFloat(engine::Random::Range(1.0f - min, max + 1.0f));
}

namespace {
template <class Op>
ScientificFloat& RoundPrefix(ScientificFloat& value, int digits, Op op) {
    // Limiting the decimals by the power stops the rounding at whole units: 1.26E+1 with two
    // digits asked uses k = 1 and becomes 1.3E+1, that is 12.6 to 13.
    std::int64_t k = std::min<std::int64_t>(digits, std::llabs(static_cast<std::int64_t>(value.Power())));
    // Past nine decimals a float prefix has nothing left to round.
    k = std::clamp<std::int64_t>(k, -9, 9);
    double scale = std::pow(10.0, static_cast<double>(k));
    auto rounded = static_cast<float>(op(static_cast<double>(value.Prefix()) * scale) / scale);
    // 9.996 rounded to two decimals is 10: carry it into the power to stay in form.
    std::int64_t power = value.Power();
    while (std::fabs(rounded) >= 10.0f) {
        rounded /= 10.0f;
        ++power;
    }
    // A carry at the top power has nowhere to go, so the value is held at the largest prefix.
    if (power > std::numeric_limits<int>::max()) {
        rounded = std::copysign(ScientificFloat::MaxValue.Prefix(), rounded);
        power = std::numeric_limits<int>::max();
    }
    value.SetPrefix(rounded);
    value.SetPower(static_cast<int>(power));
    return value;
}
}  // namespace

ScientificFloat& Extensions::Round(ScientificFloat& value, int digits) {
    return RoundPrefix(value, digits, [](double x) { return std::nearbyint(x); });
}

// Rounds toward minus infinity, so -12.5 becomes -13. As in Round, `digits` counts decimals of the
// prefix.
ScientificFloat& Extensions::FloorToInt(ScientificFloat& value, int digits) {
    return RoundPrefix(value, digits, [](double x) { return std::floor(x); });
}

double Extensions::ToDouble(const ScientificFloat& value) {
    // Returned early because a zero prefix can carry a high power, and zero times infinity would
    // be NaN. Other values may still overflow to infinity here; the conversion operators test for
    // that.
    if (value.Prefix() == 0.0f) return 0.0;
    return static_cast<double>(value.Prefix()) * std::pow(10.0, static_cast<double>(value.Power()));
}

// Above the first thousand the remainder of the power by 3 stays in the number and the rest picks
// the suffix: 1.25E+4 is 1.25 * 10 = 12.5 in band 1, shown as "12.5k".
std::string Extensions::Beautify(const ScientificFloat& data, int decimalPlaces) {
    if (data.Power() < 3) {
        // "n0": whole number, midpoints away from zero; below a thousand, so no groups.
        double whole = std::round(ToDouble(data));
        // Also catches negative zero, as from -0.4, which printf would write as "-0".
        if (whole == 0.0) return "0";
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.0f", whole);
        return buffer;
    }
    int places = std::clamp(decimalPlaces, 0, 9);
    double x = static_cast<double>(data.Prefix()) * std::pow(10.0, data.Power() % 3);
    x = std::nearbyint(x * 1000.0) / 1000.0;  // three decimals, ties to even
    // "0.##": up to `places` decimals, midpoints away from zero, no trailing zeros.
    double scale = std::pow(10.0, places);
    x = std::round(x * scale) / scale;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, x);
    std::string text = buffer;
    // Zeros are stripped only after a decimal point. With no places requested, 120 would otherwise
    // shrink to 12.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        // The point goes too when no decimals remain, so "12.00" ends as "12". The culture's
        // separator is put in last because the stripping looks for '.'.
        if (text.back() == '.') {
            text.pop_back();
        } else {
            text.replace(text.find('.'), 1, NumberCulture::Current().decimalSeparator);
        }
    }
    return text + PresentationPostFix(data.Power());
}

std::string Extensions::PresentationPostFix(int power) {
    static constexpr const char* kNamed[] = {"", "k", "m", "b", "t"};
    // Division cuts toward zero, so powers -1 and -2 fall into band 0, which has an empty suffix
    // as well.
    int band = power / 3;
    if (band < 0) return "";
    if (band < 5) return kNamed[band];
    // Base 26 over 'a'..'z', at least two letters: band 5 is "aa", band 31 is "ba".
    int n = band - 5;
    std::string letters;
    // Builds the letters from the last to the first. Power 18 is band 6, so n = 1 gives "b",
    // padded below to "ab".
    do {
        letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    } while (n > 0);
    if (letters.size() < 2) letters.insert(letters.begin(), 'a');
    return letters;
}

}  // namespace chef
