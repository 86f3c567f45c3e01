#pragma once
// Skill icons, drawn by code: each glyph is a handful of signed-distance shapes
// painted into an RGBA image with a dark silhouette outline. The images are GL-free;
// a program with a renderer uploads them once (Upload) and the skills' sprites then
// carry the texture. Without a renderer (headless runs, tests) a sprite falls back to
// a built-in shape tinted with the icon's colour.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace chef {

enum class IconGlyph : std::uint8_t {
    Pasta, Meteor, Hammer, Ketchup, Stove, Knife, FireBreath,
    Sword, Speed, Shield, Regeneration, MaxHp, Magnet, Radius, Clock, Projectiles,
    Count
};

std::string_view ToString(IconGlyph glyph);
std::optional<IconGlyph> IconGlyphFromString(std::string_view name);

// What a skill's data says about its icon: which drawing and in which two colours.
struct SkillIcon {
    IconGlyph Glyph = IconGlyph::Pasta;
    engine::Color Color = engine::Color::White();
    engine::Color Accent = engine::Color::Black();
    bool operator==(const SkillIcon&) const = default;
};

struct IconImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;  // rows top to bottom, not premultiplied
    // The pixel at (x, y), y from the top, as 0..1 colour.
    engine::Color At(int x, int y) const;
};

class SkillIcons {
public:
    // Paints one icon, `size` pixels square, on a transparent background.
    static IconImage Paint(const SkillIcon& icon, int size = 128);

    // Makes a texture from RGBA rows and returns its id (0 for failure).
    using TextureMaker = std::function<std::uint32_t(int width, int height, const std::uint8_t* rgba)>;
    // Paints and uploads each icon once; later sprites of these icons carry the texture.
    static void Upload(const std::vector<SkillIcon>& icons, const TextureMaker& make, int size = 128);
    static void Clear();

    static engine::Sprite SpriteFor(const SkillIcon& icon);
    // The built-in shape used while no texture was uploaded.
    static engine::UiSprite FallbackShape(IconGlyph glyph);

private:
    struct Entry {
        SkillIcon icon;
        std::uint32_t texture;
    };
    static inline std::vector<Entry> _textures;
};

}  // namespace chef
