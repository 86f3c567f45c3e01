#pragma once
// Tweens of a Transform. The Transform is the target (Tweens::Kill(&transform))
// and its GameObject the link: destroying the object ends the tween quietly.
// Start values are read when the tween starts (after its delay).

#include <span>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// World position.
Tween DOMove(Transform& transform, const Vector3& end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
// Local position. The single-axis forms leave the other axes free for others to move.
Tween DOLocalMove(Transform& transform, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);
// Local scale.
Tween DOScale(Transform& transform, const Vector3& end, float duration);
Tween DOScale(Transform& transform, float end, float duration);
// Rotation to Euler angles in degrees (world or local).
Tween DORotate(Transform& transform, const Vector3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& transform, const Quaternion& end, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration);
// Moves through `waypoints` at a constant speed, starting from the present
// position (world or local). The points are copied.
Tween DOPath(Transform& transform, std::span<const Vector3> waypoints, float duration,
             PathType type = PathType::Linear);
Tween DOLocalPath(Transform& transform, std::span<const Vector3> waypoints, float duration,
                  PathType type = PathType::Linear);

}  // namespace engine
