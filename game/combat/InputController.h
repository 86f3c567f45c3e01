#pragma once
// Gestures of the full-screen, invisible touch catcher as static events: press,
// release, drag begin (once a drag passes a small dead zone), drag and drag end. The
// tutorial hints listen to them. The hero itself steers with the floating joystick
// (engine/ui/FloatingJoystick.h), not with these events.
//
// The catcher is an image whose pointer notifications reach this controller through a
// PointerEventTrigger on the catcher's object (added when missing). When the catcher
// and the joystick cover the same screen, put both on one object, or the topmost of
// the two takes every touch: the UI hands a touch to the topmost element only.

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/TavLog.h"

namespace engine {
class CameraComponent;
class Image;
}  // namespace engine

namespace chef {

enum class InputType { LocalJoystick = 0, ScreenSpace = 1, ScaledScreenSpace = 2 };

class InputController final : public tavlo::SingletonBehaviour<InputController> {
public:
    // The editor values.
    struct Settings {
        chef::InputType inputType = chef::InputType::LocalJoystick;
        engine::Image* raycastCatcher = nullptr;
        bool multiTouchEnabled = false;
    };

    InputController() = default;
    explicit InputController(const Settings& settings);

    // True between pointer down and pointer up.
    static inline bool IsPressed = false;
    // True on pointer down; false on pointer up or Reset.
    static inline engine::Event<bool> Pressed;
    // Press position, on pointer down while active.
    static inline engine::Event<engine::Vector2> PointerDown;
    // Press position as (x, y, 0), once a drag has passed the dead zone.
    static inline engine::Event<engine::Vector3> DragBegin;
    // Current position and frame delta, during a drag.
    static inline engine::Event<engine::Vector2, engine::Vector2> Dragging;
    // Position divided by the screen size, as (x, y, 0), in ScaledScreenSpace mode.
    static inline engine::Event<engine::Vector3> ScaledDragging;
    // World-space drag direction on the ground, and the raw direction as (x, y, 0).
    static inline engine::Event<engine::Vector3, engine::Vector3> DragInProgress;
    static inline engine::Event<const engine::PointerEventData&> DragEnd;
    static inline engine::Event<> PointerUp;

    chef::InputType InputType = chef::InputType::LocalJoystick;

    static constexpr const char* kWaitKey = "WaitForJoystick";

    void Toggle(bool on);
    void Reset();
    engine::Vector2 CalculateInputDirection(const engine::PointerEventData& eventData) const;

    // The catcher's pointer notifications.
    void OnPointerDown(engine::PointerEventData& eventData);
    void OnPointerUp(engine::PointerEventData& eventData);
    void OnBeginDrag(engine::PointerEventData& eventData);
    void OnDrag(engine::PointerEventData& eventData);
    void OnEndDrag(engine::PointerEventData& eventData);

    // The scene's main camera, fetched on first use.
    engine::CameraComponent* MainCamera();
    bool Idle() const { return _idle; }
    // Fraction of the screen's dots per inch that a drag must move to count.
    float InitialInputTreshold() const { return 0.005f; }

    // Listens to a new catcher (and stops listening to the old one).
    void SetRaycastCatcher(engine::Image* catcher);
    engine::Image* RaycastCatcher() const { return _raycastCatcher.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnAwake() override {}

private:
    static engine::Routine WaitForJoystick(engine::Ref<InputController> self);
    void OnJoystickWaitFinished(bool isStopped, const engine::PointerEventData& eventData);
    void StopWaitIfRunning();
    void Unsubscribe();

    engine::Ref<engine::Image> _raycastCatcher;
    bool _multiTouchEnabled = false;
    engine::Ref<engine::CameraComponent> _mainCamera;
    bool _active = true;
    engine::Vector2 _dragStart{0, 0};
    engine::Vector2 _halfScreen{0, 0};
    bool _joystickEnabled = false;
    bool _idle = false;
    std::optional<engine::PointerEventData> _cachedEvent;
    std::optional<engine::PointerEventData> _lastBeginEvent;
    tavlo::TavLog _log{"InputController", tavlo::DebugLevels::Info};

    engine::Ref<engine::Component> _trigger;
    engine::EventHandle _downHandle, _upHandle, _beginHandle, _dragHandle, _endHandle;
};

}  // namespace chef
