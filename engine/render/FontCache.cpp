/*
 * Rasterises glyphs into CPU-side coverage images, one per weight and whole pixel size, and
 * mirrors them into GL textures. Init has to find a regular face first; Get then finds or creates
 * an atlas, and GlyphOf fills it one glyph at a time as measuring and layout walk the text. A quad
 * handed out may name texels that are still only in CPU memory, so Upload has to run between the
 * last layout and the draw. Creating, uploading and destroying atlases all call GL and need its
 * context current.
 */
#include "engine/render/FontCache.h"

#include "engine/core/LogSink.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Utf8.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinSize = 6, kMaxSize = 160;

bool Readable(const std::string& path) {
    // The error_code overload makes a missing or unreachable path read as false instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

// One font face at one pixel size: the TTF handle, the glyph table and the atlas image,
// kept on the CPU too so new glyphs can be packed in and re-uploaded.
struct FontCache::Atlas {
    TTF_Font* font = nullptr;
    int size = 0;
    FontMetrics metrics;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // R8, alpha coverage
    GLuint texture = 0;
    bool dirty = false;
    // Only limits the warning to one per atlas; lower glyphs that still fit are packed after it is
    // set.
    bool full = false;
    // Glyphs fill a shelf from left to right. Starting at 1 and stepping by one extra texel keeps
    // an empty border round each, so linear filtering does not pick up a neighbour.
    int penX = 1, penY = 1, rowHeight = 0;  // shelf packing
    std::array<Glyph, 128> ascii{};
    // Adding entries leaves references to existing ones valid, which GlyphOf needs when it calls
    // itself while holding one.
    std::unordered_map<std::uint32_t, Glyph> others;

    ~Atlas() {
        if (font) TTF_CloseFont(font);
        if (texture) glDeleteTextures(1, &texture);
    }
};

FontCache::FontCache() = default;

FontCache::~FontCache() {
    // The atlases go first: their destructors call TTF_CloseFont, which must not run after
    // TTF_Quit.
    _atlases.clear();
    if (_startedTtf) TTF_Quit();
}

bool FontCache::Init(const std::string& regularPath, const std::string& boldPath, std::string& message) {
    // A repeated Init does not start SDL_ttf again, so the single TTF_Quit in the destructor
    // balances it.
    if (!_startedTtf) {
        if (TTF_Init() != 0) {
            message = std::string("text disabled: SDL_ttf did not start: ") + TTF_GetError();
            return false;
        }
        _startedTtf = true;
    }
    for (const std::string& p : {regularPath, std::string(kDefaultRegular)})
        if (Readable(p)) {
            _regularPath = p;
            break;
        }
    if (_regularPath.empty()) {
        message = "text disabled: no font found (tried " + (regularPath.empty() ? "" : regularPath + ", ") +
                  kDefaultRegular + "; install fonts-dejavu-core)";
        return false;
    }
    for (const std::string& p : {boldPath, std::string(kDefaultBold)})
        if (Readable(p)) {
            _boldPath = p;
            break;
        }
    // Without a bold face, SDL_ttf emboldens the regular one.
    _synthesiseBold = _boldPath.empty();
    if (_synthesiseBold) _boldPath = _regularPath;
    message = "fonts: " + _regularPath + ", " + _boldPath;
    return true;
}

FontCache::Atlas* FontCache::Get(float sizePx, FontWeight weight) {
    // Written as !(sizePx > 0) so that NaN is refused along with zero and negative sizes.
    if (!HasFont() || !(sizePx > 0)) return nullptr;
    // Atlases exist for whole sizes only, and callers scale by the difference: 14.4 uses the 14
    // atlas at 14.4 / 14, and 200 is clamped to 160 and drawn at 1.25.
    int size = std::clamp(static_cast<int>(std::lround(sizePx)), kMinSize, kMaxSize);
    // Size 16 gives 32 for regular and 33 for bold, so no two combinations share a key.
    int key = size * 2 + (weight == FontWeight::Bold ? 1 : 0);
    auto it = _atlases.find(key);
    if (it != _atlases.end()) return it->second.get();

    auto atlas = std::make_unique<Atlas>();
    const std::string& path = weight == FontWeight::Bold ? _boldPath : _regularPath;
    atlas->font = TTF_OpenFont(path.c_str(), size);
    if (!atlas->font) {
        LogSink::Error("Renderer: cannot open font " + path + ": " + TTF_GetError());
        // A null entry remembers the failure, so it is logged once and the file is not reopened
        // for each string. Code that walks _atlases must expect nulls, as Upload does.
        _atlases[key] = nullptr;
        return nullptr;
    }
    if (weight == FontWeight::Bold && _synthesiseBold) TTF_SetFontStyle(atlas->font, TTF_STYLE_BOLD);
    atlas->size = size;
    // SDL_ttf reports the descent as a negative number; FontMetrics keeps it positive.
    atlas->metrics = {static_cast<float>(TTF_FontAscent(atlas->font)), static_cast<float>(-TTF_FontDescent(atlas->font)),
                      static_cast<float>(TTF_FontLineSkip(atlas->font))};
    // Room for a few hundred glyphs of this size.
    int side = 256;
    while (side < 2048 && side < size * 20) side *= 2;
    // Size 16 asks for 320 and gets 512; size 160 asks for 3200 and stops at the 2048 cap.
    atlas->width = atlas->height = side;
    atlas->pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    glGenTextures(1, &atlas->texture);
    glBindTexture(GL_TEXTURE_2D, atlas->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampled as white with the coverage as alpha, so text shares the sprite shader.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    Atlas* raw = atlas.get();
    _atlases[key] = std::move(atlas);
    return raw;
}

// Returns the cached glyph, rasterising it on first use. It is marked ready before any work, so
// one that fails, is blank or finds no room is not tried again. Such a glyph keeps ink false,
// which tells layout to emit no quad.
const FontCache::Glyph& FontCache::GlyphOf(Atlas& atlas, std::uint32_t cp) {
    Glyph& g = cp < 128 ? atlas.ascii[cp] : atlas.others[cp];
    if (g.ready) return g;
    g.ready = true;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(atlas.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // A code point without metrics takes a copy of the U+FFFD replacement glyph and shares its
        // texels. The test on cp ends the recursion when that glyph fails as well.
        if (cp != 0xFFFD) return g = GlyphOf(atlas, 0xFFFD);
        return g;
    }
    g.advance = static_cast<float>(advance);
    // The advance is already stored, so blanks still move the pen without using atlas space.
    if (cp == ' ' || cp == '\t' || maxx <= minx) return g;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(atlas.font, cp, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    // Converting fixes the pixel layout: alphaAt relies on 32-bit pixels with alpha in the top
    // byte.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return g;
    SDL_LockSurface(argb);
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // Crop to the ink. The surface spans the font's full height with the baseline at the
    // ascent, and starts at the pen (or at the left bearing when that is negative).
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    // The bounds start inverted; if no pixel has coverage, x1 stays at -1 and the packing below is
    // skipped.
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        // Too wide for this shelf, so a new one starts below the tallest glyph of the last. At
        // width 512, penX 500 and w 12 need 513 and therefore wrap.
        if (atlas.penX + w + 1 > atlas.width) {
            atlas.penX = 1;
            atlas.penY += atlas.rowHeight + 1;
            atlas.rowHeight = 0;
        }
        if (atlas.penY + h + 1 > atlas.height) {
            if (!atlas.full) LogSink::Warning("Renderer: glyph atlas full at size " + std::to_string(atlas.size));
            atlas.full = true;
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    atlas.pixels[static_cast<std::size_t>(atlas.penY + y) * static_cast<std::size_t>(atlas.width) +
                                 static_cast<std::size_t>(atlas.penX + x)] = alphaAt(x0 + x, y0 + y);
            float fw = static_cast<float>(atlas.width), fh = static_cast<float>(atlas.height);
            g.ink = true;
            // x0 counts from the surface's left edge, which is minx when negative and the pen
            // otherwise: minx -2 with x0 0 gives -2, minx 3 with x0 3 gives 3.
            g.ox = static_cast<float>(std::min(minx, 0) + x0);
            g.oy = static_cast<float>(y0);
            g.w = static_cast<float>(w);
            g.h = static_cast<float>(h);
            g.uv = {static_cast<float>(atlas.penX) / fw, static_cast<float>(atlas.penY) / fh,
                    static_cast<float>(atlas.penX + w) / fw, static_cast<float>(atlas.penY + h) / fh};
            atlas.penX += w + 1;
            atlas.rowHeight = std::max(atlas.rowHeight, h);
            atlas.dirty = true;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return g;
}

void FontCache::Upload() {
    for (auto& [key, atlas] : _atlases) {
        if (!atlas || !atlas->dirty) continue;
        glBindTexture(GL_TEXTURE_2D, atlas->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Shelves grow downwards, so nothing packed lies below the current one. Sending full-width
        // rows from the top matches the layout of pixels, with no row length to set.
        int rows = std::min(atlas->height, atlas->penY + atlas->rowHeight + 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas->width, rows, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
        atlas->dirty = false;
    }
}

FontMetrics FontCache::Metrics(float sizePx, FontWeight weight) {
    Atlas* atlas = Get(sizePx, weight);
    if (!atlas) return {};
    float s = sizePx / static_cast<float>(atlas->size);
    return {atlas->metrics.ascent * s, atlas->metrics.descent * s, atlas->metrics.lineHeight * s};
}

// Sums one line from `from` up to a newline or the end. LayoutImpl centres and right-aligns by
// this result, so kerning and advances must be applied the same way in both.
float FontCache::LineWidth(Atlas& atlas, std::string_view text, std::size_t from, float scale) {
    float width = 0;
    std::uint32_t prev = 0;
    for (std::size_t i = from; i < text.size();) {
        std::uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') break;
        if (prev) width += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(atlas.font, prev, cp)) * scale;
        width += GlyphOf(atlas, cp).advance * scale;
        prev = cp;
    }
    return width;
}

Vector2 FontCache::Measure(std::string_view text, float sizePx, FontWeight weight) {
    Atlas* atlas = Get(sizePx, weight);
    if (!atlas || text.empty()) return {0, 0};
    float scale = sizePx / static_cast<float>(atlas->size);
    float width = 0;
    int lines = 1;
    // Each newline adds a line, a trailing one included. A byte search is enough because no
    // multi-byte UTF-8 sequence contains the newline byte.
    for (std::size_t start = 0;;) {
        width = std::max(width, LineWidth(*atlas, text, start, scale));
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        ++lines;
    }
    const FontMetrics& m = atlas->metrics;
    // The last line adds ascent plus descent instead of a full line step: with line height 20,
    // ascent 15 and descent 4, two lines take 39 before scaling.
    return {width, (static_cast<float>(lines - 1) * m.lineHeight + m.ascent + m.descent) * scale};
}

void FontCache::LayoutImpl(std::string_view text, float sizePx, FontWeight weight, TextAlign align,
                           void (*sink)(void*, const Quad&), void* context) {
    Atlas* atlas = Get(sizePx, weight);
    if (!atlas || text.empty()) return;
    float scale = sizePx / static_cast<float>(atlas->size);
    Vector2 block = Measure(text, sizePx, weight);
    // The enum is read as a 3 by 3 grid, row by row, so its order matters: value 5 gives column 2
    // and row 1, right and middle.
    int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(align) / 3;     // 0 top, 1 middle, 2 bottom
    float top = row == 0 ? 0.0f : row == 1 ? -0.5f * block.y : -block.y;
    float lineHeight = atlas->metrics.lineHeight * scale;
    float y = top;
    for (std::size_t start = 0; start <= text.size();) {
        float lineWidth = LineWidth(*atlas, text, start, scale);
        float x = column == 0 ? 0.0f : column == 1 ? -0.5f * lineWidth : -lineWidth;
        // Whole pixels keep small UI text crisp.
        if (scale == 1.0f) x = std::round(x), y = std::round(y);
        std::uint32_t prev = 0;
        std::size_t i = start;
        while (i < text.size()) {
            std::uint32_t cp = NextCodePoint(text, i);
            if (cp == '\n') break;
            if (prev) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(atlas->font, prev, cp)) * scale;
            const Glyph& g = GlyphOf(*atlas, cp);
            if (g.ink) {
                Quad q{x + g.ox * scale, y + g.oy * scale, x + (g.ox + g.w) * scale, y + (g.oy + g.h) * scale, g.uv, atlas->texture};
                sink(context, q);
            }
            x += g.advance * scale;
            prev = cp;
        }
        // i is already past the newline and so is the next line's start. Stopping at the end of
        // the text skips the empty line after a trailing newline, which has nothing to draw.
        if (i >= text.size()) break;
        start = i;
        y += lineHeight;
    }
}

}  // namespace engine
