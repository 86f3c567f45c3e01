#pragma once
// An on-screen joystick that appears where the player presses. The component's own
// element is the zone that catches presses (give it an invisible image); the base
// (background) is hidden until a press, then shown centred on the press point; the
// handle follows the drag, clamped to the base's radius times HandleRange. Two axes
// run -1..1 (+y up); below DeadZone (a fraction of the radius) they read 0.
//
// A press sets the game's time scale to 1: that press is what resumes play after the
// game paused itself for a choice. On desktop, W/A/S/D, the arrows and a controller's
// left stick drive the same axes while no pointer is down; starting to move with them
// counts as that press, but only while the joystick is reachable (nothing such as a
// popup covers the zone's centre), so keys used to navigate a popup never resume play.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class FloatingJoystick final : public Component,
                               public IPointerDownHandler,
                               public IPointerUpHandler,
                               public IDragHandler {
public:
    // The base must be a child of the joystick's element with both anchors at one
    // point; the handle a child of the base.
    void SetParts(RectTransform* background, RectTransform* handle);
    RectTransform* Background() const { return _background.Get(); }
    RectTransform* Handle() const { return _handle.Get(); }

    float HandleRange = 1.0f;  // handle travel, in base radii
    float DeadZone = 0.1f;     // fraction of the radius that reads as rest
    bool FollowKeys = true;    // keyboard and controller drive the axes when no pointer is down

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vector2 Direction() const { return _input; }
    // A pointer holds the joystick.
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Follow(Vector2 screenPoint);
    void Release();
    bool Reachable() const;

    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
    Vector2 _input{0, 0};
    bool _pressed = false;
    int _pointerId = 0;
    bool _keysMoving = false;
};

// A joystick filling `parent`: an invisible zone, a ring base of `baseSize` canvas
// units and a round handle.
FloatingJoystick* CreateFloatingJoystick(Transform* parent, float baseSize = 280);

}  // namespace engine
