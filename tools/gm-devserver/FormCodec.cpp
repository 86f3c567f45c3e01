/*
 * Turns a form body into an ordered list of decoded names and values, and looks values up in it.
 * ParseForm cuts the raw text at its separators first and decodes the pieces afterwards, so an
 * encoded "&" or "=" inside a value cannot split it.
 */
#include "tools/gm-devserver/FormCodec.h"

namespace gmdev {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // For "%2F" this gives 2 * 16 + 15 = 47, the byte "/".
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Fields ParseForm(std::string_view body) {
    Fields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos) {
                // A name without "=" gets an empty value, so FindField still reports it as
                // present.
                fields.emplace_back(PercentDecode(pair), std::string());
            } else {
                fields.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
            }
        }
        // For "a=1" end is 3, so start becomes 4 and the loop ends.
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> FindField(const Fields& fields, std::string_view name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace gmdev
