/*
 * Turns a marked-up string into styled spans and a list of link ids. ParseRichText scans the text
 * once and keeps open colours, open links and the bold depth apart, so tags of different kinds may
 * close in any order. A recognised tag changes only that state; characters are gathered in a
 * pending buffer, which becomes a span once text in another style arrives. Colour values, by hex
 * digits or name, go through ParseRichTextColor, whose failure makes the whole tag plain text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// The length test comes first because std::equal reads as many characters of b as a has. tolower
// needs the unsigned cast: a negative char is undefined there.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one matching pair only: "red" in quotes becomes red, but a lone quote or a mismatched
// pair stays.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The state of the open tags at one point of the text. Links compare by index, so two neighbouring
// links with equal ids still form separate spans.
struct Style {
    std::optional<Color> color;
    bool bold = false;
    int link = -1;
    bool operator==(const Style&) const = default;
};

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // The length limit also keeps the value within 32 bits, as each digit takes four:
        // "#FF8000" becomes 0xFF8000, and eight digits fill the word with alpha lowest.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<unsigned>(d);
        }
        return Color::FromHex(v, hex.size() == 8);
    }
    static constexpr std::pair<std::string_view, unsigned> kNames[] = {
        {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},  {"brown", 0xA52A2A},
        {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
        {"grey", 0x808080},   {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
        {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},  {"olive", 0x808000},
        {"orange", 0xFFA500}, {"purple", 0x800080},    {"red", 0xFF0000},   {"silver", 0xC0C0C0},
        {"teal", 0x008080},   {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
    };
    for (auto [name, rgb] : kNames)
        if (EqualsIgnoreCase(name, value)) return Color::FromHex(rgb);
    return std::nullopt;
}

std::string RichText::PlainText() const {
    std::string out;
    for (const RichSpan& s : spans) out += s.text;
    return out;
}

RichText ParseRichText(std::string_view text, bool markup) {
    RichText result;
    std::vector<Color> colors;
    std::vector<int> links;
    int boldDepth = 0;
    std::string pending;
    Style pendingStyle;

    // The innermost open colour and link win; closing one brings back the one around it.
    auto current = [&] {
        Style s;
        if (!colors.empty()) s.color = colors.back();
        s.bold = boldDepth > 0;
        s.link = links.empty() ? -1 : links.back();
        return s;
    };
    auto flush = [&] {
        if (pending.empty()) return;
        if (!result.spans.empty()) {
            RichSpan& last = result.spans.back();
            if (last.color == pendingStyle.color && last.bold == pendingStyle.bold && last.link == pendingStyle.link) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        result.spans.push_back({std::move(pending), pendingStyle.color, pendingStyle.bold, pendingStyle.link});
        // A moved-from string has unspecified contents, so it is cleared before reuse.
        pending.clear();
    };
    // Compares styles only when text arrives, so tags with nothing between them split nothing:
    // "a<b></b>b" gives one span "ab".
    auto append = [&](std::string_view piece) {
        Style s = current();
        if (!(s == pendingStyle)) {
            flush();
            pendingStyle = s;
        }
        pending.append(piece);
    };

    // Applies one tag body (between '<' and '>'); false when it is not markup we know.
    auto applyTag = [&](std::string_view body) -> bool {
        if (body.empty()) return false;
        bool closing = body.front() == '/';
        if (closing) body.remove_prefix(1);
        std::string_view name = body, value;
        // Splits at the first '=', so a link id may itself contain one.
        if (auto eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        if (EqualsIgnoreCase(name, "b")) {
            if (!value.empty()) return false;
            if (closing) {
                // Refusing the tag here keeps the depth from going below zero.
                if (boldDepth == 0) return false;
                --boldDepth;
            } else {
                ++boldDepth;
            }
            return true;
        }
        if (EqualsIgnoreCase(name, "color")) {
            if (closing) {
                if (!value.empty() || colors.empty()) return false;
                colors.pop_back();
                return true;
            }
            auto c = ParseRichTextColor(value);
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (EqualsIgnoreCase(name, "link")) {
            if (closing) {
                if (!value.empty() || links.empty()) return false;
                links.pop_back();
                return true;
            }
            value = Unquote(value);
            if (value.empty()) return false;
            // The index is taken before the id is added, so it names the new entry. The list in
            // the result keeps its ids after the link closes; only the stack shrinks.
            links.push_back(static_cast<int>(result.links.size()));
            result.links.emplace_back(value);
            return true;
        }
        return false;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            std::size_t nextOpen = text.find('<', i + 1);
            // A '<' before the next '>' means this one opens no tag: in "1 < 2 <b>x</b>" the first
            // stays text and the second is still found. applyTag runs last because it changes
            // state.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                applyTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
            // Only the '<' is taken as text; the scan goes on right behind it.
            append(text.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t next = markup ? text.find('<', i) : std::string_view::npos;
        if (next == std::string_view::npos) next = text.size();
        append(text.substr(i, next - i));
        i = next;
    }
    flush();
    return result;
}

}  // namespace engine
