/*
 * Lays out styled text as runs positioned in the element's rectangle. Setters only mark the cached
 * results stale; Layout parses and rebuilds when needed, and LinkAt searches the same runs. Build
 * picks the font size and the vertical place, and BuildAtSize breaks, merges and aligns lines for
 * one size. Measuring happens in screen pixels, and results are divided by the canvas scale to get
 * back to element units. The preferred sizes share the parsed spans but leave the cached layout
 * alone.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

namespace {

// Part of a word or of a gap that lies within one span; a word whose style changes midway has
// several.
struct Piece {
    std::string text;
    int span = 0;
    float width = 0;  // pixels
};

// Greedy word wrap over styled spans. Works in pixels at the size the text will be
// drawn, so measurements match the font's hinting.
class LineBreaker {
public:
    // Holds references to the text and the measurer, so both must outlive the breaker. The width
    // limit is in pixels and may be infinite.
    LineBreaker(const RichText& rich, const ITextMeasurer& m, float px, bool bold, float maxWidth, bool wrap)
        : _rich(rich), _m(m), _px(px), _bold(bold), _maxWidth(maxWidth), _wrap(wrap) {}

    // Good for one call, since the lines are moved out. A word ends at a space or line feed, not
    // at a span's end, so "un<b>do</b>" is never split. Empty text still yields one empty line.
    std::vector<std::vector<Piece>> Run() {
        for (int s = 0; s < static_cast<int>(_rich.spans.size()); ++s) {
            const std::string& t = _rich.spans[s].text;
            std::size_t i = 0;
            while (i < t.size()) {
                char c = t[i];
                if (c == '\n') {
                    FlushWord();
                    // Spaces before a line feed are dropped.
                    _spaces.clear();
                    NewLine(false);
                    ++i;
                } else if (c == ' ') {
                    FlushWord();
                    std::size_t j = t.find_first_not_of(' ', i);
                    if (j == std::string::npos) j = t.size();
                    Add(_spaces, t.substr(i, j - i), s);
                    i = j;
                } else {
                    std::size_t j = t.find_first_of(" \n", i);
                    if (j == std::string::npos) j = t.size();
                    Add(_word, t.substr(i, j - i), s);
                    i = j;
                }
            }
        }
        // Only a word brings its preceding spaces into the line, so spaces at the end of the text
        // are left out.
        FlushWord();
        _lines.push_back(std::move(_line));
        return std::move(_lines);
    }

private:
    float Measure(const std::string& text, int span) const {
        return _m.Width(text, _px, _bold || _rich.spans[span].bold);
    }
    void Add(std::vector<Piece>& list, std::string text, int span) {
        if (!list.empty() && list.back().span == span) {
            list.back().text += text;
            list.back().width = Measure(list.back().text, span);
        } else {
            float w = Measure(text, span);
            list.push_back({std::move(text), span, w});
        }
    }
    static float Width(const std::vector<Piece>& pieces) {
        float w = 0;
        for (auto& p : pieces) w += p.width;
        return w;
    }
    void NewLine(bool wrapped) {
        _lines.push_back(std::move(_line));
        _line.clear();
        _lineWidth = 0;
        _hasContent = false;
        _startedByWrap = wrapped;
    }
    void FlushWord() {
        if (_word.empty()) return;
        float spaces = Width(_spaces), word = Width(_word);
        // A line's first word is placed even when it is too wide, so long words stick out instead
        // of being cut. With the headless measurer at 20 px a regular character takes 11 px: "aaa
        // bbb" needs 33 + 11 + 33 = 77, which wraps at 70 but not at 77. The small tolerance
        // absorbs rounding.
        if (_wrap && _hasContent && _lineWidth + spaces + word > _maxWidth + 0.01f) {
            NewLine(true);
            _spaces.clear();  // the break swallows the spaces
            spaces = 0;
        }
        // Spaces that open a wrapped line are dropped; after a line feed they are kept.
        if (!(_startedByWrap && !_hasContent)) Append(_spaces);
        _spaces.clear();
        Append(_word);
        _word.clear();
        _hasContent = true;
    }
    // Moves the pieces out, so the caller has to clear the list afterwards.
    void Append(std::vector<Piece>& pieces) {
        for (auto& p : pieces) {
            _lineWidth += p.width;
            _line.push_back(std::move(p));
        }
    }

    const RichText& _rich;
    const ITextMeasurer& _m;
    float _px;
    bool _bold;
    float _maxWidth;
    bool _wrap;
    std::vector<std::vector<Piece>> _lines;
    std::vector<Piece> _line, _word, _spaces;
    float _lineWidth = 0;
    bool _hasContent = false;
    bool _startedByWrap = false;
};

float LayoutScaleOf(Text& text) {
    Canvas* canvas = text.GetComponentInParent<Canvas>();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    // Layout divides by the scale, so a zero or tiny one is replaced by 1.
    return s > 1e-4f ? s : 1.0f;
}

}  // namespace

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // The spans come from the text, so they are stale as well as the layout; changes of size or
    // alignment need no new parse.
    _parsedDirty = true;
    Invalidate();
}
void Text::SetFontSize(float size) {
    // Negative sizes and NaN become 0, since neither compares greater than 0.
    _fontSize = size > 0 ? size : 0;
    Invalidate();
}
void Text::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    Invalidate();
}
void Text::SetBold(bool bold) {
    _bold = bold;
    Invalidate();
}
void Text::SetSupportRichText(bool on) {
    _richText = on;
    _parsedDirty = true;
    Invalidate();
}
void Text::SetWordWrap(bool on) {
    _wordWrap = on;
    Invalidate();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Invalidate();
}
void Text::SetBestFit(bool on, float minSize, float maxSize) {
    _bestFit = on;
    // Limits given in the wrong order are swapped, and the minimum is at least 1.
    _minSize = std::max(1.0f, std::min(minSize, maxSize));
    _maxSize = std::max(minSize, maxSize);
    Invalidate();
}

// Reads the parsed spans, so callers must refresh them first. At scale 2 a size of 20 is measured
// at 40 px; the headless line height of 48 px then comes back as 24 units.
TextLayout Text::BuildAtSize(float size, float width, bool wrap, float scale) const {
    const ITextMeasurer& m = TextMeasure::Get();
    float px = size * scale;
    float maxWidth = width * scale;
    float lineHeight = m.LineHeight(px, _bold) * _lineSpacing;
    LineBreaker breaker(_parsed, m, px, _bold, maxWidth, wrap);
    auto lines = breaker.Run();

    TextLayout out;
    out.links = _parsed.links;
    out.fontSize = size;
    out.lineHeight = lineHeight / scale;
    out.lineCount = static_cast<int>(lines.size());
    Vector2 frac = AnchorFraction(_alignment);
    float widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Merge the pieces of one style, then measure the merged runs.
        std::vector<TextRun> runs;
        int lastSpan = -1;
        for (auto& p : lines[li]) {
            if (p.span == lastSpan) {
                runs.back().text += p.text;
            } else {
                const RichSpan& span = _parsed.spans[p.span];
                runs.push_back({.text = p.text, .color = span.color, .bold = _bold || span.bold, .link = span.link});
                lastSpan = p.span;
            }
        }
        float lineWidth = 0;
        for (auto& r : runs) {
            // Measured again as a whole, because a font's width for joined text need not equal the
            // sum of its pieces.
            r.width = m.Width(r.text, px, r.bold);
            lineWidth += r.width;
        }
        widest = std::max(widest, lineWidth);
        // With an infinite width, the slack times a fraction of 0 would be NaN, so such lines
        // start at 0.
        float x = std::isfinite(maxWidth) ? (maxWidth - lineWidth) * frac.x : 0.0f;
        float y = static_cast<float>(li) * lineHeight;
        for (auto& r : runs) {
            r.offset = {x / scale, y};  // y scaled below with the block offset
            x += r.width;
            r.width /= scale;
            out.runs.push_back(std::move(r));
        }
    }
    out.size = {widest / scale, static_cast<float>(lines.size()) * lineHeight / scale};
    for (auto& r : out.runs) r.offset.y /= scale;
    return out;
}

TextLayout Text::Build(float width, float height, bool wrap, float scale) const {
    TextLayout layout;
    if (_bestFit) {
        // Whole sizes from the largest down: the first that fits wins.
        float size = std::floor(_maxSize);
        // With limits 10 and 40 this tries 40, 39 and so on down to 11. When wrapping, only the
        // height is tested.
        for (; size > _minSize; size -= 1) {
            layout = BuildAtSize(size, width, wrap, scale);
            if (layout.size.y <= height + 0.01f && (wrap || layout.size.x <= width + 0.01f)) break;
        }
        // Reaching the minimum means nothing larger fitted, so it is used whether it fits or not.
        // A break leaves the size above the minimum and keeps its layout.
        if (size <= _minSize) layout = BuildAtSize(_minSize, width, wrap, scale);
    } else {
        layout = BuildAtSize(_fontSize, width, wrap, scale);
    }
    // Place the block vertically in the rect.
    float offsetY = (height - layout.size.y) * (1.0f - AnchorFraction(_alignment).y);
    for (auto& r : layout.runs) r.offset.y += offsetY;
    return layout;
}

const TextLayout& Text::Layout() {
    if (_parsedDirty) {
        _parsed = ParseRichText(_text, _richText);
        _parsedDirty = false;
    }
    Vector2 size = GetRectTransform().Size();
    float scale = LayoutScaleOf(*this);
    const void* measurer = &TextMeasure::Get();
    // Rect, scale and measurer change without passing through a setter, so they are compared with
    // those of the last build. The measurer is compared by address.
    if (_dirty || size != _layoutRectSize || scale != _layoutScale || measurer != _layoutMeasurer) {
        _layout = Build(size.x, size.y, _wordWrap, scale);
        _layoutRectSize = size;
        _layoutScale = scale;
        _layoutMeasurer = measurer;
        _pixelScale = scale;
        _dirty = false;
    }
    return _layout;
}

// Uses the plain font size even with best fit on. Clearing the parse flag here is harmless to
// Layout, because its own flag stays set.
float Text::PreferredWidth() {
    if (_parsedDirty) {
        _parsed = ParseRichText(_text, _richText);
        _parsedDirty = false;
    }
    return BuildAtSize(_fontSize, std::numeric_limits<float>::infinity(), false, LayoutScaleOf(*this)).size.x;
}

float Text::PreferredHeight(float width) {
    if (_parsedDirty) {
        _parsed = ParseRichText(_text, _richText);
        _parsedDirty = false;
    }
    return BuildAtSize(_fontSize, width, _wordWrap, LayoutScaleOf(*this)).size.y;
}

std::string Text::LinkAt(Vector2 screenPoint) {
    const TextLayout& layout = Layout();
    if (layout.links.empty()) return {};
    RectTransform& rt = GetRectTransform();
    Vector2 local = rt.ScreenToLocal(screenPoint);
    UiRect r = rt.Rect();
    // The rect is relative to the pivot with +y up. For a rect from -50 to 50 on both axes, local
    // (-40, 30) becomes x 10, y 20.
    float x = local.x - r.x, y = r.YMax() - local.y;  // from the top-left, +y down
    for (const TextRun& run : layout.runs) {
        if (run.link < 0) continue;
        // The far edges are excluded, so a point where two runs meet belongs to the second.
        if (x >= run.offset.x && x < run.offset.x + run.width && y >= run.offset.y && y < run.offset.y + layout.lineHeight)
            return layout.links[static_cast<std::size_t>(run.link)];
    }
    return {};
}

Text* CreateText(std::string name, Transform* parent, std::string text, float fontSize, const Color& color,
                 Vector2 size, TextAnchor alignment) {
    GameObject* object = CreateUiObject(std::move(name), parent);
    // The size delta equals the rect's size only while both anchors coincide, as they do by
    // default.
    object->GetComponent<RectTransform>()->SetSizeDelta(size);
    Text* t = object->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    return t;
}

}  // namespace engine
