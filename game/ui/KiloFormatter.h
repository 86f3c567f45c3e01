#pragma once
// The short number format of every coin amount on screen: grouped digits below ten
// thousand ("9.999"), then one cut (never rounded) decimal and a K, M, B or T suffix
// ("12.3K", "10K"). Groups and decimals use the current culture's separators, after
// which every "," becomes "." so that both read the same in every language.

#include <cstdint>
#include <string>

#include "game/ui/NumberCulture.h"

namespace chef {

class KiloFormatter {
public:
    static std::string KiloFormat(int num);
    static std::string KiloFormat(std::int64_t num);

    // As above with an explicit culture instead of NumberCulture::Current().
    static std::string KiloFormat(int num, const NumberCulture& culture);
    static std::string KiloFormat(std::int64_t num, const NumberCulture& culture);
};

}  // namespace chef
