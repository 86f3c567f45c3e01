#pragma once
// Plain value types of the UI: rectangles, procedural sprites, alignment and offsets.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: x, y is the minimum corner. Which way y runs depends on
// the space: RectTransform rects and screen space run +y up, draw lists +y down.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so two rects that share an edge never both contain a point on it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    static UiRect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

// Shapes the renderer draws by code (no shipped art). Rect and RoundedRect are plain
// fills; Ring is a circle outline; Flag is a pennant on a pole in two colours. White
// shapes take the image's colour; Coin, Heart, Flame and Cup carry their own colours
// (give them a white image colour).
enum class UiSprite : std::uint8_t {
    Rect, RoundedRect, Circle, Ring, Glow, Hand, Coin, Star, Heart, Flame,
    ArrowUp, ArrowRight, ArrowDown, ArrowLeft, Cup, Flag,
    Count
};

const char* ToString(UiSprite sprite);
// Case-insensitive; "Arrow" is ArrowUp. Nothing for an unknown name.
std::optional<UiSprite> UiSpriteFromName(std::string_view name);

// A sprite as data records hold it (a skill's icon, a competitor's flag): a shape, a
// tint multiplied with the image colour, a second colour for two-tone shapes, or a
// texture that the renderer made from pixels painted by code (0: none, draw the shape).
struct Sprite {
    UiSprite shape = UiSprite::Rect;
    Color tint = Color::White();
    Color accent = Color::Clear();
    std::uint32_t texture = 0;
    bool operator==(const Sprite&) const = default;
};

// Where content sits in a rectangle.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// 0, 0.5 or 1 along x (left to right) and y (bottom to top) for an anchor.
Vector2 AnchorFraction(TextAnchor anchor);

// Inner margins, in the element's units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace engine
