/*
 * Paints small pictures pixel by pixel from signed distances and packs them, with one white block,
 * into a single RGBA image. BuildSpriteAtlas walks the cells in SpriteId order, maps each pixel
 * centre to a point in a y-up cell one unit wide around the origin, and asks Paint for its colour.
 * Paint builds the shape from the distance helpers, and Cover turns distances into alpha or blend
 * weights about one pixel wide. The only state kept between calls is the point lists, which Paint
 * builds once as function statics.
 */
#include "engine/render/SpriteImages.h"

#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

using V2 = glm::vec2;
constexpr float kPi = 3.14159265358979f;

// Components run from 0 to 1 and alpha is not multiplied in. The default, transparent black, is
// what Paint returns for an id that has no shape.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Signed distances in cell units: negative inside.
float Circle(V2 p, V2 c, float r) { return glm::length(p - c) - r; }
float RoundBox(V2 p, V2 c, V2 half, float r) {
    // `half` is the finished half size, rounding included: the box is shrunk by r here and the
    // final `- r` grows it back. Outside, the length of the positive part of q is the distance to
    // the nearest side or corner; inside, that part is zero and the larger, negative component
    // counts.
    V2 q = glm::abs(p - c) - half + V2(r);
    return glm::length(glm::max(q, V2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Capsule(V2 p, V2 a, V2 b, float r) {
    V2 ab = b - a;
    // t is the projection of p on the segment, held to its ends so that they become round caps.
    // The floor on the divisor covers a == b, where t is 0 and the shape is a circle around a.
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - r;
}
// Distance to the nearest edge, with the sign from an even-odd crossing count, so the points may
// run in either direction. j starts at the last point, which closes the loop. An empty list skips
// the loop and returns 1e9, far outside.
float Polygon(V2 p, const std::vector<V2>& pts) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        V2 a = pts[j], b = pts[i];
        V2 ab = b - a;
        float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
        // Counts edges crossed by a ray going right from p. The strict comparison on both ends
        // counts a corner at the ray's height once, not twice, and also rules out horizontal
        // edges, so the division by b.y - a.y never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? -best : best;
}
// The nearest shape wins. Where shapes overlap or touch, the result can be shallower than the true
// depth inside the joined shape, so an outline band may also follow a join between parts. An empty
// list gives 1e9, far outside.
float Union(std::initializer_list<float> ds) {
    float d = 1e9f;
    for (float v : ds) d = std::min(d, v);
    return d;
}
// Counter-clockwise with y up. Paint turns the sample point rather than the shape, so the shape
// appears turned the opposite way.
V2 Rotate(V2 p, float degrees) {
    float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Coverage of a pixel by the inside of a distance field (px = one pixel in cell units).
float Cover(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }
Rgba Solid(float r, float g, float b) { return {r, g, b, 1}; }
// Blends alpha along with colour and does not clamp t. Callers that blend into a partly
// transparent colour have to set alpha again where the shape's own edge must survive.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The shape `d` filled with `fill`, with an outline band of `width` drawn in `line`.
Rgba Outlined(float d, float px, float width, const Rgba& fill, const Rgba& line) {
    // The weight is 1 wherever d is above -width, so the band lies inside the edge and the shape
    // does not grow. With width 0.03 and px 1/120, d = -0.05 gives pure fill and d = -0.01 pure
    // line. Points outside also get the line colour, which is what filtering picks up under the
    // transparent pixels.
    Rgba c = Mix(fill, line, Cover(-(d + width), px));
    c.a = Cover(d, px);
    return c;
}

std::vector<V2> StarPoints() {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, the first straight up, alternating between tip and notch
        // radius. The tips reach 0.48 up but only about 0.39 down, so the shift of 0.03 brings the
        // star to about 0.45 above and 0.42 below the middle.
        float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 == 0 ? 0.48f : 0.2f;
        pts.push_back({std::cos(a) * r, std::sin(a) * r - 0.03f});
    }
    return pts;
}

// A teardrop leaning slightly, tip up; scale 1 spans about 0.9 of the cell height.
std::vector<V2> FlamePoints(float scale, float yOffset) {
    std::vector<V2> pts;
    const int n = 64;
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / n;
        // t = 0 is the tip and t = pi the bottom. The power of sin(t / 2) pinches the width near
        // the tip; its base stays non-negative because t stays below 2 pi, as pow needs with a
        // fractional exponent.
        float x = 0.62f * std::sin(t) * std::pow(std::sin(t / 2), 1.4f);
        float y = std::cos(t);
        x += 0.018f * (y + 1) * (y + 1);  // the tip bends right
        pts.push_back(V2(x, y * 0.5f) * (0.9f * scale) + V2(0, yOffset));
    }
    return pts;
}

std::vector<V2> ArrowPoints() {
    return {{-0.42f, -0.1f}, {0.04f, -0.1f}, {0.04f, -0.3f}, {0.44f, 0.0f}, {0.04f, 0.3f}, {0.04f, 0.1f}, {-0.42f, 0.1f}};
}

// Gives the colour of sprite `id` at p, where px is the size of a pixel in the same units. It
// keeps no state apart from the point lists, so pixels can be painted in any order.
Rgba Paint(SpriteId id, V2 p, float px) {
    static const std::vector<V2> star = StarPoints();
    static const std::vector<V2> flameOuter = FlamePoints(1.0f, 0.0f);
    static const std::vector<V2> flameInner = FlamePoints(0.55f, -0.17f);
    static const std::vector<V2> arrow = ArrowPoints();
    const Rgba white = Solid(1, 1, 1);
    switch (id) {
        case SpriteId::Circle: return {1, 1, 1, Cover(Circle(p, {0, 0}, 0.47f), px)};
        case SpriteId::Ring: return {1, 1, 1, Cover(std::fabs(glm::length(p) - 0.39f) - 0.07f, px)};
        case SpriteId::Glow: {
            float r = glm::length(p) / 0.5f;
            // The bell curve alone would still be about 0.018 at r = 1 and leave a faint rim at
            // the cell's edge. The second factor is 1 up to r = 0.75 and then falls in a straight
            // line to 0 at r = 1.
            float a = std::exp(-r * r * 4.0f) * std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
            return {1, 1, 1, a};
        }
        case SpriteId::Hand: {
            float index = Capsule(p, {-0.08f, -0.02f}, {-0.08f, 0.36f}, 0.07f);
            float middle = Capsule(p, {0.04f, -0.02f}, {0.04f, 0.06f}, 0.065f);
            float ring = Capsule(p, {0.15f, -0.04f}, {0.15f, 0.03f}, 0.06f);
            float pinky = Capsule(p, {0.25f, -0.07f}, {0.25f, -0.02f}, 0.05f);
            float thumb = Capsule(p, {-0.1f, -0.2f}, {-0.27f, -0.04f}, 0.065f);
            float palm = RoundBox(p, {0.07f, -0.17f}, {0.2f, 0.15f}, 0.09f);
            float cuff = RoundBox(p, {0.08f, -0.4f}, {0.17f, 0.07f}, 0.03f);
            float hand = Union({index, middle, ring, pinky, thumb, palm});
            float lw = 0.03f;
            Rgba line = Solid(0.18f, 0.18f, 0.22f);
            Rgba c = Outlined(hand, px, lw, white, line);
            // Creases between the folded fingers and along the index finger.
            float crease = Union({std::fabs(middle), std::fabs(ring), std::fabs(pinky), std::fabs(index)}) - lw * 0.4f;
            // A finger's own edge counts as a crease, and Mix blends alpha too, so without this
            // test pixels just outside the hand would turn almost opaque and thicken its
            // silhouette.
            if (hand < 0) c = Mix(c, line, Cover(crease, px) * 0.9f);
            Rgba cuffColor = Outlined(cuff, px, lw, Solid(0.75f, 0.78f, 0.85f), line);
            float cuffA = cuffColor.a;
            Rgba out = Mix(c, cuffColor, cuffA);
            // Replaces the blended alpha. Where the hand is opaque and the cuff covers half a
            // pixel, Mix gives 0.75, which would show as a see-through seam; the maximum keeps it
            // at 1.
            out.a = std::max(c.a, cuffA);
            return out;
        }
        case SpriteId::Coin: {
            float d = Circle(p, {0, 0}, 0.46f);
            Rgba rim = Solid(0.78f, 0.5f, 0.08f);
            Rgba face = Solid(1.0f, 0.8f, 0.22f);
            // Brightest towards the upper left: 0.5 at the centre, about 0.98 at (-0.3, 0.3).
            float shine = std::clamp(0.5f + (p.y - p.x) * 0.8f, 0.0f, 1.0f);
            face = Mix(face, Solid(1.0f, 0.93f, 0.55f), shine * 0.6f);
            Rgba c = Outlined(d, px, 0.07f, face, rim);
            float inner = std::fabs(glm::length(p) - 0.28f) - 0.018f;
            c = Mix(c, rim, Cover(inner, px) * 0.8f);
            // Scaling the point by 2.6 shrinks the star by that factor, and dividing the result
            // brings the distance back to cell units, so its edge is still blended over one pixel.
            float mark = Polygon(p * 2.6f, star) / 2.6f;
            Rgba m = Mix(c, Solid(0.9f, 0.6f, 0.12f), Cover(mark, px));
            m.a = c.a;
            return m;
        }
        case SpriteId::Star: {
            float d = Polygon(p, star);
            Rgba c = Outlined(d, px, 0.04f, white, Solid(0.82f, 0.82f, 0.82f));
            return c;
        }
        case SpriteId::Heart: {
            // The heart is a square of side s standing on a corner, with circles of diameter s on
            // its two upper sides. The middle of a side lies s / 2 from the centre along a
            // diagonal, which is k = s / (2 * sqrt(2)), about 0.177, on each axis.
            const float s = 0.5f, k = s / (2.0f * std::sqrt(2.0f));
            V2 centre{0, -0.04f};
            V2 q = Rotate(p - centre, 45.0f);
            float square = RoundBox(q, {0, 0}, {s / 2, s / 2}, 0.0f);
            float lobes = std::min(Circle(p, centre + V2(-k, k), s / 2), Circle(p, centre + V2(k, k), s / 2));
            float d = std::min(square, lobes);
            Rgba fill = Solid(0.93f, 0.2f, 0.28f);
            float shine = Cover(Circle(p, {-0.17f, 0.17f}, 0.07f), px);
            fill = Mix(fill, Solid(1.0f, 0.7f, 0.72f), shine * 0.8f);
            return Outlined(d, px, 0.05f, fill, Solid(0.62f, 0.07f, 0.14f));
        }
        case SpriteId::Flame: {
            float outer = Polygon(p, flameOuter);
            float inner = Polygon(p, flameInner);
            Rgba c = Mix(Solid(1.0f, 0.38f, 0.08f), Solid(1.0f, 0.62f, 0.12f), std::clamp(0.5f - p.y, 0.0f, 1.0f));
            c = Mix(c, Solid(1.0f, 0.9f, 0.45f), Cover(inner, px));
            // The colours blended above are opaque, so the outline's alpha is applied last; the
            // inner flame changes only the colour.
            c.a = Cover(outer, px);
            return c;
        }
        // The arrow list points right. Turning the sample by -90 degrees sends a point at the top,
        // (0, 0.44), to (0.44, 0), the listed tip, so the arrow appears pointing up.
        case SpriteId::ArrowUp: return {1, 1, 1, Cover(Polygon(Rotate(p, -90), arrow), px)};
        case SpriteId::ArrowRight: return {1, 1, 1, Cover(Polygon(p, arrow), px)};
        case SpriteId::ArrowDown: return {1, 1, 1, Cover(Polygon(Rotate(p, 90), arrow), px)};
        case SpriteId::ArrowLeft: return {1, 1, 1, Cover(Polygon(Rotate(p, 180), arrow), px)};
        case SpriteId::Cup: {
            static const std::vector<V2> bowlPts = {{-0.3f, 0.4f}, {0.3f, 0.4f}, {0.17f, 0.04f}, {-0.17f, 0.04f}};
            float bowl = std::min(Polygon(p, bowlPts), Circle(p, {0, 0.1f}, 0.15f));
            // The inner part is a ring 0.07 thick; max intersects it with the half plane x <
            // -0.27, which leaves an open arc on the outer side. The right handle mirrors this.
            float handleL = std::max(std::fabs(Circle(p, {-0.3f, 0.24f}, 0.12f)) - 0.035f, p.x + 0.27f);
            float handleR = std::max(std::fabs(Circle(p, {0.3f, 0.24f}, 0.12f)) - 0.035f, 0.27f - p.x);
            float stem = RoundBox(p, {0, -0.1f}, {0.045f, 0.16f}, 0.0f);
            float plinth = RoundBox(p, {0, -0.26f}, {0.12f, 0.04f}, 0.015f);
            float base = RoundBox(p, {0, -0.37f}, {0.21f, 0.07f}, 0.025f);
            float d = Union({bowl, handleL, handleR, stem, plinth, base});
            Rgba gold = Solid(1.0f, 0.78f, 0.2f);
            float shine = Cover(RoundBox(p, {-0.14f, 0.24f}, {0.035f, 0.11f}, 0.03f), px);
            gold = Mix(gold, Solid(1.0f, 0.95f, 0.7f), shine * 0.8f);
            return Outlined(d, px, 0.03f, gold, Solid(0.7f, 0.43f, 0.05f));
        }
        case SpriteId::Count: break;
    }
    return {};
}

// Clamps first, because converting an out-of-range float to an integer is undefined, then rounds
// to nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// cellSize must be positive, since span is used as a divisor. The rows are rounded up, so 14 cells
// in 4 columns would take 4 rows; unused cells stay transparent black.
SpriteAtlasImage BuildSpriteAtlas(int cellSize) {
    constexpr int kColumns = 4;
    constexpr int kCells = static_cast<int>(SpriteId::Count) + 1;  // the last cell holds the white block
    const int rows = (kCells + kColumns - 1) / kColumns;
    SpriteAtlasImage image;
    image.width = kColumns * cellSize;
    image.height = rows * cellSize;
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
    // A few pixels of margin keep neighbouring sprites from bleeding into each other's
    // smaller mipmap levels.
    const float margin = static_cast<float>(cellSize) / 32.0f;
    const float span = static_cast<float>(cellSize) - 2 * margin;
    // For a cell of 128 the margin is 4, span is 120 and px is 1/120.
    const float px = 1.0f / span;

    auto cellOrigin = [&](int cell) { return glm::ivec2((cell % kColumns) * cellSize, (cell / kColumns) * cellSize); };
    // Cell numbers are cast straight to SpriteId and also index image.sprites, so the ids must run
    // from 0 to Count - 1 without gaps.
    for (int cell = 0; cell < kCells - 1; ++cell) {
        glm::ivec2 o = cellOrigin(cell);
        for (int y = 0; y < cellSize; ++y) {
            for (int x = 0; x < cellSize; ++x) {
                // Samples at pixel centres and flips y, since rows run downwards. Margin pixels
                // map beyond 0.5 either way and are painted too: with a cell of 128, x = 0 gives
                // about -0.529.
                V2 p{(static_cast<float>(x) + 0.5f - margin) / span - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f - margin) / span};
                Rgba c = Paint(static_cast<SpriteId>(cell), p, px);
                std::size_t i = (static_cast<std::size_t>(o.y + y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(o.x + x)) * 4;
                // Colour under transparent pixels stays that of the shape, so filtering
                // does not darken the edges.
                image.rgba[i] = Byte(c.r);
                image.rgba[i + 1] = Byte(c.g);
                image.rgba[i + 2] = Byte(c.b);
                image.rgba[i + 3] = Byte(c.a);
            }
        }
        // The rectangle spans the whole cell, margin included, so a sprite's unit square fills
        // 120/128 of a quad drawn with it.
        image.sprites[static_cast<std::size_t>(cell)] = {
            static_cast<float>(o.x) / static_cast<float>(image.width), static_cast<float>(o.y) / static_cast<float>(image.height),
            static_cast<float>(o.x + cellSize) / static_cast<float>(image.width),
            static_cast<float>(o.y + cellSize) / static_cast<float>(image.height)};
    }
    // The white block fills only the middle of its cell: a full cell would bleed into the
    // sprite above it in the smaller mipmap levels.
    glm::ivec2 w = cellOrigin(kCells - 1);
    for (int y = cellSize / 4; y < cellSize * 3 / 4; ++y)
        for (int x = cellSize / 4; x < cellSize * 3 / 4; ++x) {
            std::size_t i = (static_cast<std::size_t>(w.y + y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(w.x + x)) * 4;
            image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = image.rgba[i + 3] = 255;
        }
    image.whiteUv = {(static_cast<float>(w.x) + 0.5f * static_cast<float>(cellSize)) / static_cast<float>(image.width),
                     (static_cast<float>(w.y) + 0.5f * static_cast<float>(cellSize)) / static_cast<float>(image.height)};
    return image;
}

}  // namespace engine
