/*
 * Converts sprite shapes to and from their names and turns a text anchor into fractions of a
 * rectangle.
 */
#include "engine/ui/UiTypes.h"

#include <cctype>

namespace engine {

namespace {
// Indexed by the enum value, so the order must match UiSprite; the assert below checks only the
// count.
constexpr const char* kSpriteNames[] = {
    "Rect", "RoundedRect", "Circle", "Ring", "Glow", "Hand", "Coin", "Star", "Heart", "Flame",
    "ArrowUp", "ArrowRight", "ArrowDown", "ArrowLeft", "Cup", "Flag",
};
static_assert(std::size(kSpriteNames) == static_cast<std::size_t>(UiSprite::Count));

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const char* ToString(UiSprite sprite) {
    auto i = static_cast<std::size_t>(sprite);
    return i < std::size(kSpriteNames) ? kSpriteNames[i] : "Unknown";
}

std::optional<UiSprite> UiSpriteFromName(std::string_view name) {
    if (SameName(name, "Arrow")) return UiSprite::ArrowUp;
    for (std::size_t i = 0; i < std::size(kSpriteNames); ++i)
        if (SameName(name, kSpriteNames[i])) return static_cast<UiSprite>(i);
    return std::nullopt;
}

// Relies on the enum listing rows of three from the top: MiddleRight is 5, so column 2 gives x 1
// and row 1 gives y 0.5.
Vector2 AnchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    float x = static_cast<float>(i % 3) * 0.5f;
    float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace engine
