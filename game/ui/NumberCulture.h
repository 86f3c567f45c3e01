#pragma once
// The separators that on-screen number formats use: those of the player's locale
// (LC_ALL, LC_NUMERIC, LANG), or the invariant "1,234.5" when the locale sets none.

#include <string>

namespace chef {

struct NumberCulture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";

    static NumberCulture Invariant() { return {}; }
    // Read from the environment's numeric locale; the invariant culture when it names no
    // installed locale or one without a thousands separator (C, POSIX).
    static NumberCulture FromEnvironment();

    // The culture in use: FromEnvironment() on first use, unless SetCurrent was called.
    static const NumberCulture& Current();
    static void SetCurrent(NumberCulture culture);

    // `digits` (no sign) with groups of three separated by groupSeparator.
    std::string Group(const std::string& digits) const;
};

}  // namespace chef
