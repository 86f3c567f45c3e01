#pragma once
// A block of text in its element's rectangle: size, colour, alignment, bold, the rich
// markup of RichText.h, word wrapping, and best fit (the largest size between a minimum
// and a maximum that fits). Laid out with the installed ITextMeasurer; the layout is
// cached until the text, its settings, its rect or its scale on screen change.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

// One piece of a laid-out line in one style, in the element's units from the top-left
// corner of its rect, +y down.
struct TextRun {
    std::string text;
    Vector2 offset{0, 0};
    float width = 0;
    std::optional<engine::Color> color;
    bool bold = false;
    int link = -1;
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<std::string> links;
    float fontSize = 0;    // the size used (after best fit), element units
    float lineHeight = 0;  // element units
    int lineCount = 0;
    Vector2 size{0, 0};    // width of the widest line, height of all lines
};

class Text final : public Graphic {
public:
    Text() { _raycastTarget = false; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool on);
    // Off: lines run past the rect instead of wrapping at spaces.
    bool WordWrap() const { return _wordWrap; }
    void SetWordWrap(bool on);
    // Multiplies the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool on, float minSize = 10, float maxSize = 40);

    // Laid out for the current rect and screen scale.
    const TextLayout& Layout();
    // Size of the text on one line per paragraph, and its height when wrapped at `width`
    // (element units), for layout groups and size fitters.
    float PreferredWidth();
    float PreferredHeight(float width);

    // The id of the link under a screen point, or the empty string.
    std::string LinkAt(Vector2 screenPoint);

    // Screen pixels per element unit, as last laid out.
    float PixelScale() const { return _pixelScale; }

private:
    TextLayout Build(float width, float height, bool wrap, float scale) const;
    TextLayout BuildAtSize(float size, float width, bool wrap, float scale) const;
    void Invalidate() { _dirty = true; }

    std::string _text;
    float _fontSize = 32;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _bold = false;
    bool _richText = true;
    bool _wordWrap = true;
    float _lineSpacing = 1;
    bool _bestFit = false;
    float _minSize = 10, _maxSize = 40;

    engine::RichText _parsed;
    bool _parsedDirty = true;
    TextLayout _layout;
    bool _dirty = true;
    Vector2 _layoutRectSize{-1, -1};
    float _layoutScale = -1;
    float _pixelScale = 1;
    const void* _layoutMeasurer = nullptr;
};

Text* CreateText(std::string name, Transform* parent, std::string text, float fontSize, const Color& color,
                 Vector2 size, TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace engine
