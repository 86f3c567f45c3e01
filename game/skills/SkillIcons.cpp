/*
 * Paints skill icons in software and hands out sprites for them. Draw turns a glyph and its two
 * colours into a stack of distance functions inside a Painter, and Render then samples that stack
 * once per pixel to give RGBA bytes. Upload sends such an image through the caller's TextureMaker
 * and keeps the returned id in the static _textures list, which SpriteFor searches. An icon
 * without an entry there gets a plain tinted shape instead, so Upload has to run before SpriteFor
 * for the painted version to show.
 */
#include "game/skills/SkillIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chef {

using engine::Color;
using engine::Vector2;

namespace {

// Indexed by the enum's number, so the order must match IconGlyph exactly. The array is sized by
// Count: a glyph added there without a name here leaves an empty entry instead of a compile error.
constexpr std::array<std::string_view, static_cast<std::size_t>(IconGlyph::Count)> kGlyphNames = {
    "Pasta", "Meteor", "Hammer", "Ketchup", "Stove", "Knife", "FireBreath", "Sword",
    "Speed", "Shield", "Regeneration", "MaxHp", "Magnet", "Radius", "Clock", "Projectiles",
};

// --- signed distances in icon units: the icon spans -1..1 on both axes, +y up ---------

float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

// The half extents include the rounding, so a rounded box is no bigger than a sharp one. Degrees
// turn the box counter-clockwise about its own centre.
float Box(Vector2 p, Vector2 c, Vector2 half, float degrees = 0, float round = 0) {
    // The sample point is turned the opposite way, which brings the box back to its own axes.
    const float a = -degrees * engine::math::kDeg2Rad;
    Vector2 q = p - c;
    q = {q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a)};
    // Shrinks the box by the rounding first; subtracting it again at the end grows it back with
    // round corners. Half {0.34, 0.15} with round 0.06 has a core of {0.28, 0.09}.
    Vector2 d = glm::abs(q) - (half - Vector2{round, round});
    // The first term is the distance outside the core and is zero inside; the second is the
    // negative depth inside and is zero outside.
    return glm::length(glm::max(d, Vector2{0, 0})) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

// A capsule around the segment a..b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    // The position of the nearest point along the segment, held to 0..1 so that the ends become
    // round caps. The two ends must differ, or this divides zero by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// The corners may be given in either winding, but no two may coincide, since each edge is divided
// by its squared length.
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    Vector2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vector2 v0 = p - a, v1 = p - b, v2 = p - c;
    // Each pq is the vector from the nearest point on one edge to p.
    Vector2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    Vector2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    Vector2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    // The sign of the winding; it makes the side tests below positive on the inner side of an edge
    // whichever way the corners run.
    float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
    // x collects the smallest squared distance to an edge, y the smallest side test. A single
    // negative side test puts the point outside, so y is positive only when p is inside all three
    // edges.
    Vector2 d = glm::min(glm::min(Vector2{glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)},
                                  Vector2{glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x)}),
                         Vector2{glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

// Covers radii r - halfWidth to r + halfWidth: 0.62 with 0.035 fills 0.585 to 0.655.
float Ring(Vector2 p, Vector2 c, float r, float halfWidth) { return std::fabs(glm::length(p - c) - r) - halfWidth; }

float Heart(Vector2 p, Vector2 c, float size) {
    // Works in a heart of size 1; the result is multiplied by size again so that it is back in
    // icon units, which the outline width and the edge smoothing rely on.
    Vector2 q = (p - c) / size;
    float lobes = std::min(Circle(q, {-0.36f, 0.22f}, 0.42f), Circle(q, {0.36f, 0.22f}, 0.42f));
    float point = Triangle(q, {-0.74f, 0.08f}, {0.74f, 0.08f}, {0.0f, -0.8f});
    return std::min(lobes, point) * size;
}

// Distances are negative inside, so the smaller one joins two shapes.
float Union(float a, float b) { return std::min(a, b); }
// Negating the cut swaps its inside and outside; the larger value then keeps only what lies in a
// and not in the cut.
float Subtract(float a, float cut) { return std::max(a, -cut); }

// --- the painter ---------------------------------------------------------------------

using Shape = std::function<float(Vector2)>;

// One fill. The shape returns a signed distance in icon units; an outlined layer adds to the dark
// silhouette, while the others are details painted without ink of their own.
struct Layer {
    Shape shape;
    Color color;
    bool outlined;
};

// Collects layers and evaluates them only in Render. The order of the Fill calls is the painting
// order, later ones on top.
class Painter {
public:
    explicit Painter(int size) : _size(size) {}

    // The shape runs after the caller's scope has ended, so lambdas must capture loop variables
    // and other locals by value.
    void Fill(Shape shape, Color color, bool outlined = true) {
        _layers.push_back({std::move(shape), color, outlined});
    }

    IconImage Render() const {
        IconImage image{_size, _size, std::vector<std::uint8_t>(static_cast<std::size_t>(_size * _size * 4), 0)};
        // The width of one pixel in icon units, as the icon is 2 units wide: 0.015625 at 128
        // pixels.
        const float px = 2.0f / static_cast<float>(_size);
        const float outline = 0.07f;  // icon units: about 4.5 px at 128, so small icons still read
        const Color ink = Color::FromHex(0x2A1A14);
        for (int y = 0; y < _size; ++y) {
            for (int x = 0; x < _size; ++x) {
                // Samples the pixel's centre and flips y, because rows run downwards while icon
                // space runs up. At size 8 the first pixel is at (-0.875, 0.875).
                Vector2 p{-1.0f + (static_cast<float>(x) + 0.5f) * px, 1.0f - (static_cast<float>(y) + 0.5f) * px};
                Color out = Color::Clear();
                // The outline of the whole silhouette first, then every fill over it.
                float silhouette = 1e9f;
                // The minimum merges the outlined layers into one shape, so ink surrounds the
                // whole and no line appears where parts touch. With no outlined layer the distance
                // stays at 1e9 and no ink is drawn.
                for (auto& layer : _layers)
                    if (layer.outlined) silhouette = std::min(silhouette, layer.shape(p));
                // Subtracting the outline width grows the silhouette by 0.07 on every side. The
                // ink also lies under the fills, which cover all but the rim.
                Blend(out, ink, Coverage(silhouette - outline, px));
                for (auto& layer : _layers) Blend(out, layer.color, Coverage(layer.shape(p), px));
                std::uint8_t* dst = &image.Rgba[static_cast<std::size_t>((y * _size + x) * 4)];
                dst[0] = ToByte(out.r);
                dst[1] = ToByte(out.g);
                dst[2] = ToByte(out.b);
                dst[3] = ToByte(out.a);
            }
        }
        return image;
    }

private:
    // Turns distance into an edge one pixel wide: half a pixel inside gives 1, on the edge 0.5,
    // half a pixel outside 0.
    static float Coverage(float distance, float px) { return std::clamp(0.5f - distance / px, 0.0f, 1.0f); }
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps the cast in
    // range.
    static std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
    // "Over" compositing of a straight-alpha colour.
    static void Blend(Color& dst, const Color& src, float coverage) {
        float a = src.a * coverage;
        // Also keeps outA above zero for the division below, where both alphas could otherwise be
        // zero.
        if (a <= 0) return;
        float outA = a + dst.a * (1 - a);
        // Each colour is weighted by its share of the resulting alpha. Over a clear pixel the
        // source colour therefore stays undimmed and only the alpha is partial.
        auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    }

    int _size;
    std::vector<Layer> _layers;
};

Color Darker(const Color& c, float f = 0.7f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the fraction f of the way to white: 0.2 with f 0.45 becomes 0.56. Alpha is
// kept.
Color Lighter(const Color& c, float f = 0.45f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// Adds one glyph's layers to the painter, back to front. Coordinates are icon units, and shapes
// should stay about 0.07 inside -1..1 to leave room for the outline.
void Draw(Painter& p, const SkillIcon& icon) {
    const Color c = icon.Color, a = icon.Accent;
    switch (icon.Glyph) {
        case IconGlyph::Pasta: {
            // Three penne tubes on their orbit.
            p.Fill([](Vector2 q) { return Ring(q, {0, 0}, 0.62f, 0.035f); }, a.WithAlpha(0.8f), false);
            for (int i = 0; i < 3; ++i) {
                // The tubes sit at 90, 210 and 330 degrees, each turned 40 degrees from its own
                // radius so that the three look like they spin.
                float ang = (90.0f + 120.0f * static_cast<float>(i)) * engine::math::kDeg2Rad;
                Vector2 at{std::cos(ang) * 0.55f, std::sin(ang) * 0.55f};
                float tilt = 90.0f + 120.0f * static_cast<float>(i) + 40.0f;
                p.Fill([at, tilt](Vector2 q) { return Box(q, at, {0.34f, 0.15f}, tilt, 0.06f); }, c);
                for (int r = -1; r <= 1; ++r) {
                    float t = tilt * engine::math::kDeg2Rad;
                    Vector2 axis{std::cos(t), std::sin(t)};
                    // Bands at -0.17, 0 and 0.17 along the tube's long axis, slightly shorter than
                    // the tube is wide so that they stay within it.
                    Vector2 mid = at + axis * (0.17f * static_cast<float>(r));
                    p.Fill([mid, tilt](Vector2 q) { return Box(q, mid, {0.025f, 0.13f}, tilt); }, Darker(c), false);
                }
            }
            break;
        }
        case IconGlyph::Meteor:
            p.Fill([](Vector2 q) { return Segment(q, {-0.2f, -0.2f}, {0.62f, 0.62f}, 0.3f); }, a);
            p.Fill([](Vector2 q) { return Segment(q, {-0.15f, -0.15f}, {0.5f, 0.5f}, 0.16f); }, Lighter(a, 0.6f), false);
            p.Fill([](Vector2 q) { return Circle(q, {-0.3f, -0.3f}, 0.45f); }, c);
            p.Fill([](Vector2 q) { return Circle(q, {-0.42f, -0.18f}, 0.12f); }, Lighter(c, 0.6f), false);
            p.Fill([](Vector2 q) { return Circle(q, {-0.16f, -0.46f}, 0.08f); }, Darker(c), false);
            break;
        case IconGlyph::Hammer:
            p.Fill([](Vector2 q) { return Segment(q, {-0.6f, -0.6f}, {0.2f, 0.2f}, 0.1f); }, a);
            // Turned by -45 degrees, the head's long side lies across the handle, which runs up to
            // the right.
            p.Fill([](Vector2 q) { return Box(q, {0.3f, 0.3f}, {0.52f, 0.26f}, -45.0f, 0.08f); }, c);
            for (int i = -2; i <= 2; ++i) {
                // Steps along the head's long side. The dots are centred near its outer edge, and
                // what juts out stays within the inked rim.
                Vector2 d = Vector2{0.7071f, -0.7071f} * (0.16f * static_cast<float>(i));
                p.Fill([d](Vector2 q) { return Circle(q, Vector2{0.48f, 0.48f} + d, 0.045f); }, Darker(c), false);
            }
            break;
        case IconGlyph::Ketchup:
            p.Fill([](Vector2 q) { return Box(q, {-0.1f, -0.22f}, {0.36f, 0.58f}, 0, 0.18f); }, c);
            p.Fill([](Vector2 q) { return Box(q, {-0.1f, 0.46f}, {0.2f, 0.14f}, 0, 0.05f); }, a);
            p.Fill([](Vector2 q) { return Triangle(q, {-0.2f, 0.6f}, {0.0f, 0.6f}, {-0.1f, 0.86f}); }, a);
            p.Fill([](Vector2 q) { return Box(q, {-0.1f, -0.2f}, {0.24f, 0.16f}, 0, 0.05f); }, Lighter(c, 0.75f),
                   false);
            p.Fill([](Vector2 q) { return Circle(q, {0.55f, 0.55f}, 0.14f); }, c);
            break;
        case IconGlyph::Stove:
            p.Fill([](Vector2 q) { return Ring(q, {0, -0.05f}, 0.72f, 0.09f); }, a);
            p.Fill([](Vector2 q) { return Box(q, {0, -0.2f}, {0.46f, 0.38f}, 0, 0.08f); }, c);
            p.Fill([](Vector2 q) { return Box(q, {0, -0.32f}, {0.3f, 0.16f}, 0, 0.04f); }, Darker(c, 0.5f), false);
            // The flames stand on y 0.2, just above the stove's top at 0.18; the ink beneath fills
            // the narrow gap.
            for (float x : {-0.22f, 0.22f})
                p.Fill([x](Vector2 q) { return Triangle(q, {x - 0.14f, 0.2f}, {x + 0.14f, 0.2f}, {x, 0.6f}); }, a);
            break;
        case IconGlyph::Knife:
            p.Fill([](Vector2 q) { return Segment(q, {-0.62f, -0.62f}, {-0.22f, -0.22f}, 0.12f); }, a);
            p.Fill([](Vector2 q) { return Triangle(q, {-0.28f, -0.08f}, {-0.08f, -0.28f}, {0.72f, 0.72f}); }, c);
            p.Fill([](Vector2 q) { return Segment(q, {-0.3f, -0.1f}, {-0.1f, -0.3f}, 0.05f); }, Darker(a), false);
            p.Fill([](Vector2 q) { return Segment(q, {-0.7f, 0.25f}, {-0.35f, 0.6f}, 0.035f); }, Lighter(c), false);
            break;
        case IconGlyph::FireBreath:
            // A cone of flame from the mouth on the left, ending in puffs.
            p.Fill([](Vector2 q) {
                // The cone and the puffs form one layer, so their overlap is filled once and gets
                // no smoothed seam.
                float cone = Triangle(q, {-0.82f, 0.0f}, {0.45f, 0.6f}, {0.45f, -0.6f});
                float puffs = std::min({Circle(q, {0.42f, 0.42f}, 0.3f), Circle(q, {0.58f, 0.0f}, 0.34f),
                                        Circle(q, {0.42f, -0.42f}, 0.3f)});
                return Union(cone, puffs);
            }, c);
            p.Fill([](Vector2 q) {
                return Union(Triangle(q, {-0.5f, 0.0f}, {0.45f, 0.3f}, {0.45f, -0.3f}), Circle(q, {0.45f, 0.0f}, 0.2f));
            }, a, false);
            break;
        case IconGlyph::Sword:
            p.Fill([](Vector2 q) { return Triangle(q, {-0.13f, 0.3f}, {0.13f, 0.3f}, {0.0f, 0.85f}); }, c);
            p.Fill([](Vector2 q) { return Box(q, {0, -0.02f}, {0.13f, 0.34f}); }, c);
            p.Fill([](Vector2 q) { return Box(q, {0, -0.38f}, {0.36f, 0.07f}, 0, 0.04f); }, a);
            p.Fill([](Vector2 q) { return Segment(q, {0, -0.45f}, {0, -0.78f}, 0.08f); }, a);
            p.Fill([](Vector2 q) { return Box(q, {0, 0.0f}, {0.03f, 0.3f}); }, Lighter(c), false);
            break;
        case IconGlyph::Speed:
            for (int i = 0; i < 2; ++i) {
                // Two chevrons pointing right with their tips at x -0.1 and 0.4; the right one is
                // painted last and uses the main colour.
                float x = -0.3f + 0.5f * static_cast<float>(i);
                p.Fill([x](Vector2 q) {
                    return Union(Segment(q, {x - 0.25f, 0.5f}, {x + 0.2f, 0.0f}, 0.12f),
                                 Segment(q, {x - 0.25f, -0.5f}, {x + 0.2f, 0.0f}, 0.12f));
                }, i == 0 ? a : c);
            }
            break;
        case IconGlyph::Shield:
            p.Fill([](Vector2 q) {
                // The box reaches down to -0.14 and the triangle starts at 0 with the same half
                // width, so the two overlap and the sides run on without a gap.
                return Union(Box(q, {0, 0.28f}, {0.6f, 0.42f}, 0, 0.1f), Triangle(q, {-0.6f, 0.0f}, {0.6f, 0.0f}, {0, -0.82f}));
            }, c);
            p.Fill([](Vector2 q) {
                return Union(Box(q, {0, 0.28f}, {0.36f, 0.25f}, 0, 0.05f), Triangle(q, {-0.36f, 0.05f}, {0.36f, 0.05f}, {0, -0.52f}));
            }, a, false);
            break;
        case IconGlyph::Regeneration:
            p.Fill([](Vector2 q) { return Heart(q, {0, -0.02f}, 0.95f); }, c);
            p.Fill([](Vector2 q) { return Union(Box(q, {0, 0.05f}, {0.3f, 0.09f}), Box(q, {0, 0.05f}, {0.09f, 0.3f})); },
                   a, false);
            break;
        case IconGlyph::MaxHp:
            p.Fill([](Vector2 q) { return Heart(q, {-0.12f, -0.12f}, 0.82f); }, c);
            p.Fill([](Vector2 q) {
                return Union(Triangle(q, {0.28f, 0.5f}, {0.88f, 0.5f}, {0.58f, 0.9f}), Box(q, {0.58f, 0.28f}, {0.12f, 0.24f}));
            }, a);
            break;
        case IconGlyph::Magnet:
            p.Fill([](Vector2 q) {
                float ring = Ring(q, {0, 0.0f}, 0.48f, 0.2f);
                // The cut removes everything from y 0 to 1 and is wider than the ring's outer
                // radius of 0.68, leaving the lower half as a U.
                return Subtract(ring, Box(q, {0, 0.5f}, {0.8f, 0.5f}));
            }, c);
            p.Fill([](Vector2 q) {
                // The arms use the ring's own band, x 0.28 to 0.68 on each side, and start at
                // -0.02 so that they overlap the cut ends.
                return Union(Box(q, {-0.48f, 0.2f}, {0.2f, 0.22f}), Box(q, {0.48f, 0.2f}, {0.2f, 0.22f}));
            }, c);
            p.Fill([](Vector2 q) {
                return Union(Box(q, {-0.48f, 0.34f}, {0.2f, 0.1f}), Box(q, {0.48f, 0.34f}, {0.2f, 0.1f}));
            }, a, false);
            break;
        case IconGlyph::Radius:
            p.Fill([](Vector2 q) { return Ring(q, {0, 0}, 0.72f, 0.07f); }, c);
            p.Fill([](Vector2 q) { return Ring(q, {0, 0}, 0.44f, 0.07f); }, Lighter(c, 0.3f));
            p.Fill([](Vector2 q) { return Circle(q, {0, 0}, 0.16f); }, a);
            p.Fill([](Vector2 q) { return Triangle(q, {0.5f, 0.5f}, {0.86f, 0.3f}, {0.3f, 0.86f}); }, a);
            break;
        case IconGlyph::Clock:
            p.Fill([](Vector2 q) { return Circle(q, {0, 0}, 0.74f); }, c);
            p.Fill([](Vector2 q) { return Circle(q, {0, 0}, 0.58f); }, Lighter(c, 0.8f), false);
            p.Fill([](Vector2 q) { return Segment(q, {0, 0}, {0, 0.45f}, 0.06f); }, a, false);
            p.Fill([](Vector2 q) { return Segment(q, {0, 0}, {0.32f, -0.12f}, 0.06f); }, a, false);
            // The hub goes last to cover the joint of the two hands.
            p.Fill([](Vector2 q) { return Circle(q, {0, 0}, 0.09f); }, a, false);
            break;
        case IconGlyph::Projectiles:
            for (int i = -1; i <= 1; ++i) {
                // Fans out at 122, 90 and 58 degrees from a common origin at (0, -0.7).
                float ang = (90.0f - 32.0f * static_cast<float>(i)) * engine::math::kDeg2Rad;
                Vector2 dir{std::cos(ang), std::sin(ang)};
                Vector2 from = Vector2{0, -0.7f} + dir * 0.1f, tip = Vector2{0, -0.7f} + dir * 1.35f;
                Vector2 side{-dir.y, dir.x};
                // The shaft stops 0.2 short of the tip, inside the head, which begins 0.32 back;
                // it would otherwise blunt the point.
                p.Fill([from, tip, dir](Vector2 q) { return Segment(q, from, tip - dir * 0.2f, 0.07f); }, c);
                p.Fill([tip, dir, side](Vector2 q) {
                    return Triangle(q, tip - dir * 0.32f + side * 0.17f, tip - dir * 0.32f - side * 0.17f, tip);
                }, a);
            }
            break;
        // Not a drawing: no layers are added, so the image stays fully transparent.
        case IconGlyph::Count:
            break;
    }
}

}  // namespace

// Count and larger values give "?", which IconGlyphFromString does not accept back.
std::string_view ToString(IconGlyph glyph) {
    const auto i = static_cast<std::size_t>(glyph);
    return i < kGlyphNames.size() ? kGlyphNames[i] : std::string_view("?");
}

// Matches the exact spelling, including case; an unknown name gives nullopt.
std::optional<IconGlyph> IconGlyphFromString(std::string_view name) {
    for (std::size_t i = 0; i < kGlyphNames.size(); ++i)
        if (kGlyphNames[i] == name) return static_cast<IconGlyph>(i);
    return std::nullopt;
}

Color IconImage::At(int x, int y) const {
    // Outside the image counts as transparent, which also covers an empty image with width and
    // height 0.
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Color::Clear();
    const std::uint8_t* p = &Rgba[static_cast<std::size_t>((y * Width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Sizes below 8 are raised to 8, so read the real size from the returned image.
IconImage SkillIcons::Paint(const SkillIcon& icon, int size) {
    Painter painter(std::max(size, 8));
    Draw(painter, icon);
    return painter.Render();
}

// An icon counts as known when its glyph and both colours match, whatever size it was painted at.
// Entries are added during the loop, so duplicates within the list are uploaded once too.
void SkillIcons::Upload(const std::vector<SkillIcon>& icons, const TextureMaker& make, int size) {
    for (const SkillIcon& icon : icons) {
        bool known = std::any_of(_textures.begin(), _textures.end(), [&](const Entry& e) { return e.icon == icon; });
        if (known) continue;
        IconImage image = Paint(icon, size);
        // The pixel pointer is valid only during this call, as the image dies with the iteration.
        // An id of 0 is not stored: the icon keeps its fallback shape and is tried again at the
        // next Upload.
        if (std::uint32_t texture = make(image.Width, image.Height, image.Rgba.data()))
            _textures.push_back({icon, texture});
    }
}

// Forgets the ids without releasing the textures. Sprites made earlier keep their id, and a later
// Upload paints everything anew.
void SkillIcons::Clear() { _textures.clear(); }

engine::UiSprite SkillIcons::FallbackShape(IconGlyph glyph) {
    switch (glyph) {
        case IconGlyph::FireBreath:
        case IconGlyph::Stove:
        case IconGlyph::Meteor: return engine::UiSprite::Flame;
        case IconGlyph::Regeneration:
        case IconGlyph::MaxHp: return engine::UiSprite::Heart;
        case IconGlyph::Sword:
        case IconGlyph::Projectiles: return engine::UiSprite::ArrowUp;
        case IconGlyph::Speed: return engine::UiSprite::ArrowRight;
        case IconGlyph::Radius: return engine::UiSprite::Ring;
        case IconGlyph::Knife:
        case IconGlyph::Hammer: return engine::UiSprite::Star;
        default: return engine::UiSprite::Circle;
    }
}

// The painted image already holds both colours, so its tint is white; the fallback shape gets them
// as tint and accent.
engine::Sprite SkillIcons::SpriteFor(const SkillIcon& icon) {
    for (const Entry& e : _textures)
        if (e.icon == icon) return engine::Sprite{.shape = engine::UiSprite::Rect, .tint = Color::White(), .texture = e.texture};
    return engine::Sprite{.shape = FallbackShape(icon.Glyph), .tint = icon.Color, .accent = icon.Accent};
}

}  // namespace chef
