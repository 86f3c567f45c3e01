#pragma once
// The rich-text markup of UI texts: <b>...</b>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name>...</color> and <link=id>...</link> (a clickable range), nested freely.
// Values may be quoted. A tag that is not one of these, a colour that does not parse,
// or a closing tag with nothing open stays in the text as written; a tag left open
// runs to the end of the text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichSpan {
    std::string text;
    std::optional<Color> color;  // none: the text component's own colour
    bool bold = false;
    int link = -1;  // index into RichText::links, -1 outside links
    bool operator==(const RichSpan&) const = default;
};

struct RichText {
    std::vector<RichSpan> spans;   // adjacent spans differ in style
    std::vector<std::string> links;  // the ids of <link=...> tags, in order of appearance
    std::string PlainText() const;
};

// With markup off, the whole text is one span.
RichText ParseRichText(std::string_view text, bool markup = true);

// "#RGB" is not accepted; "#RRGGBB", "#RRGGBBAA" and the names of the common web
// colours (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey/gray,
// lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal,
// white, yellow), case-insensitive.
std::optional<Color> ParseRichTextColor(std::string_view value);

}  // namespace engine
