#pragma once
// Font metrics for text layout. The UI measures through this interface so that layout
// and wrapping run headless; the renderer installs a measurer backed by its real fonts.
// Sizes and results are in pixels.

#include <string_view>

namespace engine {

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Advance width of a single line of UTF-8 text.
    virtual float Width(std::string_view text, float sizePx, bool bold) const = 0;
    // Baseline-to-baseline distance.
    virtual float LineHeight(float sizePx, bool bold) const = 0;
};

// Headless stand-in: every character advances 0.55 of the size (bold 0.6), lines are
// 1.2 sizes apart; close enough to a sans-serif face that layouts look the same.
class FixedAdvanceTextMeasurer final : public ITextMeasurer {
public:
    float Width(std::string_view text, float sizePx, bool bold) const override {
        int codepoints = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++codepoints;  // count lead bytes only
        return static_cast<float>(codepoints) * sizePx * (bold ? 0.6f : 0.55f);
    }
    float LineHeight(float sizePx, bool) const override { return sizePx * 1.2f; }
};

class TextMeasure {
public:
    static const ITextMeasurer& Get() { return _current ? *_current : _fallback; }
    // The measurer must outlive its use; null restores the headless one.
    static void Set(const ITextMeasurer* measurer) { _current = measurer; }

private:
    static inline const ITextMeasurer* _current = nullptr;
    static inline const FixedAdvanceTextMeasurer _fallback{};
};

}  // namespace engine
