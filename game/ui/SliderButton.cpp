/*
 * Applies an on/off state to a switch in one pass through SetState: swap the knob graphics, raise
 * the events, then bring knobs and fill to their targets by a jump or by tweens. Initialize takes
 * the jump and SwitchState the tweens. The tweens are kept as members so that a later state set
 * can stop them first.
 */
#include "game/ui/SliderButton.h"

#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

SliderButton::SliderButton() : SliderButton(Parts{}) {}

SliderButton::SliderButton(const Parts& parts)
    : _activeImage(parts.activeImage),
      _enabledPosition(parts.enabledPosition),
      _disabledPosition(parts.disabledPosition),
      _enabledKnob(parts.enabledKnob),
      _disabledKnob(parts.disabledKnob) {}

void SliderButton::Initialize(bool isEnabled) {
    _isEnabled = isEnabled;
    SetState(isEnabled, true);
}

void SliderButton::SwitchState() {
    // Flipped before SetState raises the events, so a listener that asks IsEnabled gets the new
    // state.
    _isEnabled = !_isEnabled;
    SetState(_isEnabled, false);
}

void SliderButton::IsOpened(bool isEnabled) {
    if (RectTransform* knob = _enabledKnob.Get()) knob->GetGameObject().SetActive(isEnabled);
    if (RectTransform* knob = _disabledKnob.Get()) knob->GetGameObject().SetActive(!isEnabled);
    OnClick.Raise();
    if (isEnabled)
        OnSwitchedOn.Raise();
    else
        OnSwitchedOff.Raise();
}

void SliderButton::SetState(bool isEnabled, bool instant) {
    IsOpened(isEnabled);
    RectTransform* mark = (isEnabled ? _enabledPosition : _disabledPosition).Get();
    const float fill = isEnabled ? 1.0f : 0.0f;
    RectTransform* knobs[2] = {_enabledKnob.Get(), _disabledKnob.Get()};
    for (int i = 0; i < 2; ++i) {
        // Killed for an instant set too, since a running tween would pull the knob off its mark
        // again. Both knobs travel, the hidden one included, so the one shown by the next switch
        // starts where the other stood.
        _knobTweens[i].Kill();
        RectTransform* knob = knobs[i];
        if (!knob || !mark) continue;
        const float x = mark->AnchoredPosition().x;
        if (instant) {
            knob->SetAnchoredPositionX(x);
        } else {
            _knobTweens[i] = Tweens::To(
                                 *knob, [knob] { return knob->AnchoredPosition().x; },
                                 [knob](float v) { knob->SetAnchoredPositionX(v); }, x, kKnobMoveTime)
                                 .SetUpdate(UpdateType::Unscaled);
        }
    }
    _fillTween.Kill();
    if (Image* image = _activeImage.Get()) {
        if (instant) {
            image->SetFillAmount(fill);
        } else {
            _fillTween = Tweens::To(
                             *image, [image] { return image->FillAmount(); },
                             [image](float v) { image->SetFillAmount(v); }, fill, kFillTime)
                             .SetUpdate(UpdateType::Unscaled);
        }
    }
}

}  // namespace chef
