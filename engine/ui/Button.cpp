/*
 * Turns pointer, focus and submit events into clicks and a tint on the target graphic. Event
 * handlers only change flags and call RefreshTint; the selection state is not stored but worked
 * out from the flags and the canvas groups above whenever it is needed. RefreshTint either sets
 * the colour at once or records a fade, which Update then advances frame by frame.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Alpha is scaled too and nothing is clamped: a multiplier of 2 turns the default disabled colour
// (0.78, alpha 0.5) into 1.56 with alpha 1.
Color Multiply(const Color& c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }
}  // namespace

// Dropping the press here keeps the button from showing as pressed if it is turned on again while
// the pointer is still held.
void Button::SetInteractable(bool on) {
    _interactable = on;
    if (!on) _pointerDown = false;
    RefreshTint(false);
}

// A group's own Interactable flag is tested before IgnoreParentGroups, so a group that ignores its
// parents can still block the button; it only stops the walk to groups higher up. Disabled groups
// are passed over.
bool Button::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->Interactable()) return false;
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to white, otherwise it would keep the tint of the last state.
    if (Graphic* old = _target.Get(); old && old != graphic) old->SetCanvasTint(Color::White());
    _target.Reset(graphic);
    RefreshTint(true);
}

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Raise();
}

// The order sets the priority: disabled beats pressed, and pressed beats highlighted. A held
// pointer that slides off an unfocused button gives Normal, and sliding back gives Pressed again.
SelectionState Button::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside || _focused) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::SetFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    RefreshTint(false);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    RefreshTint(false);
}

// No interactable check here, so the press is cleared even if the button was blocked while held.
void Button::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshTint(false);
}

void Button::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshTint(false);
}

void Button::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshTint(false);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit() { Press(); }

void Button::Awake() {
    EnsureRectTransform(GetGameObject());
    if (!_target) _target.Reset(GetGameObject().GetComponent<Graphic>());
}

void Button::OnEnable() { RefreshTint(true); }

void Button::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    _focused = false;
    RefreshTint(true);
}

Color Button::StateColor() const {
    switch (CurrentState()) {
        case SelectionState::Highlighted: return Multiply(Colors.highlighted, Colors.colorMultiplier);
        case SelectionState::Pressed: return Multiply(Colors.pressed, Colors.colorMultiplier);
        case SelectionState::Disabled: return Multiply(Colors.disabled, Colors.colorMultiplier);
        case SelectionState::Normal:
        default: return Multiply(Colors.normal, Colors.colorMultiplier);
    }
}

// A new fade starts from the tint now shown, so reversing midway does not jump: halfway from 1 to
// 0.78 the tint is 0.89, and a release fades back from there. A call with the goal of the running
// fade is ignored, since restarting would reset its elapsed time.
void Button::RefreshTint(bool instant) {
    Graphic* target = _target.Get();
    if (!target) return;
    Color to = StateColor();
    if (instant || Colors.fadeDuration <= 0) {
        target->SetCanvasTint(to);
        _fading = false;
        return;
    }
    if (_fading && to == _fadeTo) return;
    _fadeFrom = target->CanvasTint();
    _fadeTo = to;
    _fadeElapsed = 0;
    _fading = true;
}

// The colour check waits while a fade runs, because the tint then differs from its goal anyway; a
// change missed during the fade is picked up once it ends.
void Button::Update() {
    // A graphic added after the button becomes its target.
    if (!_target) _target.Reset(GetGameObject().GetComponent<Graphic>());
    // The state can change without an event (a canvas group turned off above).
    if (Graphic* target = _target.Get(); target && !_fading && target->CanvasTint() != StateColor()) RefreshTint(false);
    if (!_fading) return;
    Graphic* target = _target.Get();
    if (!target) {
        _fading = false;
        return;
    }
    _fadeElapsed += Time::UnscaledDeltaTime();
    float t = Colors.fadeDuration > 0 ? _fadeElapsed / Colors.fadeDuration : 1.0f;
    if (t >= 1) {
        // Setting the exact goal matters, as the inequality test above would start another fade
        // over a small rounding difference.
        target->SetCanvasTint(_fadeTo);
        _fading = false;
    } else {
        target->SetCanvasTint(Color::Lerp(_fadeFrom, _fadeTo, t));
    }
}

}  // namespace engine
