#pragma once
// Text for the renderer: SDL2_ttf rasterises glyphs on first use into one atlas texture
// per font size and weight; layout turns UTF-8 strings into textured quads for the 2D
// layer or for camera-facing world text. Internal to engine/render.

#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteImages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontMetrics {
    float ascent = 0;      // pixels above the baseline
    float descent = 0;     // pixels below it (positive)
    float lineHeight = 0;  // baseline to baseline
};

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Finds the regular and bold faces: the given paths first, then the DejaVu fonts in
    // their Debian location. Returns false (with a message) when no regular face exists;
    // text is then measured as empty and not drawn.
    bool Init(const std::string& regularPath, const std::string& boldPath, std::string& message);
    bool HasFont() const { return !_regularPath.empty(); }

    // One glyph quad in pixels relative to the text's anchor, y down.
    struct Quad {
        float x0, y0, x1, y1;
        UvRect uv;
        std::uint32_t texture;
    };

    Vector2 Measure(std::string_view text, float sizePx, FontWeight weight);
    FontMetrics Metrics(float sizePx, FontWeight weight);
    // Lays the text out around an anchor at (0, 0) and hands each visible glyph to `sink`.
    // Takes any callable; no std::function, so laying out allocates nothing.
    template <class Sink>
    void Layout(std::string_view text, float sizePx, FontWeight weight, TextAlign align, Sink&& sink) {
        using S = std::remove_reference_t<Sink>;
        LayoutImpl(text, sizePx, weight, align, [](void* s, const Quad& q) { (*static_cast<S*>(s))(q); }, &sink);
    }

    // Uploads glyphs rasterised since the last call. Call before drawing.
    void Upload();

private:
    struct Glyph {
        bool ready = false;
        bool ink = false;
        float ox = 0, oy = 0, w = 0, h = 0;  // ink box relative to the pen and the line top
        float advance = 0;
        UvRect uv;
    };
    struct Atlas;
    Atlas* Get(float sizePx, FontWeight weight);
    void LayoutImpl(std::string_view text, float sizePx, FontWeight weight, TextAlign align,
                    void (*sink)(void*, const Quad&), void* context);
    const Glyph& GlyphOf(Atlas& atlas, std::uint32_t cp);
    float LineWidth(Atlas& atlas, std::string_view text, std::size_t from, float scale);

    std::string _regularPath, _boldPath;
    bool _synthesiseBold = false;
    bool _startedTtf = false;  // this cache called TTF_Init, so it calls TTF_Quit
    std::unordered_map<int, std::unique_ptr<Atlas>> _atlases;  // key: size * 2 + weight
};

}  // namespace engine
