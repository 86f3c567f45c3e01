#pragma once
// A forgiving UTF-8 decoder for drawing text: malformed bytes come out as U+FFFD
// instead of stopping the line (GL-free).

#include <cstdint>
#include <string_view>

namespace engine {

// Decodes the code point at text[i] and advances i past it. i must be < text.size().
inline std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    if (extra == 0) {
        ++i;
        return b0;
    }
    std::uint32_t cp = b0 & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        std::uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace engine
