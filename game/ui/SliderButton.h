#pragma once
// An animated on/off switch: a filled track and a knob that slides between an "on" and
// an "off" mark, drawn with one knob graphic per state. Every state set raises OnClick
// and then OnSwitchedOn or OnSwitchedOff, so whoever listens to those two follows the
// switch (Initialize included). Animations run in real time: the switch lives on the
// pause screen.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace chef {

class SliderButton : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float kKnobMoveTime = 0.5f;  // seconds
    static constexpr float kFillTime = 0.58f;     // seconds

    // The knobs and the two marks share one parent, so a mark's anchored x is the
    // knob's place on screen.
    struct Parts {
        engine::Image* activeImage = nullptr;  // filled: 1 on, 0 off
        engine::RectTransform* enabledPosition = nullptr;
        engine::RectTransform* disabledPosition = nullptr;
        engine::RectTransform* enabledKnob = nullptr;
        engine::RectTransform* disabledKnob = nullptr;
    };

    SliderButton();
    explicit SliderButton(const Parts& parts);

    engine::Event<> OnClick;
    engine::Event<> OnSwitchedOn;
    engine::Event<> OnSwitchedOff;

    bool IsEnabled() const { return _isEnabled; }

    // Sets the state without animation.
    void Initialize(bool isEnabled);
    // Flips the state, animated.
    void SwitchState();
    void SetState(bool isEnabled, bool instant);

    void OnPointerClick(engine::PointerEventData& e) override { SwitchState(); }

private:
    void IsOpened(bool isEnabled);

    engine::Ref<engine::Image> _activeImage;
    engine::Ref<engine::RectTransform> _enabledPosition, _disabledPosition, _enabledKnob, _disabledKnob;
    bool _isEnabled = true;
    engine::Tween _knobTweens[2];
    engine::Tween _fillTween;
};

}  // namespace chef
