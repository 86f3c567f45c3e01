/*
 * Checks the parser that splits marked-up text into spans with colour, weight and link number.
 * Recognised tags change the style of the text after them and vanish from the output, while
 * anything else stays in the text as written. Links are kept in a list of their own, and spans
 * refer to it by index.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::ParseRichText;
using engine::RichSpan;

// Wraps the colour in an optional, as a span without a colour tag holds nullopt rather than a
// default colour.
std::optional<Color> Hex(unsigned rgb) { return Color::FromHex(rgb); }

TEST(RichText, ParsesColourBoldAndLinkTagsAndLeavesTheRestAsText) {
    struct Row {
        const char* input;
        std::vector<RichSpan> spans;
    };
    // Colours nest: after the inner blue closes, the text is red again. A rejected opening tag
    // leaves its closing tag as text too, and plain text around it stays one span. In "<<b>x" the
    // first bracket is literal and parsing picks up again at the second. Empty input gives no
    // spans at all.
    const Row rows[] = {
        {"plain", {{"plain", std::nullopt, false}}},
        {"a <b>bold</b> word", {{"a ", std::nullopt, false}, {"bold", std::nullopt, true}, {" word", std::nullopt, false}}},
        {"<color=#FF0000>red</color>", {{"red", Hex(0xFF0000), false}}},
        {"<color=#00FF0080>half</color>", {{"half", Color::FromHex(0x00FF0080, true), false}}},
        {"<color=orange>o</color><color=\"lime\">l</color>", {{"o", Hex(0xFFA500), false}, {"l", Hex(0x00FF00), false}}},
        {"<b><color=#02CE55>Allow now</color></b>, so",
         {{"Allow now", Hex(0x02CE55), true}, {", so", std::nullopt, false}}},
        {"<color=red>r<color=blue>b</color>r</color>",
         {{"r", Hex(0xFF0000), false}, {"b", Hex(0x0000FF), false}, {"r", Hex(0xFF0000), false}}},
        {"Cooldown:\n <color=#FFA500>-3</color> <color=#00FF00>- 0.5</color>",
         {{"Cooldown:\n ", std::nullopt, false}, {"-3", Hex(0xFFA500), false}, {" ", std::nullopt, false},
          {"- 0.5", Hex(0x00FF00), false}}},
        // Not markup, so shown as written.
        {"<i>slanted</i>", {{"<i>slanted</i>", std::nullopt, false}}},
        {"a </b> b", {{"a </b> b", std::nullopt, false}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", std::nullopt, false}}},
        {"<color=nosuch>x", {{"<color=nosuch>x", std::nullopt, false}}},
        {"2 < 3 > 1", {{"2 < 3 > 1", std::nullopt, false}}},
        {"<<b>x", {{"<", std::nullopt, false}, {"x", std::nullopt, true}}},
        // An open tag runs to the end.
        {"<b>open", {{"open", std::nullopt, true}}},
        {"", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(ParseRichText(row.input).spans, row.spans) << row.input;
}

TEST(RichText, LinksAreNumberedAndMarkupCanBeOff) {
    auto parsed = ParseRichText("Read <link=\"https://example.org/terms\">the <b>terms</b></link> now");
    ASSERT_EQ(parsed.links, std::vector<std::string>{"https://example.org/terms"});
    // Stops the test here if the count is wrong, since the lines below index into the spans. Bold
    // inside the link splits it into two spans that share link 0.
    ASSERT_EQ(parsed.spans.size(), 4u);
    EXPECT_EQ(parsed.spans[1].text, "the ");
    EXPECT_EQ(parsed.spans[1].link, 0);
    EXPECT_EQ(parsed.spans[2].link, 0);
    EXPECT_TRUE(parsed.spans[2].bold);
    EXPECT_EQ(parsed.spans[3].link, -1);
    EXPECT_EQ(parsed.PlainText(), "Read the terms now");

    auto raw = ParseRichText("<b>x</b>", false);
    ASSERT_EQ(raw.spans.size(), 1u);
    EXPECT_EQ(raw.spans[0].text, "<b>x</b>");
}

}  // namespace
