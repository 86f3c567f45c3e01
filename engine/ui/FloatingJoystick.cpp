/*
 * Turns a press inside a zone into a steering vector of length at most 1, with the stick's
 * background moved to where the press began. The first pointer to press owns the stick until it is
 * released, and its drags go through Follow. While no pointer is down, Update can feed the
 * movement keys into the same input value. Starting to steer either way sets the time scale to 1.
 */
#include "engine/ui/FloatingJoystick.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void FloatingJoystick::SetParts(RectTransform* background, RectTransform* handle) {
    _background.Reset(background);
    _handle.Reset(handle);
}

void FloatingJoystick::Start() {
    if (RectTransform* bg = _background.Get()) bg->GetGameObject().SetActive(false);
}

void FloatingJoystick::OnPointerDown(PointerEventData& e) {
    if (_pressed) return;  // one finger steers; a second one is ignored
    _pressed = true;
    _pointerId = e.pointerId;
    // The handle should answer the first movement, not only after the drag threshold.
    e.useDragThreshold = false;
    RectTransform* zone = GetGameObject().GetComponent<RectTransform>();
    if (RectTransform* bg = _background.Get(); bg && zone) {
        // Anchored positions count from the anchor point, not the zone's origin. In a zone from
        // (-540, -960) sized 1080 x 1920 with the anchor at (0, 0), a local press at (100, -200)
        // becomes (640, 760).
        Vector2 local = zone->ScreenToLocal(e.pressPosition);
        UiRect r = zone->Rect();
        Vector2 anchorPoint = r.Min() + r.Size() * bg->AnchorMin();
        bg->SetAnchoredPosition(local - anchorPoint);
        bg->GetGameObject().SetActive(true);
    }
    // Forgetting the keys makes any still held after the release count as a fresh start in Update.
    _keysMoving = false;
    // This has to follow the placement above, because Follow measures from the background's
    // current position.
    Follow(e.pressPosition);
    Time::SetTimeScale(1);
}

void FloatingJoystick::OnDrag(PointerEventData& e) {
    if (_pressed && e.pointerId == _pointerId) Follow(e.position);
}

void FloatingJoystick::OnPointerUp(PointerEventData& e) {
    if (_pressed && e.pointerId == _pointerId) Release();
}

// Releases whatever pointer is down, so a stick disabled in mid-drag does not keep steering.
void FloatingJoystick::OnDisable() {
    Release();
    _keysMoving = false;
}

// The finger's offset is divided by the background's radius in pixels. A background 200 units wide
// at scale 0.5 has a radius of 50 pixels, so a finger 25 pixels to the right gives 0.5, and one
// 100 pixels away is cut to 1.
void FloatingJoystick::Follow(Vector2 screenPoint) {
    RectTransform* bg = _background.Get();
    if (!bg) return;
    const Matrix4& m = bg->GetTransform().LocalToWorldMatrix();
    // The length of the matrix's first column is the horizontal scale, and it stays right when the
    // stick is rotated in the screen plane.
    float scale = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    float radiusLocal = bg->Size().x * 0.5f;
    float radius = radiusLocal * scale;  // pixels
    if (radius <= 0) return;
    Vector3 centre = bg->GetTransform().Position();
    Vector2 input = (screenPoint - Vector2{centre.x, centre.y}) / radius;
    float magnitude = glm::length(input);
    if (magnitude > 1) input /= magnitude;
    // Input past the dead zone is not rescaled: with a dead zone of 0.2, 0.15 gives zero and 0.25
    // stays 0.25.
    _input = magnitude > DeadZone ? input : Vector2{0, 0};
    // The handle shows the clamped finger, dead zone or not, so it never looks stuck.
    if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(input * radiusLocal * HandleRange);
}

void FloatingJoystick::Release() {
    _pressed = false;
    _input = {0, 0};
    if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition({0, 0});
    if (RectTransform* bg = _background.Get()) bg->GetGameObject().SetActive(false);
}

// Without a UiSystem the zone counts as reachable, but a missing RectTransform does not.
bool FloatingJoystick::Reachable() const {
    RectTransform* zone = GetGameObject().GetComponent<RectTransform>();
    UiSystem* ui = UiSystem::Current();
    return zone && (!ui || ui->IsReachable(*zone));
}

void FloatingJoystick::Update() {
    if (!FollowKeys || _pressed) return;
    Vector2 keys = Input::MoveAxes();
    bool moving = (keys.x != 0 || keys.y != 0) && Reachable();
    // Only the change from still to moving sets the time scale, so holding a key does not override
    // a later change to it every frame.
    if (moving && !_keysMoving) Time::SetTimeScale(1);
    _keysMoving = moving;
    _input = moving ? keys : Vector2{0, 0};
}

FloatingJoystick* CreateFloatingJoystick(Transform* parent, float baseSize) {
    GameObject* zone = CreateUiObject("FloatingJoystick", parent);
    zone->GetComponent<RectTransform>()->Stretch();
    Image* catcher = zone->AddComponent<Image>();
    catcher->SetColor(Color::Clear());  // invisible, still hit

    Image* base = CreateImage("Background", &zone->GetTransform(), UiSprite::Ring, Color(1, 1, 1, 0.45f),
                              {baseSize, baseSize});
    // Neither the base nor the handle takes hits, which leaves the full-size transparent zone
    // image to receive the pointer.
    base->SetRaycastTarget(false);
    base->GetRectTransform().SetAnchor({0, 0});
    Image* handle = CreateImage("Handle", &base->GetTransform(), UiSprite::Circle, Color(1, 1, 1, 0.8f),
                                {baseSize * 0.45f, baseSize * 0.45f});
    handle->SetRaycastTarget(false);

    FloatingJoystick* joystick = zone->AddComponent<FloatingJoystick>();
    joystick->SetParts(&base->GetRectTransform(), &handle->GetRectTransform());
    return joystick;
}

}  // namespace engine
