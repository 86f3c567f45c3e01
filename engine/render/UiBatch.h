#pragma once
// CPU side of the 2D layer (GL-free): turns rectangles, rounded rectangles, circles,
// rings, arcs and textured quads into one vertex/index stream, split into commands only
// where the texture or the clip rectangle changes, in the order they were submitted.
// Curved edges get a one-pixel feather, so they are anti-aliased without multisampling.
// Buffers keep their capacity across frames: steady-state frames do not allocate.

#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteImages.h"

#include <cstdint>
#include <vector>

namespace engine {

class UiBatch {
public:
    struct Command {
        std::uint32_t texture;  // renderer's texture handle
        bool clipped;
        Rect clip;  // drawable pixels, when clipped
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };

    // Starts a new frame. `whiteTexture`/`whiteUv` name a texel that is opaque white, used
    // for untextured shapes (so shapes and sprites from that texture share commands).
    void Reset(std::uint32_t whiteTexture, const Vector2& whiteUv);

    void PushClip(const Rect& rect);  // intersected with the enclosing clip
    void PopClip();
    int ClipDepth() const { return static_cast<int>(_clips.size()); }

    void FillRect(const Rect& rect, const Color& color);
    void FillRoundedRect(const Rect& rect, float radius, const Color& color);
    void FillCircle(const Vector2& centre, float radius, const Color& color);
    void Ring(const Vector2& centre, float radius, float thickness, const Color& color);
    // A filled arc between innerRadius (0 for a pie) and outerRadius, starting at
    // startDegrees (0 = up, clockwise positive) and covering fill * 360 degrees, clockwise
    // or counter-clockwise. fill is clamped to 0..1.
    void FillArc(const Vector2& centre, float outerRadius, float innerRadius, float startDegrees, float fill,
                 bool clockwise, const Color& color);
    // A textured rectangle, rotated by `rotationDegrees` (clockwise on screen) around its centre.
    void Image(std::uint32_t texture, const Rect& rect, const UvRect& uv, const Color& color, float rotationDegrees = 0.0f);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<Command>& Commands() const { return _commands; }

private:
    void Begin(std::uint32_t texture);  // opens or extends the current command
    std::uint32_t Add(const Vector2& p, const Vector2& uv, std::uint32_t color);
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A convex outline (points in order, with outward unit normals) filled and feathered.
    void FillConvexOutline(const Color& color);
    static int SegmentsFor(float radius, float degrees);

    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Command> _commands;
    std::vector<Rect> _clips;
    std::vector<Vector2> _outline, _normals;  // scratch for FillConvexOutline
    std::uint32_t _white = 0;
    Vector2 _whiteUv{0, 0};
};

}  // namespace engine
