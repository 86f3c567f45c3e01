#pragma once
// The UI kit's button: it shrinks while pressed and clicks only when the press is
// released over it; sliding off cancels the press. The plain button's own click on
// pointer click is suppressed, so a click happens on pointer up only (keyboard and
// controller submit still click). The press feedback runs in real time, so the button
// works the same on the pause screen.
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace chef {

class TavButton : public engine::Button {
public:
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kScaleTime = 0.2f;  // seconds of real time

    // The pointer is over the button.
    bool isTargeted = false;
    bool isPressed = false;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override {}

    void OnDisable() override;

private:
    void Release();
    void ScaleTo(float scale);

    engine::Tween _scaleTween;
};

}  // namespace chef
