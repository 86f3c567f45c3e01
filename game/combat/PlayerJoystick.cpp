/*
 * Turns one of three input sources into a steering vector no longer than 1. The widget's axes,
 * canvas and ownership flag are static, so successive joystick components share them, while the
 * override and the key-held flag belong to each component. Enabling creates the widget if needed
 * and shows its canvas, disabling hides it, and Update looks for a press only when neither an
 * override nor a widget steers.
 */
#include "game/combat/PlayerJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiSystem.h"

namespace chef {

using namespace engine;

namespace {

// Short input keeps its strength and diagonals lose their extra: (1, 1) has length 1.41 and
// becomes about (0.71, 0.71).
Vector2 LimitLength(Vector2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1.0f ? v / len : v;
}

}  // namespace

void PlayerJoystick::BindWidget(std::function<Vector2()> axes, GameObject* canvas) {
    _widgetAxes = std::move(axes);
    _widgetCanvas.Reset(canvas);
    _ownWidget = false;
}

void PlayerJoystick::UnbindWidget() {
    _widgetAxes = nullptr;
    _widgetCanvas.Reset();
    _ownWidget = false;
}

void PlayerJoystick::EnsureOnScreenJoystick() {
    // Our own widget went with its World: forget it, and make a new one below.
    if (_ownWidget && !_widgetCanvas) UnbindWidget();
    if (_widgetAxes || !UiSystem::Current()) return;
    GameObject* canvas = CreateCanvas("JoystickCanvas", kSortingOrder);
    canvas->DontDestroyOnLoad();
    Ref<FloatingJoystick> joystick(CreateFloatingJoystick(&canvas->GetTransform()));
    BindWidget(
        [joystick] {
            FloatingJoystick* j = joystick.Get();
            return j ? j->Direction() : Vector2{0, 0};
        },
        canvas);
    // Set after BindWidget, which clears the flag. Left false, the stale axes would block a new
    // widget once this canvas is gone.
    _ownWidget = true;
}

Vector2 PlayerJoystick::Axes() const {
    if (!IsActiveAndEnabled()) return {0, 0};
    if (_override) return LimitLength(*_override);
    if (_widgetAxes) return LimitLength(_widgetAxes());
    return LimitLength(Input::MoveAxes());
}

void PlayerJoystick::SetOverride(std::optional<Vector2> axes) { _override = axes; }

void PlayerJoystick::Press() { Time::SetTimeScale(1.0f); }

void PlayerJoystick::OnEnable() {
    EnsureOnScreenJoystick();
    if (GameObject* canvas = _widgetCanvas.Get()) canvas->SetActive(true);
}

void PlayerJoystick::OnDisable() {
    if (GameObject* canvas = _widgetCanvas.Get()) canvas->SetActive(false);
    // A key still held when the joystick is enabled again then counts as a new press.
    _keyboardHeld = false;
}

void PlayerJoystick::Update() {
    // The widget handles its own presses; without it, starting to move with the keys or
    // the stick is the press.
    if (_override || _widgetAxes) return;
    const Vector2 axes = Input::MoveAxes();
    const bool held = axes.x != 0 || axes.y != 0;
    if (held && !_keyboardHeld) Press();
    _keyboardHeld = held;
}

}  // namespace chef
