/*
 * Pins down the short text form of amounts for int and 64-bit input, and where its separators come
 * from. Amounts below 10000 in size are written in full with the culture's group separator; larger
 * ones are cut to one decimal and get a K, B, M or T suffix. Commas in the result turn into dots,
 * whichever separator they came from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "game/ui/KiloFormatter.h"
#include "game/ui/NumberCulture.h"

using chef::KiloFormatter;
using chef::NumberCulture;

namespace {

const NumberCulture kEnglish = NumberCulture::Invariant();
const NumberCulture kGerman{.groupSeparator = ".", .decimalSeparator = ","};
const NumberCulture kFrench{.groupSeparator = "\xE2\x80\xAF", .decimalSeparator = ","};  // narrow no-break space

TEST(KiloFormatter, IntAmounts) {
    // Digits are cut off, not rounded: 999999 gives 999.9K, and 10099 gives 10.0, whose zero
    // decimal is dropped. The smallest int is included because its magnitude does not fit an int.
    const std::pair<int, const char*> cases[] = {
        {1234, "1.234"},     {12345, "12.3K"},      {999999, "999.9K"},    {1500000, "1.5M"},
        {10000, "10K"},      {9999, "9.999"},       {10099, "10K"},        {-15000, "-15K"},
        {0, "0"},            {750, "750"},          {-9999, "-9.999"},     {-10000, "-10K"},
        {1000000000, "1B"},  {1999999999, "1.9B"},  {std::numeric_limits<int>::max(), "2.1B"},
        {std::numeric_limits<int>::min(), "-2.1B"},
    };
    for (auto [num, want] : cases) EXPECT_EQ(KiloFormatter::KiloFormat(num, kEnglish), want) << num;
}

TEST(KiloFormatter, LongAmounts) {
    // T is the largest suffix, so the number before it can grow long and is not grouped. The
    // smallest value has no positive counterpart in 64 bits.
    const std::pair<std::int64_t, const char*> cases[] = {
        {9999, "9.999"},
        {12345, "12.3K"},
        {999999999999LL, "999.9B"},
        {1000000000000LL, "1T"},
        {1234567890123LL, "1.2T"},
        {-1234567890123LL, "-1.2T"},
        {-5, "-5"},
        {std::numeric_limits<std::int64_t>::max(), "9223372T"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372T"},
    };
    for (auto [num, want] : cases) EXPECT_EQ(KiloFormatter::KiloFormat(num, kEnglish), want) << num;
}

TEST(KiloFormatter, SeparatorsComeFromTheCultureAndCommasBecomeDots) {
    struct Case {
        const NumberCulture* culture;
        int num;
        const char* want;
    };
    // The French literal is split in two because a hex escape takes in every hex digit that
    // follows, so the 234 would become part of it.
    const Case cases[] = {
        {&kGerman, 1234, "1.234"},
        {&kGerman, 12345, "12.3K"},
        {&kFrench, 1234, "1\xE2\x80\xAF" "234"},
        {&kFrench, 1500000, "1.5M"},
    };
    for (const Case& c : cases) EXPECT_EQ(KiloFormatter::KiloFormat(c.num, *c.culture), c.want) << c.num;

    // The overloads without a culture argument read this shared setting, so the test ends by
    // leaving the English one in place.
    NumberCulture::SetCurrent(kFrench);
    EXPECT_EQ(KiloFormatter::KiloFormat(std::int64_t{9999}), "9\xE2\x80\xAF" "999");
    NumberCulture::SetCurrent(kEnglish);
    EXPECT_EQ(KiloFormatter::KiloFormat(9999), "9.999");
}

TEST(KiloFormatter, TheCLocaleReadsAsTheInvariantCulture) {
    const char* old = std::getenv("LC_ALL");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("LC_ALL", "C", 1);
    NumberCulture culture = NumberCulture::FromEnvironment();
    if (saved) {
        setenv("LC_ALL", saved->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(culture.groupSeparator, ",");
    EXPECT_EQ(culture.decimalSeparator, ".");
}

}  // namespace
