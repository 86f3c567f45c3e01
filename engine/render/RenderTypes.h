#pragma once
// Plain value types shared by the renderer and its GL-free parts (meshes, camera,
// particles, trails, 2D batching). Nothing here includes SDL or GL.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

// Built-in procedural meshes; CreateMesh() hands out ids from BuiltinCount upwards.
// Sizes follow one rule: every mesh fits a unit cube centred on the origin, except
// Cylinder and Capsule, which are 2 tall (radius 0.5) like a standing character.
//   Sphere   radius 0.5                 Box      1 x 1 x 1
//   Cylinder radius 0.5, y -1..1        Cone     base radius 0.5 at y -0.5, apex at y 0.5
//   Capsule  radius 0.5, y -1..1        Torus    ring in the XZ plane, outer radius 0.5, tube 0.15
//   Plane    1 x 1 in XZ, facing +Y     Quad     1 x 1 in XY, facing -Z (towards a camera looking +Z)
//   Disc     radius 0.5 in XZ, facing +Y (ground markers, blob shadows)
enum class MeshId : std::uint16_t { Sphere, Box, Cylinder, Cone, Capsule, Torus, Plane, Quad, Disc, BuiltinCount };

// Material variants. Opaque lit is the default; flags combine.
enum class MaterialFlags : std::uint8_t {
    None = 0,
    Unlit = 1 << 0,        // colour as given, no light or rim
    Transparent = 1 << 1,  // alpha blended, drawn after opaque, no depth write
    Additive = 1 << 2,     // added to what is behind (glows, sparks), no depth write
    NoFog = 1 << 3,
    SoftCircle = 1 << 4,   // alpha fades radially from the UV centre: blob shadows, soft particles
    DoubleSided = 1 << 5,  // no back-face culling
};
constexpr int kMaterialVariantCount = 64;  // every combination of the six flags

constexpr MaterialFlags operator|(MaterialFlags a, MaterialFlags b) {
    return static_cast<MaterialFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr MaterialFlags operator&(MaterialFlags a, MaterialFlags b) {
    return static_cast<MaterialFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(MaterialFlags set, MaterialFlags flag) { return (set & flag) == flag && flag != MaterialFlags::None; }

// How effects (particles, trails) blend.
enum class BlendMode : std::uint8_t { Alpha, Additive };

// Per-level sky: a vertical gradient by view direction. Fog fades geometry towards the
// horizon colour between fogStart and fogEnd (world units from the camera).
struct SkyGradient {
    Color top = Color::FromHex(0x4A90D9);
    Color horizon = Color::FromHex(0xCFE6F5);
    Color bottom = Color::FromHex(0x8AA37B);
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
    float fogMax = 1.0f;  // 0 turns fog off
};

// One directional light, hemisphere ambient and a rim term.
struct LightSettings {
    Vector3 direction = {-0.35f, -0.85f, 0.4f};  // the way the light travels (need not be normalised)
    Color color = Color(1.0f, 0.96f, 0.9f);
    float intensity = 0.85f;
    // Ambient plus full light stays near 1 so saturated albedos do not wash out.
    Color ambientSky = Color(0.42f, 0.46f, 0.55f);
    Color ambientGround = Color(0.3f, 0.27f, 0.25f);
    Color rimColor = Color(1, 1, 1);
    float rimStrength = 0.25f;
    float rimPower = 3.0f;
};

// Screen rectangle in drawable pixels, origin top-left, y down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

// Anchor of a text block relative to the (x, y) it is drawn at.
enum class TextAlign : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class FontWeight : std::uint8_t { Regular, Bold };

// Procedural sprites (drawn by code at start). White ones are meant to be tinted; Coin,
// Heart, Flame and Cup carry their own colours (tint them white).
enum class SpriteId : std::uint8_t {
    Circle, Ring, Glow, Hand, Coin, Star, Heart, Flame, ArrowUp, ArrowRight, ArrowDown, ArrowLeft, Cup, Count
};

// Vertex of a mesh.
struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// RGBA8 colour as vertex data.
inline std::uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Vertex of world-space effects (trails, world text): position, texture coordinate, colour.
struct EffectVertex {
    Vector3 position;
    Vector2 uv;
    std::uint32_t color;
};

// Vertex of the 2D layer, in drawable pixels.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    std::uint32_t color;
};

}  // namespace engine
