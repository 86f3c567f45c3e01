#pragma once
// Game UI: panels, counters and the number formats they show. Depends on engine/ and
// foundation/, never on the services layer.
//
// ScientificFloat: numbers far beyond double's range, as a decimal mantissa ("prefix",
// 1 <= |prefix| < 10, or 0) and a base-10 exponent ("power"), for idle-game style
// amounts shown as "12.34k" or "1.5aa".
//
// Arithmetic is in float, so a result carries about seven significant digits. A power
// that would leave the int range saturates: above it the result is +/-MaxValue, below
// it Zero. Comparisons order by power first, then prefix, for negative values too: the
// ordering is one of magnitude bands, as the counters that use it expect. Zero (whatever
// power it carries) compares by sign alone, and adding or subtracting it is exact.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace chef {

class ScientificFloat {
public:
    static const ScientificFloat Zero;
    static const ScientificFloat MaxValue;  // (9.99999, 2147483647)
    static const ScientificFloat MinValue;  // (9.99999, -2147483648): a tiny positive value

    ScientificFloat() = default;
    // Normalises |prefix| into [1, 10) by moving powers of ten into `power`. A prefix
    // between 0 and 1 that the first step leaves below 1 (0.5, 0.05) throws
    // std::invalid_argument("Prefix of a scientific expression should be higher than 1!").
    ScientificFloat(float prefix, int power);
    // Implicit, like the number types it stands beside: `total = total + 5`.
    template <std::integral T>
    ScientificFloat(T value) : ScientificFloat(FromInteger(static_cast<std::int64_t>(value))) {}
    template <std::floating_point T>
    ScientificFloat(T value) : ScientificFloat(FromDouble(static_cast<double>(value))) {}

    // Copies carry the value only; subscribers stay with the object they subscribed to.
    ScientificFloat(const ScientificFloat& other) : _prefix(other._prefix), _power(other._power) {}
    ScientificFloat& operator=(const ScientificFloat& other) {
        _prefix = other._prefix;
        _power = other._power;
        return *this;
    }

    float Prefix() const { return _prefix; }
    int Power() const { return _power; }
    // Raw setters, without normalising; each raises PropertyChanged when the value changes.
    void SetPrefix(float prefix);
    void SetPower(int power);
    // Raised when Prefix or Power is set to a different value. Created on first use.
    engine::Event<>& PropertyChanged();

    // Invariant text: the shortest prefix that reads back exactly, then "E+" or "E" and
    // the power: 1500 is "1.5E+3", 0.01 is "1E-2".
    std::string ToString() const;

    // prefix * 10^power. A value past double's range logs
    // "<text> cannot be converted to double. Overflow" and yields 0.
    explicit operator double() const;
    // The value truncated to a 64-bit integer. A negative value past the range logs the
    // "double" message above, a positive one "<text> cannot be converted to ulong. Overflow";
    // both yield 0.
    explicit operator std::int64_t() const;

    friend ScientificFloat operator+(const ScientificFloat& a, const ScientificFloat& b);
    friend ScientificFloat operator-(const ScientificFloat& a, const ScientificFloat& b);
    friend ScientificFloat operator*(const ScientificFloat& a, const ScientificFloat& b);
    // Throws std::domain_error when b is zero.
    friend ScientificFloat operator/(const ScientificFloat& a, const ScientificFloat& b);
    friend ScientificFloat operator%(const ScientificFloat& a, const ScientificFloat& b);
    ScientificFloat operator-() const;

    friend bool operator==(const ScientificFloat& a, const ScientificFloat& b);
    friend bool operator>(const ScientificFloat& a, const ScientificFloat& b);
    friend bool operator<(const ScientificFloat& a, const ScientificFloat& b) { return b > a; }
    friend bool operator>=(const ScientificFloat& a, const ScientificFloat& b) { return a > b || a == b; }
    friend bool operator<=(const ScientificFloat& a, const ScientificFloat& b) { return a < b || a == b; }

    static ScientificFloat Max(const ScientificFloat& a, const ScientificFloat& b) { return a > b ? a : b; }
    static ScientificFloat Min(const ScientificFloat& a, const ScientificFloat& b) { return a < b ? a : b; }

private:
    struct Raw {};
    // No normalising and no checks: for the constants and results already in form.
    constexpr ScientificFloat(Raw, float prefix, int power) : _prefix(prefix), _power(power) {}
    // Normalises the result of an operation: float rounding may leave the prefix a hair
    // outside [1, 10), which is corrected instead of thrown.
    static ScientificFloat Normalized(float prefix, std::int64_t power);
    static ScientificFloat ExactAdd(const ScientificFloat& a, const ScientificFloat& b);
    static ScientificFloat Multiply(float pa, std::int64_t ea, float pb, std::int64_t eb);
    static ScientificFloat FromInteger(std::int64_t value);
    static ScientificFloat FromDouble(double value);
    friend struct Extensions;

    float _prefix = 0.0f;
    int _power = 0;
    std::unique_ptr<engine::Event<>> _propertyChanged;
};

// A text format for scientific numbers.
using ScientificFloatFormatter = std::function<std::string(const ScientificFloat&)>;

// Conversions, parsing, rounding and display of scientific numbers.
struct Extensions {
    // Zero for |value| <= 1e-45; otherwise the value's seven significant digits.
    static ScientificFloat Scientify(float value);
    // Zero for |value| <= 5e-324; +/-MaxValue for infinities and Zero for NaN.
    static ScientificFloat Scientify(double value);
    // Exact integers, rounded half away from zero to seven significant digits.
    static ScientificFloat Scientify(std::int64_t value);

    // A string of digits: its first six digits as the prefix, its length - 1 as the
    // power. "1234567" gives 1.23456E+6. Text that is not a number, and "0", give Zero;
    // a leading zero ("0123") throws like the constructor does for a prefix below 1.
    static ScientificFloat ParseScientificFloat(std::string_view digits);
    // The ToString() form, in either case: "1.5E+3", "2e-4". Text without an exponent
    // has power 0. Throws std::invalid_argument for text that is not a number.
    static ScientificFloat ParseScientificFloatString(std::string_view text);

    // value times a uniform random factor from 1 - min to max + 1 (engine::Random).
    static ScientificFloat Random(const ScientificFloat& value, float min, float max);
    // Rounds (to nearest, ties to even) or floors the prefix to k = min(digits, |power|)
    // decimals, in place, and returns the value.
    static ScientificFloat& Round(ScientificFloat& value, int digits);
    static ScientificFloat& FloorToInt(ScientificFloat& value, int digits);
    // prefix * 10^power; infinite past double's range.
    static double ToDouble(const ScientificFloat& value);

    // Below a thousand the whole number ("150"); from there the value in its band of
    // three powers with up to decimalPlaces decimals and the band's suffix: 1.234E+4
    // with 2 places is "12.34k". The decimal separator is the current culture's.
    static std::string Beautify(const ScientificFloat& data, int decimalPlaces);
    // "", "k", "m", "b", "t" for powers below 15, then two letters per band:
    // 15..17 "aa", 18..20 "ab", ... up to "zz"; beyond that more letters ("baa").
    // Negative bands have no suffix.
    static std::string PresentationPostFix(int power);
};

}  // namespace chef
