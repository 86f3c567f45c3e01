/*
 * Turns the pointer notifications of one catcher image into static events. A drag starts a keyed
 * coroutine that waits until OnDrag sees the pointer leave the dead zone and sets
 * _joystickEnabled; its completion raises DragBegin, or stores the event while input is toggled
 * off. _active gates the other events, but Pressed and ScaledDragging go out regardless.
 * Subscriptions are made in Awake through SetRaycastCatcher and dropped in OnDestroy.
 */
#include "game/combat/InputController.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "foundation/CoroutineController.h"

namespace chef {

using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;
using tavlo::CoroutineController;

InputController::InputController(const Settings& settings)
    : InputType(settings.inputType), _raycastCatcher(settings.raycastCatcher), _multiTouchEnabled(settings.multiTouchEnabled) {}

void InputController::Awake() {
    SingletonBehaviour<InputController>::Awake();
    engine::Input::SetMultiTouchEnabled(_multiTouchEnabled);
    // The constructor only stored the catcher; passing it back through the setter is what
    // subscribes to it.
    SetRaycastCatcher(_raycastCatcher.Get());
}

void InputController::Start() {
    _joystickEnabled = false;
    _idle = false;
    // The screen centre is taken once here and is the origin for ScreenSpace directions.
    _halfScreen = {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f};
}

void InputController::OnDestroy() {
    Unsubscribe();
    StopWaitIfRunning();
}

void InputController::Unsubscribe() {
    if (auto* trigger = static_cast<engine::PointerEventTrigger*>(_trigger.Get())) {
        trigger->PointerDown.Unsubscribe(_downHandle);
        trigger->PointerUp.Unsubscribe(_upHandle);
        trigger->BeginDrag.Unsubscribe(_beginHandle);
        trigger->Drag.Unsubscribe(_dragHandle);
        trigger->EndDrag.Unsubscribe(_endHandle);
    }
    _trigger.Reset();
}

void InputController::SetRaycastCatcher(engine::Image* catcher) {
    // This must run before the handles below are overwritten, or the old trigger's subscriptions
    // could no longer be removed.
    Unsubscribe();
    _raycastCatcher.Reset(catcher);
    if (!catcher) return;
    engine::GameObject& object = catcher->GetGameObject();
    auto* trigger = object.GetComponent<engine::PointerEventTrigger>();
    if (!trigger) trigger = object.AddComponent<engine::PointerEventTrigger>();
    _trigger.Reset(trigger);
    // The handlers check that this controller still exists: the catcher may outlive it.
    engine::Ref<InputController> self(this);
    _downHandle = trigger->PointerDown.Subscribe([self](PointerEventData& e) {
        if (self) self->OnPointerDown(e);
    });
    _upHandle = trigger->PointerUp.Subscribe([self](PointerEventData& e) {
        if (self) self->OnPointerUp(e);
    });
    _beginHandle = trigger->BeginDrag.Subscribe([self](PointerEventData& e) {
        if (self) self->OnBeginDrag(e);
    });
    _dragHandle = trigger->Drag.Subscribe([self](PointerEventData& e) {
        if (self) self->OnDrag(e);
    });
    _endHandle = trigger->EndDrag.Subscribe([self](PointerEventData& e) {
        if (self) self->OnEndDrag(e);
    });
}

engine::CameraComponent* InputController::MainCamera() {
    if (!_mainCamera) _mainCamera.Reset(engine::CameraComponent::Main());
    return _mainCamera.Get();
}

void InputController::OnPointerDown(PointerEventData& e) {
    if (_active) PointerDown.Raise(e.pressPosition);
    // Set even while inactive, so that Toggle(true) can tell that a press is already under way.
    IsPressed = true;
    Pressed.Raise(true);
}

void InputController::OnBeginDrag(PointerEventData& e) {
    _dragStart = e.position;
    // Copied because the wait ends in a later frame, when the caller's event may be gone.
    PointerEventData begin = e;
    engine::Ref<InputController> self(this);
    CoroutineController::StartCoroutine(std::move(WaitForJoystick(self)).Named("InputController", "WaitForJoystick"),
                                        kWaitKey, true, [self, begin](bool isStopped) {
                                            if (self) self->OnJoystickWaitFinished(isStopped, begin);
                                        });
}

engine::Routine InputController::WaitForJoystick(engine::Ref<InputController> self) {
    // Held by reference count, not by `this`: the routine runs on the persistent worker
    // and may outlive the controller.
    while (self && !self->_joystickEnabled) co_await engine::NextFrame{};
}

void InputController::OnJoystickWaitFinished(bool isStopped, const PointerEventData& e) {
    // A wait that was stopped raises no DragBegin, as with a press released inside the dead zone.
    if (isStopped) return;
    _idle = false;
    if (_active) {
        DragBegin.Raise(Vector3{e.pressPosition.x, e.pressPosition.y, 0});
        _lastBeginEvent = e;
    } else {
        // Held until input is toggled on; the next active OnDrag then raises the missing DragBegin
        // first.
        _cachedEvent = e;
    }
}

void InputController::OnDrag(PointerEventData& e) {
    if (!_joystickEnabled) {
        // At 400 dots per inch the dead zone is 400 * 0.005 = 2 pixels, and the drag must move
        // further than that. Setting the flag lets WaitForJoystick finish at its next check, so an
        // ordinary DragBegin comes from there and not from this method.
        float deadZone = engine::Screen::Dpi() * InitialInputTreshold();
        if (glm::length(e.position - e.pressPosition) > deadZone) _joystickEnabled = true;
    }
    // This mode reports from the first drag event on, without waiting for the dead zone or
    // checking _active.
    if (InputType == chef::InputType::ScaledScreenSpace) {
        Vector2 d = CalculateInputDirection(e);
        ScaledDragging.Raise(Vector3{d.x, d.y, 0});
        return;
    }
    if (InputType != chef::InputType::LocalJoystick || _joystickEnabled) {
        Vector2 d = CalculateInputDirection(e);
        float yaw = 0;
        if (engine::CameraComponent* camera = MainCamera()) yaw = camera->GetTransform().EulerAngles().y;
        // Only the camera's yaw is used, so its pitch cannot tilt the direction off the ground.
        // With the yaw at a quarter turn, an upward drag of (0, 10) becomes (10, 0, 0) in the
        // world. Without a camera the yaw is 0.
        Vector3 world = engine::math::Euler(0, yaw, 0) * Vector3{d.x, 0, d.y};
        if (_active) {
            if (_cachedEvent) {
                DragBegin.Raise(Vector3{e.pressPosition.x, e.pressPosition.y, 0});
                _cachedEvent.reset();
            }
            Dragging.Raise(e.position, e.delta);
            DragInProgress.Raise(world, Vector3{d.x, d.y, 0});
        }
    }
}

// The result is not normalized. A LocalJoystick press at (100, 100) dragged to (130, 140) gives
// (30, 40). On a 1080 by 1920 screen, ScreenSpace turns (810, 960) into (270, 0), and
// ScaledScreenSpace turns (270, 960) into (0.25, 0.5).
Vector2 InputController::CalculateInputDirection(const PointerEventData& e) const {
    switch (InputType) {
        case chef::InputType::LocalJoystick:
            return e.position - e.pressPosition;
        case chef::InputType::ScreenSpace:
            return e.position - _halfScreen;
        case chef::InputType::ScaledScreenSpace:
            return {e.position.x / static_cast<float>(engine::Screen::Width()),
                    e.position.y / static_cast<float>(engine::Screen::Height())};
    }
    return e.position;
}

void InputController::OnEndDrag(PointerEventData& e) {
    // The next drag has to pass the dead zone again.
    _joystickEnabled = false;
    _idle = true;
    if (_active)
        DragEnd.Raise(e);
    else
        _cachedEvent.reset();
}

void InputController::OnPointerUp(PointerEventData& e) {
    if (_active) PointerUp.Raise();
    // A press that never left the dead zone still has its wait running; ending it here keeps it
    // from carrying over into the next press.
    StopWaitIfRunning();
    IsPressed = false;
    Pressed.Raise(false);
    _cachedEvent.reset();
}

void InputController::Toggle(bool on) {
    _joystickEnabled = false;
    _active = on;
    if (engine::Image* catcher = _raycastCatcher.Get()) catcher->GetGameObject().SetActive(on);
    if (on && IsPressed) {
        if (_lastBeginEvent) {
            PointerEventData replay = *_lastBeginEvent;
            OnDrag(replay);
        }
        // Only the presence of this event matters: it makes the next OnDrag raise DragBegin, using
        // the press position of the event it receives. It is set after the replay so that the
        // replay does not use it up.
        _cachedEvent = PointerEventData{};
    }
    StopWaitIfRunning();
}

// Leaves input switched off until Toggle(true) is called. IsPressed is cleared first, so that
// later call does not replay an old drag.
void InputController::Reset() {
    IsPressed = false;
    Pressed.Raise(false);
    Toggle(false);
}

void InputController::StopWaitIfRunning() {
    // Stopping an unregistered key would log an error; a finished wait is not one.
    if (CoroutineController::IsCoroutineRunning(kWaitKey)) CoroutineController::StopCoroutine(kWaitKey);
}

}  // namespace chef
