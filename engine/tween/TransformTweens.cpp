/*
 * Translates the DO calls on a Transform into requests to the current TweenSystem. Each call picks
 * a property and a value kind, packs its end value into a detail::TweenValue and goes through
 * Make, or through Path for waypoints. The system is looked up anew on every call and nothing is
 * stored here. Without a running system the call logs an error and returns a default-constructed
 * Tween.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/LogSink.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

using detail::Property;
using detail::ValueKind;

// One bit per axis: bit 0 is x, bit 1 is y, bit 2 is z.
constexpr std::uint8_t kAllAxes = 0b111;

// May return null after logging, so callers must test the result before using it.
TweenSystem* System() {
    TweenSystem* system = TweenSystem::Current();
    if (!system) LogSink::Error("Tweens: no TweenSystem is running; the tween call is ignored");
    return system;
}

Tween Make(Transform& t, Property property, ValueKind kind, const detail::TweenValue& end, float duration,
           std::uint8_t axes = kAllAxes) {
    TweenSystem* system = System();
    return system ? Tween(system->CreateTransform(t, property, kind, end, duration, axes)) : Tween();
}

// Vectors fill the first three of four slots in x, y, z order, with the last one zeroed;
// quaternions use all four, w last.
detail::TweenValue Vec(const Vector3& v) { return {{v.x, v.y, v.z, 0}}; }
detail::TweenValue Quat(const Quaternion& q) { return {{q.x, q.y, q.z, q.w}}; }

// The axis must be 0, 1 or 2, as it serves both as slot index and as bit position. For y, axis 1
// writes the end to v[1] and gives the mask 1 << 1 = 0b010, which keeps x and z out of the tween.
Tween Axis(Transform& t, Property property, int axis, float end, float duration) {
    detail::TweenValue v;
    v.v[axis] = end;
    return Make(t, property, ValueKind::Vector3, v, duration, static_cast<std::uint8_t>(1u << axis));
}

Tween Rotate(Transform& t, Property property, const Vector3& euler, float duration, RotateMode mode) {
    // Raw angles are kept here because a quaternion holds only an orientation: 370 degrees would
    // become the same rotation as 10, and the extra turn would be lost.
    if (mode == RotateMode::FastBeyond360) return Make(t, property, ValueKind::Euler, Vec(euler), duration);
    return Make(t, property, ValueKind::Quaternion, Quat(math::Euler(euler)), duration);
}

// The waypoints are passed on unchecked, including an empty span.
Tween Path(Transform& t, Property property, std::span<const Vector3> waypoints, float duration, PathType type) {
    TweenSystem* system = System();
    return system ? Tween(system->CreatePath(t, property, waypoints, duration, type)) : Tween();
}

}  // namespace

Tween DOMove(Transform& t, const Vector3& end, float duration) {
    return Make(t, Property::Position, ValueKind::Vector3, Vec(end), duration);
}
Tween DOMoveX(Transform& t, float end, float duration) { return Axis(t, Property::Position, 0, end, duration); }
Tween DOMoveY(Transform& t, float end, float duration) { return Axis(t, Property::Position, 1, end, duration); }
Tween DOMoveZ(Transform& t, float end, float duration) { return Axis(t, Property::Position, 2, end, duration); }

Tween DOLocalMove(Transform& t, const Vector3& end, float duration) {
    return Make(t, Property::LocalPosition, ValueKind::Vector3, Vec(end), duration);
}
Tween DOLocalMoveX(Transform& t, float end, float duration) { return Axis(t, Property::LocalPosition, 0, end, duration); }
Tween DOLocalMoveY(Transform& t, float end, float duration) { return Axis(t, Property::LocalPosition, 1, end, duration); }
Tween DOLocalMoveZ(Transform& t, float end, float duration) { return Axis(t, Property::LocalPosition, 2, end, duration); }

Tween DOScale(Transform& t, const Vector3& end, float duration) {
    return Make(t, Property::LocalScale, ValueKind::Vector3, Vec(end), duration);
}
// Uniform scale: the one number becomes the end value of all three axes.
Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, Vector3{end, end, end}, duration); }

Tween DORotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    return Rotate(t, Property::Rotation, euler, duration, mode);
}
Tween DOLocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    return Rotate(t, Property::LocalRotation, euler, duration, mode);
}
// Takes no RotateMode, since an end given as a quaternion carries no count of full turns. It is
// handed on as given, without being normalised here.
Tween DORotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return Make(t, Property::Rotation, ValueKind::Quaternion, Quat(end), duration);
}
Tween DOLocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return Make(t, Property::LocalRotation, ValueKind::Quaternion, Quat(end), duration);
}

Tween DOPath(Transform& t, std::span<const Vector3> waypoints, float duration, PathType type) {
    return Path(t, Property::Position, waypoints, duration, type);
}
Tween DOLocalPath(Transform& t, std::span<const Vector3> waypoints, float duration, PathType type) {
    return Path(t, Property::LocalPosition, waypoints, duration, type);
}

}  // namespace engine
