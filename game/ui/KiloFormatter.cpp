#include "game/ui/KiloFormatter.h"

#include <algorithm>

namespace chef {

namespace {

struct Band {
    std::uint64_t divisor;
    char suffix;
};

// "N0": the whole number with grouped digits.
std::string Grouped(std::uint64_t magnitude, bool negative, const NumberCulture& culture) {
    std::string text = culture.Group(std::to_string(magnitude));
    return negative ? "-" + text : text;
}

// "{0:0.#}X" of magnitude / divisor, cut to one decimal.
std::string Short(std::uint64_t magnitude, const Band& band, const NumberCulture& culture) {
    std::uint64_t tenths = magnitude / (band.divisor / 10);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += culture.decimalSeparator + std::to_string(tenths % 10);
    return text + band.suffix;
}

std::string CommasToDots(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// Both overloads share the bands: ten thousand and more get a suffix. The 32-bit
// overload never reaches the T band, as its amounts stop below three billion.
std::string Format(std::int64_t num, const NumberCulture& culture) {
    static constexpr Band kBands[] = {
        {1'000'000'000'000ULL, 'T'}, {1'000'000'000ULL, 'B'}, {1'000'000ULL, 'M'}, {1'000ULL, 'K'}};
    bool negative = num < 0;
    // Unsigned, so that the most negative amount has an absolute value too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
    if (magnitude < 10'000) return CommasToDots(Grouped(magnitude, negative, culture));
    for (const Band& band : kBands) {
        if (magnitude >= band.divisor) {
            std::string text = Short(magnitude, band, culture);
            return CommasToDots(negative ? "-" + text : text);
        }
    }
    return {};  // unreachable: magnitude >= 10 000 meets the K band
}

}  // namespace

std::string KiloFormatter::KiloFormat(int num, const NumberCulture& culture) {
    return Format(num, culture);
}
std::string KiloFormatter::KiloFormat(std::int64_t num, const NumberCulture& culture) {
    return Format(num, culture);
}
std::string KiloFormatter::KiloFormat(int num) { return Format(num, NumberCulture::Current()); }
std::string KiloFormatter::KiloFormat(std::int64_t num) { return Format(num, NumberCulture::Current()); }

}  // namespace chef
