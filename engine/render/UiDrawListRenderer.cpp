/*
 * Replays a UI draw list through the renderer's 2D calls in list order, so later commands are
 * drawn over earlier ones. SubmitUiDrawList switches on the kind of each command and sends shapes
 * to DrawWhole, or to DrawFilled when they are marked as filled; DrawFilled hands back to
 * DrawWhole for a complete fill and for shapes it cuts with a clip. Pushed clips are counted, so
 * the renderer's clip stack ends as deep as it began. The measurer methods at the end size text
 * with the same renderer, and use a fixed-advance estimate while it has no font.
 */
#include "engine/render/UiDrawListRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

Rect ToRect(const UiRect& r) { return {r.x, r.y, r.width, r.height}; }

// Alpha is left as it is; a caller that wants a fainter colour sets it separately.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Returns false and leaves out unset for kinds without a sprite of their own, so the result must
// be tested before out is read.
bool ToSpriteId(UiSprite sprite, SpriteId& out) {
    switch (sprite) {
        case UiSprite::Circle: out = SpriteId::Circle; return true;
        case UiSprite::Ring: out = SpriteId::Ring; return true;
        case UiSprite::Glow: out = SpriteId::Glow; return true;
        case UiSprite::Hand: out = SpriteId::Hand; return true;
        case UiSprite::Coin: out = SpriteId::Coin; return true;
        case UiSprite::Star: out = SpriteId::Star; return true;
        case UiSprite::Heart: out = SpriteId::Heart; return true;
        case UiSprite::Flame: out = SpriteId::Flame; return true;
        case UiSprite::ArrowUp: out = SpriteId::ArrowUp; return true;
        case UiSprite::ArrowRight: out = SpriteId::ArrowRight; return true;
        case UiSprite::ArrowDown: out = SpriteId::ArrowDown; return true;
        case UiSprite::ArrowLeft: out = SpriteId::ArrowLeft; return true;
        case UiSprite::Cup: out = SpriteId::Cup; return true;
        default: return false;
    }
}

// A pennant on a pole: the pole down the left edge, the cloth over the upper part, and a
// band of the accent colour across the cloth's middle when there is one.
void DrawFlag(Renderer& r, const UiRect& rect, const Color& color, const Color& accent) {
    // The pole takes 8% of the width but at least 2 pixels: 100 wide gives 8, while 20 wide gives
    // 2 instead of 1.6.
    float pole = std::max(2.0f, rect.width * 0.08f);
    r.DrawRect({rect.x, rect.y, pole, rect.height}, Color(0.35f, 0.3f, 0.25f, color.a));
    // On a flag 100 high the cloth runs from 5 to 65, and the accent band is its middle third,
    // from 25 to 45.
    Rect cloth{rect.x + pole, rect.y + rect.height * 0.05f, rect.width - pole, rect.height * 0.6f};
    r.DrawRect(cloth, color);
    if (accent.a > 0) r.DrawRect({cloth.x, cloth.y + cloth.height / 3, cloth.width, cloth.height / 3}, accent);
}

// Draws the complete shape and ignores the fill fields. A non-zero texture wins over the sprite
// kind. Kinds that can be built from primitives return from the switch; the rest fall through to
// the sprite lookup at the end.
void DrawWhole(Renderer& r, const UiDrawCommand& c) {
    const UiRect& rect = c.rect;
    Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    float half = std::min(rect.width, rect.height) * 0.5f;
    if (c.texture != 0) {
        r.DrawImage(static_cast<TextureId>(c.texture), ToRect(rect), c.color);
        return;
    }
    SpriteId id;
    switch (c.sprite) {
        case UiSprite::Rect:
            r.DrawRect(ToRect(rect), c.color);  // plain rects are drawn upright
            return;
        case UiSprite::RoundedRect:
            // The radius is held to half the shorter side so that opposite corners cannot overlap:
            // a 40 by 20 rectangle asking for 15 gets 10.
            r.DrawRoundedRect(ToRect(rect), std::min(c.radius, half), c.color);
            return;
        case UiSprite::Ring:
            // Without an explicit thickness the band is 12% of the diameter: a 100 pixel ring gets
            // thickness 12 and radius 44, so a band centred there reaches the edge at 50. A
            // rotated ring without a thickness goes on to the sprite, which takes the rotation.
            if (c.thickness > 0 || c.rotation == 0) {
                float thickness = c.thickness > 0 ? c.thickness : half * 2 * 0.12f;
                r.DrawRing(centre, half - thickness * 0.5f, thickness, c.color);
                return;
            }
            break;
        case UiSprite::Flag:
            DrawFlag(r, rect, c.color, c.accent);
            return;
        default:
            break;
    }
    if (ToSpriteId(c.sprite, id)) r.DrawSprite(id, ToRect(rect), c.color, c.rotation);
}

void DrawFilled(Renderer& r, const UiDrawCommand& c) {
    const UiRect& rect = c.rect;
    float fill = std::clamp(c.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    if (fill >= 1) {
        DrawWhole(r, c);
        return;
    }
    if (c.fillMethod == FillMethod::Radial360) {
        Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        // Bottom, right, top, left; the renderer counts degrees from up, clockwise.
        static constexpr float kStart[] = {180, 90, 0, 270};
        // The clamp keeps an out-of-range origin inside the table; origin 1 starts at 90 degrees,
        // the right side.
        float start = kStart[std::clamp(c.fillOrigin, 0, 3)];
        bool round = c.sprite == UiSprite::Circle || c.sprite == UiSprite::Ring || c.sprite == UiSprite::Glow;
        if (round && c.texture == 0) {
            float outer = std::min(rect.width, rect.height) * 0.5f;
            float inner = 0;
            // Uses the same default thickness as DrawWhole, so a ring keeps its width on reaching
            // a full fill: for 100 pixels, outer is 50 and inner 38.
            if (c.sprite == UiSprite::Ring) inner = outer - (c.thickness > 0 ? c.thickness : outer * 2 * 0.12f);
            r.DrawRadialFill(centre, outer, inner, fill, c.color, start, c.fillClockwise);
            return;
        }
        // Other shapes: a pie cut to the shape's rectangle.
        r.PushClipRect(ToRect(rect));
        // Half the diagonal reaches the corners exactly, so the pie covers the whole rectangle and
        // the clip trims the excess. A 60 by 80 rectangle needs radius 50.
        float outer = 0.5f * std::sqrt(rect.width * rect.width + rect.height * rect.height);
        r.DrawRadialFill(centre, outer, 0, fill, c.color, start, c.fillClockwise);
        r.PopClipRect();
        return;
    }
    UiRect part = rect;
    if (c.fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * fill;
        // Origin 1 keeps the right edge fixed: 200 wide from x 0 at fill 0.25 leaves 150 to 200.
        if (c.fillOrigin == 1) part.x = rect.XMax() - part.width;
    } else {
        part.height = rect.height * fill;
        if (c.fillOrigin == 0) part.y = rect.YMax() - part.height;  // from the bottom (y runs down)
    }
    // A plain rectangle can simply be made smaller, which avoids a clip change and the extra batch
    // command that comes with it.
    if (c.sprite == UiSprite::Rect && c.texture == 0) {
        r.DrawRect(ToRect(part), c.color);
        return;
    }
    // The shape is drawn at full size under the clip, so it is cut off at the fill edge and not
    // squeezed into the part.
    r.PushClipRect(ToRect(part));
    DrawWhole(r, c);
    r.PopClipRect();
}

}  // namespace

void SubmitUiDrawList(Renderer& renderer, const UiDrawList& list) {
    // Counts only clips pushed by this list; those already on the renderer belong to the caller.
    int clipDepth = 0;
    for (const UiDrawCommand& c : list.Commands()) {
        switch (c.kind) {
            case UiDrawKind::Shape:
                if (c.filled)
                    DrawFilled(renderer, c);
                else
                    DrawWhole(renderer, c);
                break;
            case UiDrawKind::Text:
                renderer.DrawText2D(list.TextOf(c), c.rect.x, c.rect.y, c.fontSize, c.color, TextAlign::TopLeft,
                                    c.bold ? FontWeight::Bold : FontWeight::Regular);
                break;
            case UiDrawKind::PushClip:
                renderer.PushClipRect(ToRect(c.rect));
                ++clipDepth;
                break;
            case UiDrawKind::PopClip:
                // A pop without a matching push is ignored, as it would remove a clip of the
                // caller's.
                if (clipDepth > 0) {
                    renderer.PopClipRect();
                    --clipDepth;
                }
                break;
            case UiDrawKind::Outline: {
                const UiRect& o = c.rect;
                float t = c.thickness > 0 ? c.thickness : 2.0f;
                renderer.DrawRect({o.x, o.y, o.width, t}, c.color);
                renderer.DrawRect({o.x, o.YMax() - t, o.width, t}, c.color);
                // The side bars leave out the top and bottom bars, so a translucent colour is not
                // blended twice in the corners: height 40 with t 2 gives sides of 36.
                renderer.DrawRect({o.x, o.y + t, t, o.height - 2 * t}, c.color);
                renderer.DrawRect({o.XMax() - t, o.y + t, t, o.height - 2 * t}, c.color);
                // A soft shadow inside the frame keeps it readable on light buttons.
                Color shade = Scaled(c.color, 0.3f).WithAlpha(c.color.a * 0.35f);
                renderer.DrawRect({o.x + t, o.y + t, o.width - 2 * t, std::min(t * 0.5f, o.height)}, shade);
                break;
            }
        }
    }
    // A list cut short must not leave the renderer clipped.
    while (clipDepth-- > 0) renderer.PopClipRect();
}

float RendererTextMeasurer::Width(std::string_view text, float sizePx, bool bold) const {
    // The font is checked on each call, so results can change once a font is loaded; text measured
    // earlier keeps the estimate until it is measured again.
    if (!_renderer.HasFont()) return _fallback.Width(text, sizePx, bold);
    return _renderer.MeasureText(text, sizePx, bold ? FontWeight::Bold : FontWeight::Regular).x;
}

float RendererTextMeasurer::LineHeight(float sizePx, bool bold) const {
    if (!_renderer.HasFont()) return _fallback.LineHeight(sizePx, bold);
    float h = _renderer.TextMetrics(sizePx, bold ? FontWeight::Bold : FontWeight::Regular).lineHeight;
    return h > 0 ? h : _fallback.LineHeight(sizePx, bold);
}

}  // namespace engine
