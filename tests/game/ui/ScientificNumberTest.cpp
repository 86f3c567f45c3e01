/*
 * Pins the behaviour of a number held as a float prefix times a power of ten, which reaches far
 * past the range of a double. The cases run from construction and arithmetic through comparison,
 * conversion, parsing, rounding and suffixed display to change events. Results that may carry
 * float error are mostly compared with the tolerant Same, while outcomes that must be exact use
 * the number's own equality. Culture, random seed and log are shared state, so tests that depend
 * on them set or capture them first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "game/ui/NumberCulture.h"
#include "game/ui/ScientificNumber.h"

using chef::Extensions;
using chef::ScientificFloat;

namespace {

ScientificFloat SF(float prefix, int power) { return ScientificFloat(prefix, power); }

// Same prefix (to float precision) and power.
::testing::AssertionResult Same(const ScientificFloat& actual, float prefix, int power) {
    // The tolerance follows the size of the prefix, as float precision does: 4e-6 at 1 and about
    // 3.6e-5 at 9. Below 1, zero included, it stays at 4e-6.
    float tolerance = 4e-6f * std::max(1.0f, std::fabs(prefix));
    // The power must match exactly, so 9.99999 at one power does not pass for 1 at the next.
    if (actual.Power() == power && std::fabs(actual.Prefix() - prefix) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not (" << prefix << ", " << power << ")";
}

TEST(ScientificFloat, ConstructorNormalisesThePrefix) {
    struct Case {
        float prefix;
        int power;
        float wantPrefix;
        int wantPower;
    };
    // The value stays the same while the prefix is brought into the range from 1 up to 10. For
    // example, 12345 at power -2 moves the point four places and becomes 1.2345 at power 2. Zero
    // drops its power, so (0, 7) becomes (0, 0).
    const Case cases[] = {
        {150, 0, 1.5f, 2},      {-0.1f, 0, -1, -1},     {0, 7, 0, 0},         {12345, -2, 1.2345f, 2},
        {1, 5, 1, 5},           {9.99f, 0, 9.99f, 0},  {-2500, 1, -2.5f, 4}, {0.01f, 3, 1, 1},
    };
    for (const Case& c : cases) EXPECT_TRUE(Same(SF(c.prefix, c.power), c.wantPrefix, c.wantPower));

    // Unlike -0.1 and 0.01 in the table, which are powers of ten apart from the sign, these
    // prefixes below 1 are refused, not rescaled.
    for (float below : {0.5f, 0.05f, -0.99f}) {
        try {
            SF(below, 0);
            ADD_FAILURE() << below << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Prefix of a scientific expression should be higher than 1!");
        }
    }
}

TEST(ScientificFloat, TextForm) {
    // The exponent carries its sign even when it is positive or zero.
    EXPECT_EQ(SF(1500, 0).ToString(), "1.5E+3");
    EXPECT_EQ(SF(1, -2).ToString(), "1E-2");
    EXPECT_EQ(ScientificFloat::Zero.ToString(), "0E+0");
    EXPECT_EQ(SF(-0.1f, 0).ToString(), "-1E-1");
    EXPECT_EQ(SF(-3, 0).ToString(), "-3E+0");
    // The power here is the largest int, so no larger power can be stored.
    EXPECT_EQ(ScientificFloat::MaxValue.ToString(), "9.99999E+2147483647");
}

TEST(ScientificFloat, AdditionAndSubtraction) {
    EXPECT_EQ(SF(1, 40) + SF(1, 2), SF(1, 40));  // 38 powers apart: the larger operand
    EXPECT_EQ(SF(1, 2) + SF(1, 40), SF(1, 40));
    EXPECT_EQ(SF(5, 0) - SF(5, 0), ScientificFloat::Zero);
    // At power 2 the second operand is 0.01, so the prefixes add up to 1.51.
    EXPECT_TRUE(Same(SF(1.5f, 2) + SF(1, 0), 1.51f, 2));
    // 9 + 2 is 11, which has to be normalised to 1.1 at power 1.
    EXPECT_TRUE(Same(SF(9, 0) + SF(2, 0), 1.1f, 1));
    EXPECT_TRUE(Same(SF(5, 0) + SF(-2, 0), 3, 0));
    // 1 - 0.9 leaves 0.1, so the prefix moves up and the power drops to -1. The cancelled digits
    // expose float error, hence Same.
    EXPECT_TRUE(Same(SF(1, 0) - SF(9, -1), 1, -1));
    EXPECT_TRUE(Same(SF(1, 30) + SF(1, 0), 1, 30));  // 30 apart still adds exactly
    EXPECT_EQ(SF(1, 2) - SF(1, 40), SF(-1, 40));     // far apart, a < b: -b
    EXPECT_EQ(SF(1, 40) - SF(1, 2), SF(1, 40));      // far apart, a >= b: a
    EXPECT_TRUE(Same(ScientificFloat(1500) + 5, 1.505f, 3));
    // Zero has power 0, so by powers alone it would be the larger operand and swallow 1E-40.
    EXPECT_EQ(ScientificFloat::Zero + SF(1, -40), SF(1, -40));  // zero is exact, however far apart
    EXPECT_EQ(ScientificFloat::Zero - SF(1, -40), SF(-1, -40));
    EXPECT_EQ(SF(-1, -40) - ScientificFloat::Zero, SF(-1, -40));
}

TEST(ScientificFloat, MultiplicationDivisionModulus) {
    // Prefixes multiply and powers add: 10 at power 7, normalised to 1 at power 8.
    EXPECT_TRUE(Same(SF(2, 3) * SF(5, 4), 1, 8));
    EXPECT_TRUE(Same(SF(3, 0) * SF(3, 0), 9, 0));
    EXPECT_TRUE(Same(SF(-2, 1) * SF(3, 0), -6, 1));
    EXPECT_EQ(ScientificFloat::Zero * SF(3, 9), ScientificFloat::Zero);
    // 1 / 5 is 0.2 at power 4, which normalises to 2 at power 3.
    EXPECT_TRUE(Same(SF(1, 8) / SF(5, 4), 2, 3));
    EXPECT_TRUE(Same(SF(1, 0) / SF(3, 0), 3.333333f, -1));
    EXPECT_TRUE(Same(SF(-6, 2) / SF(2, -3), -3, 5));
    EXPECT_EQ(ScientificFloat::Zero / SF(7, 0), ScientificFloat::Zero);
    // A zero dividend is fine, but a zero divisor throws instead of giving infinity or MaxValue.
    EXPECT_THROW(SF(7, 0) / ScientificFloat::Zero, std::domain_error);

    EXPECT_TRUE(Same(ScientificFloat(17) % ScientificFloat(5), 2, 0));
    // 25 % 10 is 5.
    EXPECT_TRUE(Same(SF(2.5f, 1) % SF(1, 1), 5, 0));
    EXPECT_EQ(ScientificFloat(10) % ScientificFloat(5), ScientificFloat::Zero);
    EXPECT_TRUE(Same(SF(5, -1) % SF(3, 0), 5, -1));  // quotient below 1: the dividend
    // The leading digits cancel and leave 34 with a visible float error, so the check allows 1e-3.
    EXPECT_NEAR(Extensions::ToDouble(ScientificFloat(1234) % ScientificFloat(100)), 34.0, 1e-3);
}

TEST(ScientificFloat, PowersSaturateInsteadOfWrapping) {
    // The sum of the powers does not fit an int, and signed overflow is undefined in C++. The
    // result stays at the limit and keeps its sign.
    EXPECT_EQ(ScientificFloat::MaxValue * SF(5, 3), ScientificFloat::MaxValue);
    EXPECT_EQ(-ScientificFloat::MaxValue * SF(5, 3), -ScientificFloat::MaxValue);
    // MinValue is the smallest in size, not the most negative number, so its square is too small
    // to hold and becomes zero.
    EXPECT_EQ(ScientificFloat::MinValue * ScientificFloat::MinValue, ScientificFloat::Zero);
    // Dividing the largest power by a negative one stays in range.
    EXPECT_TRUE(Same(ScientificFloat::MaxValue / SF(1, -5), 9.99999f, std::numeric_limits<int>::max()));
}

TEST(ScientificFloat, ComparisonsLookAtThePowerFirst) {
    struct Case {
        ScientificFloat a, b;
        bool greater, less, equal;
    };
    ScientificFloat zeroWithPower = ScientificFloat::Zero;
    // The constructor would reset the power of a zero, so this one has to be made with the setter.
    // It must still equal plain zero.
    zeroWithPower.SetPower(5);
    // A higher power wins before the prefixes are looked at, so 1E+4 beats 9E+3. That also puts
    // -1E+40 above 1E+2, so > is not a plain numeric order when signs differ.
    const Case cases[] = {
        {SF(2, 3), SF(1, 3), true, false, false},
        {SF(1, 4), SF(9, 3), true, false, false},
        {SF(1.5f, 2), SF(1.5f, 2), false, false, true},
        {zeroWithPower, ScientificFloat::Zero, false, false, true},
        {SF(-1, 40), SF(1, 2), true, false, false},  // magnitude bands, also for negatives
        {SF(-2, 0), SF(-1, 0), false, true, false},
        {SF(1, -5), ScientificFloat::Zero, true, false, false},  // zero compares by sign
        {ScientificFloat::Zero, SF(-1, 5), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a > c.b, c.greater);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
        // The last three operators are checked against the flags above, so a row states its order
        // just once.
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a >= c.b, c.greater || c.equal);
        EXPECT_EQ(c.a <= c.b, c.less || c.equal);
    }
    // The second operand is 30: larger prefix, smaller power, so it is the lesser of the two.
    EXPECT_EQ(ScientificFloat::Max(SF(1, 2), SF(3, 1)), SF(1, 2));
    EXPECT_EQ(ScientificFloat::Min(SF(1, 2), SF(3, 1)), SF(3, 1));
}

TEST(ScientificFloat, ConversionsFromNumbers) {
    EXPECT_TRUE(Same(ScientificFloat(1500), 1.5f, 3));
    EXPECT_TRUE(Same(ScientificFloat(-42), -4.2f, 1));
    EXPECT_TRUE(Same(ScientificFloat(1234567.0), 1.234567f, 6));
    // 1.23456789 at power 8 rounds to 1.234568.
    EXPECT_TRUE(Same(ScientificFloat(std::int64_t{123456789}), 1.234568f, 8));  // seven digits, rounded
    // 9.99999995 at power 9 rounds to 10, and the carry turns that into 1 at power 10.
    EXPECT_TRUE(Same(ScientificFloat(std::int64_t{9999999950}), 1, 10));       // rounding carries
    // This value has no positive counterpart in 64 bits, so taking its absolute value as an
    // integer would overflow.
    EXPECT_TRUE(Same(ScientificFloat(std::numeric_limits<std::int64_t>::min()), -9.223372f, 18));
    EXPECT_TRUE(Same(ScientificFloat(0.0001f), 1, -4));
    EXPECT_TRUE(Same(ScientificFloat(2.5e300), 2.5f, 300));
    EXPECT_EQ(ScientificFloat(0), ScientificFloat::Zero);
    // Input that has no ordinary counterpart does not throw: the tiniest double and NaN become
    // zero, and infinity becomes MaxValue.
    EXPECT_EQ(ScientificFloat(std::numeric_limits<double>::denorm_min()), ScientificFloat::Zero);
    EXPECT_EQ(ScientificFloat(std::numeric_limits<double>::infinity()), ScientificFloat::MaxValue);
    EXPECT_EQ(ScientificFloat(std::numeric_limits<double>::quiet_NaN()), ScientificFloat::Zero);
}

TEST(ScientificFloat, ConversionsToNumbersReportOverflow) {
    EXPECT_EQ(static_cast<double>(SF(1.5f, 3)), 1500.0);
    EXPECT_EQ(static_cast<std::int64_t>(SF(1.5f, 3)), 1500);
    // Conversion cuts towards zero; flooring would give -3.
    EXPECT_EQ(static_cast<std::int64_t>(SF(-2.5f, 0)), -2);
    EXPECT_DOUBLE_EQ(Extensions::ToDouble(SF(2, -3)), 0.002);

    // Captures from here on, so the final count covers the three failing conversions, one error
    // each.
    engine::LogCapture log;
    // A double ends near 1.8E+308. Overflow returns 0 and logs an error, so a caller cannot tell
    // it from a real zero by the result alone.
    EXPECT_EQ(static_cast<double>(SF(1, 400)), 0.0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "1E+400 cannot be converted to double. Overflow"));
    // The signed 64-bit range ends near 9.22E+18, so power 19 is already too large.
    EXPECT_EQ(static_cast<std::int64_t>(SF(1, 19)), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "1E+19 cannot be converted to ulong. Overflow"));
    EXPECT_EQ(static_cast<std::int64_t>(SF(-1, 19)), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "-1E+19 cannot be converted to double. Overflow"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(ScientificFloat, ParsingDigitStrings) {
    // Digits after the sixth are cut, not rounded: 1234567 gives 1.23456, while the numeric
    // conversion above keeps 1.234567. Empty text and text without digits give zero, not an error.
    const std::pair<const char*, ScientificFloat> cases[] = {
        {"1234567", SF(1.23456f, 6)}, {"150", SF(1.5f, 2)}, {"5", SF(5, 0)},
        {"1000000", SF(1, 6)},        {"0", ScientificFloat::Zero}, {"", ScientificFloat::Zero},
        {"abc", ScientificFloat::Zero},
    };
    for (auto& [text, want] : cases)
        EXPECT_TRUE(Same(Extensions::ParseScientificFloat(text), want.Prefix(), want.Power())) << text;
}

TEST(ScientificFloat, ParsingTheTextForm) {
    EXPECT_TRUE(Same(Extensions::ParseScientificFloatString("1.5E+3"), 1.5f, 3));
    // A lower-case e is accepted too, and a bare number gets power 0.
    EXPECT_TRUE(Same(Extensions::ParseScientificFloatString("2e-4"), 2, -4));
    EXPECT_TRUE(Same(Extensions::ParseScientificFloatString("7"), 7, 0));
    EXPECT_EQ(Extensions::ParseScientificFloatString("0e0"), ScientificFloat::Zero);
    // Text and number must convert both ways without loss, so this compares exactly, out to both
    // ends of the range.
    for (ScientificFloat v : {SF(1.23456f, 78), SF(-9.5f, -12), ScientificFloat::MaxValue, ScientificFloat::MinValue})
        EXPECT_EQ(Extensions::ParseScientificFloatString(v.ToString()), v) << v.ToString();
    // Stricter than the digit parser, which turns "abc" into zero: bad text or a missing exponent
    // throws.
    EXPECT_THROW(Extensions::ParseScientificFloatString("x"), std::invalid_argument);
    EXPECT_THROW(Extensions::ParseScientificFloatString("1.5e"), std::invalid_argument);
}

TEST(ScientificFloat, RoundingInPlace) {
    ScientificFloat v = SF(1.23456f, 5);
    EXPECT_TRUE(Same(Extensions::Round(v, 2), 1.23f, 5));
    EXPECT_TRUE(Same(v, 1.23f, 5));  // changed in place
    // Cuts where Round would go up to 1.24.
    ScientificFloat f = SF(1.239f, 5);
    EXPECT_TRUE(Same(Extensions::FloorToInt(f, 2), 1.23f, 5));
    // 9.996 rounds to 10.00, so the result has to be normalised again, to 1 at power 5.
    ScientificFloat carry = SF(9.996f, 4);
    EXPECT_TRUE(Same(Extensions::Round(carry, 2), 1, 5));
    // This value is 15.6, and its power of 1 allows one decimal in the prefix although three are
    // asked for.
    ScientificFloat fewPowers = SF(1.56f, 1);
    EXPECT_TRUE(Same(Extensions::Round(fewPowers, 3), 1.6f, 1));  // k = min(3, |1|)
    // 1.25 is exact in binary, so this is a true tie and not a rounding accident.
    ScientificFloat tie = SF(1.25f, 3);
    EXPECT_TRUE(Same(Extensions::Round(tie, 1), 1.2f, 3));  // ties to even
}

TEST(ScientificFloat, BeautifyAndSuffixes) {
    chef::NumberCulture::SetCurrent(chef::NumberCulture::Invariant());
    // The shown number is scaled to the power of three below it: 1.234E+4 is 12.34 thousand.
    // Values under a thousand lose their fraction, so 12.34 shows as 12 and 0.0015 as 0.
    const std::tuple<ScientificFloat, int, const char*> cases[] = {
        {SF(1.234f, 4), 2, "12.34k"}, {SF(1.5f, 2), 2, "150"},     {ScientificFloat::Zero, 2, "0"},
        {SF(1, 3), 2, "1k"},          {SF(1.5f, 15), 2, "1.5aa"},  {SF(1.2345f, 6), 1, "1.2m"},
        {SF(-1.234f, 4), 2, "-12.34k"}, {SF(1.234f, 1), 2, "12"}, {SF(1.5f, -3), 2, "0"},
        {SF(4.5678f, 11), 0, "457b"},  {SF(2, 12), 2, "2t"},       {SF(1.25f, 18), 3, "1.25ab"},
    };
    for (auto& [value, places, want] : cases) EXPECT_EQ(Extensions::Beautify(value, places), want) << value.ToString();

    chef::NumberCulture::SetCurrent({.groupSeparator = ".", .decimalSeparator = ","});
    EXPECT_EQ(Extensions::Beautify(SF(1.234f, 4), 2), "12,34k");
    // Restored because the culture is shared by the whole process.
    chef::NumberCulture::SetCurrent(chef::NumberCulture::Invariant());

    // From power 15 on, each three powers move one step through two-letter suffixes. Power 92 is
    // step (92 - 15) / 3 = 25, which is az, and 93 is step 26, which is ba. Step 675 is zz, so
    // step 676 at power 2045 needs a third letter.
    const std::pair<int, const char*> suffixes[] = {
        {0, ""},   {2, ""},    {3, "k"},   {6, "m"},    {9, "b"},     {12, "t"},    {14, "t"},
        {15, "aa"}, {17, "aa"}, {18, "ab"}, {92, "az"}, {93, "ba"},   {2042, "zz"}, {2045, "baa"},
        {-3, ""},
    };
    for (auto [power, want] : suffixes) EXPECT_EQ(Extensions::PresentationPostFix(power), want) << power;
}

TEST(ScientificFloat, RandomScalesWithinTheRange) {
    // A fixed seed makes the fifty draws repeatable.
    engine::Random::InitState(1234);
    ScientificFloat base = SF(1, 3);
    bool sawDifferent = false;
    for (int i = 0; i < 50; ++i) {
        // 0.1 down and 0.2 up from 1000 give 900 to 1200, with a little slack for float error.
        double v = Extensions::ToDouble(Extensions::Random(base, 0.1f, 0.2f));
        EXPECT_GE(v, 900.0 - 1e-3);
        EXPECT_LE(v, 1200.0 + 1e-3);
        // Without this, a Random that returned its input unchanged would pass.
        sawDifferent |= v != 1000.0;
    }
    EXPECT_TRUE(sawDifferent);
}

TEST(ScientificFloat, PropertyChangedOnRealChangesOnly) {
    ScientificFloat v = SF(1, 2);
    int raised = 0;
    v.PropertyChanged().Subscribe([&] { ++raised; });
    // Setting the value already held must stay silent.
    v.SetPrefix(1);
    v.SetPower(2);
    EXPECT_EQ(raised, 0);
    // Each setter raises the event by itself, so changing both parts gives two.
    v.SetPrefix(2);
    v.SetPower(3);
    EXPECT_EQ(raised, 2);
    ScientificFloat copy = v;
    copy.SetPrefix(5);
    EXPECT_EQ(raised, 2) << "a copy has its own subscribers";
    EXPECT_TRUE(Same(v, 2, 3));
}

}  // namespace
