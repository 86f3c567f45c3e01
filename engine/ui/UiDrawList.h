#pragma once
// What the UI draws in one frame, as a flat list of commands in drawing order, in the
// renderer's 2D space: drawable pixels, origin top-left, +y down. Built by UiSystem
// without any graphics dependency (so tests can read it); the renderer replays it.
// Text lives in one shared buffer so that a steady frame does not allocate.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine {

enum class UiDrawKind : std::uint8_t {
    Shape,     // a sprite, rectangle, circle... in `rect`
    Text,      // one run of text in one colour and weight; rect.x/y is its top-left
    PushClip,  // later commands are clipped to `rect` (intersected with the enclosing clip)
    PopClip,
    Outline,   // a rectangle outline of `thickness` around `rect` (the focus frame)
};

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

// Where a fill starts (the fillOrigin number):
//   Horizontal  0 left, 1 right        Vertical  0 bottom, 1 top
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep begins)

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Shape;
    UiSprite sprite = UiSprite::Rect;
    UiRect rect;  // pixels, top-left origin, y down
    Color color = Color::White();
    Color accent = Color::Clear();  // second colour of two-tone shapes
    float radius = 0;       // corner radius (RoundedRect, Outline), pixels
    float thickness = 0;    // Ring and Outline line width, pixels; 0: the shape's default
    float rotation = 0;     // degrees, clockwise on screen, about the rect's centre
    std::uint32_t texture = 0;
    // Filled shapes: the part of the shape that is shown.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Text runs.
    std::uint32_t textOffset = 0, textLength = 0;
    float fontSize = 0;  // pixels
    bool bold = false;
};

class UiDrawList {
public:
    void Clear() {
        _commands.clear();
        _text.clear();
    }
    UiDrawCommand& AddShape(const UiDrawCommand& command) { return _commands.emplace_back(command); }
    void AddText(std::string_view text, Vector2 topLeft, float fontSize, const Color& color, bool bold) {
        UiDrawCommand c;
        c.kind = UiDrawKind::Text;
        c.rect = {topLeft.x, topLeft.y, 0, 0};
        c.color = color;
        c.fontSize = fontSize;
        c.bold = bold;
        c.textOffset = static_cast<std::uint32_t>(_text.size());
        c.textLength = static_cast<std::uint32_t>(text.size());
        _text.append(text);
        _commands.push_back(c);
    }
    void PushClip(const UiRect& rect) {
        UiDrawCommand c;
        c.kind = UiDrawKind::PushClip;
        c.rect = rect;
        _commands.push_back(c);
    }
    void PopClip() {
        UiDrawCommand c;
        c.kind = UiDrawKind::PopClip;
        _commands.push_back(c);
    }
    void AddOutline(const UiRect& rect, float thickness, float radius, const Color& color) {
        UiDrawCommand c;
        c.kind = UiDrawKind::Outline;
        c.rect = rect;
        c.thickness = thickness;
        c.radius = radius;
        c.color = color;
        _commands.push_back(c);
    }

    const std::vector<UiDrawCommand>& Commands() const { return _commands; }
    std::string_view TextOf(const UiDrawCommand& c) const {
        return std::string_view(_text).substr(c.textOffset, c.textLength);
    }
    bool Empty() const { return _commands.empty(); }

private:
    std::vector<UiDrawCommand> _commands;
    std::string _text;
};

}  // namespace engine
