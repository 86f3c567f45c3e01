#include "game/ui/TavButton.h"

#include "engine/tween/TransformTweens.h"

namespace chef {

using namespace engine;

void TavButton::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Button::OnPointerDown(e);
    isPressed = true;
    ScaleTo(kPressedScale);
}

void TavButton::OnPointerUp(PointerEventData& e) {
    Button::OnPointerUp(e);
    if (isPressed && isTargeted) Press();
    Release();
}

void TavButton::OnPointerEnter(PointerEventData& e) {
    Button::OnPointerEnter(e);
    isTargeted = true;
}

void TavButton::OnPointerExit(PointerEventData& e) {
    Button::OnPointerExit(e);
    isTargeted = false;
    Release();
}

void TavButton::OnDisable() {
    Button::OnDisable();
    isPressed = false;
    isTargeted = false;
    // A button hidden in the middle of a press comes back at full size.
    if (_scaleTween.IsActive()) {
        _scaleTween.Kill();
        GetTransform().SetLocalScale(1.0f);
    }
}

void TavButton::Release() {
    const bool wasPressed = isPressed;
    isPressed = false;
    // Only a press changed the scale; leave other animations of it (a pop-in) alone.
    if (wasPressed || _scaleTween.IsActive()) ScaleTo(1.0f);
}

void TavButton::ScaleTo(float scale) {
    _scaleTween.Kill();
    _scaleTween = DOScale(GetTransform(), scale, kScaleTime).SetUpdate(UpdateType::Unscaled);
}

}  // namespace chef
