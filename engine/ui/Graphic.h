#pragma once
// Visible UI elements. A Graphic has a colour and can be the target of pointer hits
// (raycastTarget: an invisible image with it on still catches touches). Image draws a
// procedural sprite, whole or filled; Text lives in Text.h.

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    const engine::Color& GetColor() const { return _color; }
    void SetColor(const engine::Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // Multiplied with the colour when drawn; written by a button's colour transition so
    // that it never overwrites the colour the game sets.
    const engine::Color& CanvasTint() const { return _canvasTint; }
    void SetCanvasTint(const engine::Color& tint) { _canvasTint = tint; }

    RectTransform& GetRectTransform();
    void Awake() override;

protected:
    engine::Color _color = engine::Color::White();
    engine::Color _canvasTint = engine::Color::White();
    bool _raycastTarget = true;
    RectTransform* _rectTransform = nullptr;
};

enum class ImageType : std::uint8_t { Simple, Filled };

class Image final : public Graphic {
public:
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(const Sprite& sprite) { _sprite = sprite; }
    void SetSprite(UiSprite shape) { _sprite = Sprite{.shape = shape}; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // 0..1 of the shape shown when the type is Filled.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }
    // See FillMethod for the numbers.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // RoundedRect corner radius, canvas units.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // Ring line width, canvas units; 0 uses 12% of the ring's size.
    float RingThickness() const { return _ringThickness; }
    void SetRingThickness(float thickness) { _ringThickness = thickness; }

private:
    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _cornerRadius = 12;
    float _ringThickness = 0;
};

// Children are drawn and hit only inside this element's rectangle (its bounds on
// screen when rotated). The element's own image is drawn unless ShowMaskGraphic is off.
class Mask final : public Component {
public:
    bool ShowMaskGraphic = true;
};

// A UI object with an image of the given sprite and colour, anchored at its parent's
// centre with the given size.
Image* CreateImage(std::string name, Transform* parent, UiSprite sprite, const Color& color, Vector2 size);

}  // namespace engine
