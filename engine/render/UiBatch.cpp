/*
 * Collects 2D shapes as vertices and indices, grouped into commands that share one texture and one
 * clip rectangle. Reset comes first; a drawing method then calls Begin to choose or open a command
 * before Add and Tri append to the buffers. Solid shapes sample the white texel, so they share a
 * texture and take their look from vertex colours. FillRoundedRect and FillCircle pass their shape
 * to FillConvexOutline through _outline and _normals, and soft edges are thin strips fading to
 * zero alpha.
 */
#include "engine/render/UiBatch.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kFeather = 0.5f;  // pixels each side of an anti-aliased edge
}  // namespace

// Clips left over from an unmatched PushClip are dropped too, so they do not reach the next batch.
void UiBatch::Reset(std::uint32_t whiteTexture, const Vector2& whiteUv) {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clips.clear();
    _white = whiteTexture;
    _whiteUv = whiteUv;
}

// Stores the intersection with the current clip, so a nested clip can only narrow the area and
// PopClip simply returns to the outer one.
void UiBatch::PushClip(const Rect& rect) { _clips.push_back(_clips.empty() ? rect : Rect::Intersect(_clips.back(), rect)); }

void UiBatch::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

// Only the newest command may be extended; joining an older one would change the order in which
// shapes cover each other. Tri writes to the last command, so Begin has to come before it.
void UiBatch::Begin(std::uint32_t texture) {
    bool clipped = !_clips.empty();
    Rect clip = clipped ? _clips.back() : Rect{};
    if (!_commands.empty()) {
        Command& last = _commands.back();
        bool sameClip = last.clipped == clipped && (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                                                last.clip.width == clip.width && last.clip.height == clip.height));
        if (last.texture == texture && sameClip) return;
        if (last.indexCount == 0) {
            // A command without triangles is taken over instead of leaving an empty draw; its
            // firstIndex still holds because no index has been added since.
            last = {texture, clipped, clip, last.firstIndex, 0};
            return;
        }
    }
    _commands.push_back({texture, clipped, clip, static_cast<std::uint32_t>(_indices.size()), 0});
}

// The index returned counts from the start of the whole batch, not of the command.
std::uint32_t UiBatch::Add(const Vector2& p, const Vector2& uv, std::uint32_t color) {
    _vertices.push_back({p, uv, color});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void UiBatch::Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _commands.back().indexCount += 3;
}

int UiBatch::SegmentsFor(float radius, float degrees) {
    // Keeps the chord within about a quarter pixel of the true curve.
    float step = 2.0f * std::acos(std::clamp(1.0f - 0.25f / std::max(radius, 0.5f), -1.0f, 1.0f));
    // A chord spanning the angle `step` strays from the circle by radius * (1 - cos(step / 2)),
    // which the line above solves for 0.25. Radius 50 gives a step of about 0.2, so a full circle
    // takes 32 segments. The floor of 0.05 limits a full circle to 126.
    int n = static_cast<int>(std::ceil(degrees * kPi / 180.0f / std::max(step, 0.05f)));
    return std::clamp(n, 1, 256);
}

void UiBatch::FillRect(const Rect& r, const Color& color) {
    // Leaves before Begin, so an empty or invisible rectangle does not break up a batch.
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    Begin(_white);
    std::uint32_t c = PackColor(color);
    std::uint32_t a = Add({r.x, r.y}, _whiteUv, c);
    Add({r.Right(), r.y}, _whiteUv, c);
    Add({r.Right(), r.Bottom()}, _whiteUv, c);
    Add({r.x, r.Bottom()}, _whiteUv, c);
    Tri(a, a + 1, a + 2);
    Tri(a, a + 2, a + 3);
}

// Expects _outline to be convex and _normals to hold a unit outward normal for each point.
// Vertices go in pairs: even ones solid and half a pixel inside the edge, odd ones clear and half
// a pixel outside.
void UiBatch::FillConvexOutline(const Color& color) {
    int n = static_cast<int>(_outline.size());
    if (n < 3) return;
    Begin(_white);
    std::uint32_t solid = PackColor(color);
    std::uint32_t clear = PackColor(color.WithAlpha(0.0f));
    std::uint32_t first = static_cast<std::uint32_t>(_vertices.size());
    for (int i = 0; i < n; ++i) {
        Add(_outline[static_cast<std::size_t>(i)] - _normals[static_cast<std::size_t>(i)] * kFeather, _whiteUv, solid);
        Add(_outline[static_cast<std::size_t>(i)] + _normals[static_cast<std::size_t>(i)] * kFeather, _whiteUv, clear);
    }
    // A fan over the even vertices from the first one; this fills the shape correctly only because
    // it is convex.
    for (int i = 1; i + 1 < n; ++i)
        Tri(first, first + 2 * static_cast<std::uint32_t>(i), first + 2 * static_cast<std::uint32_t>(i + 1));
    // The fading strip between the inner and outer vertices. The modulo joins the last pair to the
    // first, so callers do not repeat the starting point.
    for (int i = 0; i < n; ++i) {
        std::uint32_t a = first + 2 * static_cast<std::uint32_t>(i);
        std::uint32_t b = first + 2 * static_cast<std::uint32_t>((i + 1) % n);
        Tri(a, a + 1, b + 1);
        Tri(a, b + 1, b);
    }
}

void UiBatch::FillRoundedRect(const Rect& r, float radius, const Color& color) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    // At most half the shorter side, so corners never overlap: a 100 by 20 box asked for radius 30
    // gets 10 and becomes a pill.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height));
    _outline.clear();
    _normals.clear();
    // Corners clockwise on screen from the top-left; a zero radius still emits each corner's
    // normals so that the feather wraps the corner.
    const Vector2 centres[4] = {{r.x + radius, r.y + radius}, {r.Right() - radius, r.y + radius},
                                {r.Right() - radius, r.Bottom() - radius}, {r.x + radius, r.Bottom() - radius}};
    int seg = radius > 0.5f ? SegmentsFor(radius, 90.0f) : 2;
    for (int c = 0; c < 4; ++c) {
        float a0 = static_cast<float>(c) * 90.0f - 90.0f;  // degrees clockwise from up: left, up, right, down
        for (int s = 0; s <= seg; ++s) {
            float a = (a0 + 90.0f * static_cast<float>(s) / static_cast<float>(seg)) * kPi / 180.0f;
            // Angle 0 points up and grows clockwise, as y runs down: -90 degrees gives (-1, 0),
            // left, and 0 gives (0, -1), up.
            Vector2 n{std::sin(a), -std::cos(a)};
            _outline.push_back(centres[c] + n * radius);
            _normals.push_back(n);
        }
    }
    FillConvexOutline(color);
}

void UiBatch::FillCircle(const Vector2& centre, float radius, const Color& color) {
    if (radius <= 0 || color.a <= 0) return;
    // At least eight sides, so that tiny circles still look round.
    int seg = std::max(SegmentsFor(radius, 360.0f), 8);
    _outline.clear();
    _normals.clear();
    for (int s = 0; s < seg; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(seg);
        Vector2 n{std::sin(a), -std::cos(a)};
        _outline.push_back(centre + n * radius);
        _normals.push_back(n);
    }
    FillConvexOutline(color);
}

void UiBatch::Ring(const Vector2& centre, float radius, float thickness, const Color& color) {
    // The thickness is centred on the radius: radius 10 and thickness 4 fill from 8 to 12. A
    // thickness of twice the radius or more becomes a disc.
    FillArc(centre, radius + 0.5f * thickness, std::max(0.0f, radius - 0.5f * thickness), 0.0f, 1.0f, true, color);
}

void UiBatch::FillArc(const Vector2& centre, float outerRadius, float innerRadius, float startDegrees, float fill,
                      bool clockwise, const Color& color) {
    fill = math::Clamp01(fill);
    if (fill <= 0 || outerRadius <= 0 || color.a <= 0) return;
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    Begin(_white);
    // The sign carries the direction: a fill of 0.25 sweeps +90 degrees clockwise or -90 the other
    // way, and the segment count uses its size alone.
    float sweep = 360.0f * fill * (clockwise ? 1.0f : -1.0f);
    int seg = std::max(SegmentsFor(outerRadius, std::fabs(sweep)), 2);
    std::uint32_t solid = PackColor(color);
    std::uint32_t clear = PackColor(color.WithAlpha(0.0f));
    // Columns of vertices from the outside in: feather-out, outer, [inner, feather-in].
    // A band thinner than the feather keeps its width but loses some opacity.
    bool pie = innerRadius <= kFeather;
    float outerIn = std::max(outerRadius - kFeather, innerRadius);
    // A band from 8 to 10 is solid from 8.5 to 9.5. From 9.8 to 10 both solid columns meet at 9.8,
    // leaving only the two fading strips.
    float innerOut = std::min(innerRadius + kFeather, outerIn);
    std::uint32_t stride = pie ? 2 : 4;
    std::uint32_t centreIndex = pie ? Add(centre, _whiteUv, solid) : 0;
    std::uint32_t first = static_cast<std::uint32_t>(_vertices.size());
    // One column more than there are segments, because an arc is not joined back to its start; at
    // full fill the last column lands on the first.
    for (int s = 0; s <= seg; ++s) {
        float a = (startDegrees + sweep * static_cast<float>(s) / static_cast<float>(seg)) * kPi / 180.0f;
        Vector2 n{std::sin(a), -std::cos(a)};
        Add(centre + n * (outerRadius + kFeather), _whiteUv, clear);
        Add(centre + n * outerIn, _whiteUv, solid);
        if (!pie) {
            Add(centre + n * innerOut, _whiteUv, solid);
            Add(centre + n * std::max(innerRadius - kFeather, 0.0f), _whiteUv, clear);
        }
    }
    for (int s = 0; s < seg; ++s) {
        std::uint32_t a = first + static_cast<std::uint32_t>(s) * stride;
        std::uint32_t b = a + stride;
        // Joins neighbouring columns with one strip for a pie (stride 2) or three for a band
        // (stride 4). A pie is then closed by a triangle to the shared centre vertex.
        for (std::uint32_t k = 0; k + 1 < stride; ++k) {
            Tri(a + k, b + k, b + k + 1);
            Tri(a + k, b + k + 1, a + k + 1);
        }
        if (pie) Tri(centreIndex, a + 1, b + 1);
    }
}

void UiBatch::Image(std::uint32_t texture, const Rect& r, const UvRect& uv, const Color& color, float rotationDegrees) {
    // Only a size of exactly zero is refused, so unlike in FillRect a negative width or height
    // still draws.
    if (r.width == 0 || r.height == 0 || color.a <= 0) return;
    Begin(texture);
    std::uint32_t c = PackColor(color);
    Vector2 corners[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
    if (rotationDegrees != 0.0f) {
        Vector2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
        float a = rotationDegrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
        for (Vector2& p : corners) {
            // Turns each corner about the rectangle's middle. The UVs stay with their corners, so
            // the picture turns with the shape.
            Vector2 d = p - centre;
            p = centre + Vector2{cs * d.x - sn * d.y, sn * d.x + cs * d.y};  // y down: positive turns clockwise
        }
    }
    std::uint32_t a = Add(corners[0], {uv.u0, uv.v0}, c);
    Add(corners[1], {uv.u1, uv.v0}, c);
    Add(corners[2], {uv.u1, uv.v1}, c);
    Add(corners[3], {uv.u0, uv.v1}, c);
    Tri(a, a + 1, a + 2);
    Tri(a, a + 2, a + 3);
}

}  // namespace engine
