// The 2D half of the renderer: shapes, sprites and text in drawable pixels, drawn over
// the scene in submission order.

#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererInternal.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns 2D calls into shapes and textured quads in _ui, which keeps them in submission order;
// DrawUi later uploads the lot and replays it as GL draws. Text takes the same path, one image per
// glyph from the font cache, so it layers correctly with shapes and sprites. Recording calls are
// ignored outside a frame, while measuring text works at any time. Clips are recorded with the
// commands and become scissor boxes in DrawUi.
void Renderer::DrawRect(const Rect& rect, const Color& color) {
    if (_inFrame) _ui.FillRect(rect, color);
}

void Renderer::DrawRoundedRect(const Rect& rect, float radius, const Color& color) {
    if (!_inFrame) return;
    if (radius <= 0.0f) _ui.FillRect(rect, color);
    else _ui.FillRoundedRect(rect, radius, color);
}

void Renderer::DrawCircle(const Vector2& centre, float radius, const Color& color) {
    if (_inFrame) _ui.FillCircle(centre, radius, color);
}

void Renderer::DrawRing(const Vector2& centre, float radius, float thickness, const Color& color) {
    if (_inFrame) _ui.Ring(centre, radius, thickness, color);
}

void Renderer::DrawRadialFill(const Vector2& centre, float outerRadius, float innerRadius, float fill, const Color& color,
                              float startDegrees, bool clockwise) {
    if (_inFrame) _ui.FillArc(centre, outerRadius, innerRadius, startDegrees, fill, clockwise, color);
}

void Renderer::DrawHorizontalFill(const Rect& rect, float fill, const Color& color, float radius) {
    if (!_inFrame) return;
    fill = math::Clamp01(fill);
    // An empty bar ends here, before any clip of zero width is pushed.
    if (fill <= 0.0f) return;
    if (radius <= 0.0f) {
        // The left edge stays put and the width shrinks: 200 pixels at a fill of 0.25 leave 50.
        _ui.FillRect({rect.x, rect.y, rect.width * fill, rect.height}, color);
        return;
    }
    // The whole rounded bar, cut by a clip at the fill line: the filled end stays square
    // like a liquid level while the left end keeps its rounding.
    _ui.PushClip({rect.x, rect.y, rect.width * fill, rect.height});
    _ui.FillRoundedRect(rect, radius, color);
    // The pop must follow at once, or later 2D draws would be cut at the fill line too.
    _ui.PopClip();
}

void Renderer::DrawSprite(SpriteId sprite, const Rect& rect, const Color& tint, float rotationDegrees) {
    auto i = static_cast<std::size_t>(sprite);
    // The sprite's value indexes the atlas's UV list, so ids beyond its end are dropped.
    if (!_inFrame || i >= _spriteAtlas.sprites.size()) return;
    _ui.Image(_spriteTexture, rect, _spriteAtlas.sprites[i], tint, rotationDegrees);
}

void Renderer::DrawImage(TextureId texture, const Rect& rect, const Color& tint, const UvRect& uv) {
    if (!_inFrame || texture == TextureId::None) return;
    // The id's value is itself the texture name handed to the batch.
    _ui.Image(static_cast<std::uint32_t>(texture), rect, uv, tint);
}

void Renderer::DrawText2D(std::string_view text, float x, float y, float sizePx, const Color& color, TextAlign align,
                          FontWeight weight) {
    // Invisible text returns before the layout work.
    if (!_inFrame || text.empty() || color.a <= 0) return;
    // Layout gives corners relative to the anchor, while Image wants a position and a size: with x
    // = 100, a glyph from 2 to 10 becomes a rectangle at 102, 8 wide.
    _fonts.Layout(text, sizePx, weight, align, [&](const FontCache::Quad& q) {
        _ui.Image(q.texture, {x + q.x0, y + q.y0, q.x1 - q.x0, q.y1 - q.y0}, q.uv, color);
    });
}

// Has no frame check, so a layout can be computed before BeginFrame.
Vector2 Renderer::MeasureText(std::string_view text, float sizePx, FontWeight weight) {
    return _fonts.Measure(text, sizePx, weight);
}

FontMetrics Renderer::TextMetrics(float sizePx, FontWeight weight) { return _fonts.Metrics(sizePx, weight); }

void Renderer::PushClipRect(const Rect& rect) {
    if (_inFrame) _ui.PushClip(rect);
}

void Renderer::PopClipRect() {
    if (_inFrame) _ui.PopClip();
}

void Renderer::DrawUi() {
    const auto& commands = _ui.Commands();
    // Set before the early return so that a frame without UI reports its own count.
    _stats.uiVertices = static_cast<int>(_ui.Vertices().size());
    if (commands.empty()) return;
    gl::StreamData(GL_ARRAY_BUFFER, _uiVbo, _uiVboCapacity, _ui.Vertices().data(), _ui.Vertices().size() * sizeof(UiVertex));
    gl::StreamData(GL_ELEMENT_ARRAY_BUFFER, _uiIbo, _uiIboCapacity, _ui.Indices().data(),
                   _ui.Indices().size() * sizeof(std::uint32_t));
    int w = _window.DrawableWidth(), h = _window.DrawableHeight();
    _uiProgram->Use();
    glUniform2f(_uiProgram->Uniform("uScreen"), static_cast<float>(w), static_cast<float>(h));
    glUniform1i(_uiProgram->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIbo);
    // With no depth test, submission order alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // 0 names no created texture, so the first real one is bound; after that, runs sharing a
    // texture skip the bind.
    std::uint32_t bound = 0;
    for (const UiBatch::Command& c : commands) {
        if (c.indexCount == 0) continue;
        if (c.clipped) {
            // Scissor boxes count from the bottom-left corner.
            int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
            // Rounding the near edges down and the far edges up keeps partly covered pixels inside
            // the clip.
            int x1 = static_cast<int>(std::ceil(c.clip.Right())), y1 = static_cast<int>(std::ceil(c.clip.Bottom()));
            glEnable(GL_SCISSOR_TEST);
            // With h = 720, a clip from y = 100 to 150.5 has y1 = 151, so the box starts at 569
            // and is 51 high. The max turns an inverted clip into an empty box, since GL rejects
            // negative sizes.
            glScissor(x0, h - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (c.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, c.texture);
            bound = c.texture;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       gl::Offset(c.firstIndex * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
    }
    // A scissor left on would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
