#pragma once
// The camera the renderer draws from, with the picking helpers the game needs
// (where a world point lands on screen, which ray a screen point casts). GL-free.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    // Where the ray meets the horizontal plane at height y; false when it runs parallel
    // to the plane or points away from it.
    bool IntersectPlaneY(float y, Vector3& hit) const;
};

// World conventions: left-handed, +X right, +Y up, +Z forward. The camera looks along its
// rotation's +Z with +Y up.
struct Camera {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};  // (w, x, y, z): identity
    float verticalFov = 60.0f;        // degrees
    float near = 0.1f;
    float far = 400.0f;
    float aspect = 16.0f / 9.0f;  // width / height; the renderer fills it from the window when <= 0

    Vector3 Forward() const { return rotation * Vector3{0, 0, 1}; }
    Vector3 Right() const { return rotation * Vector3{1, 0, 0}; }
    Vector3 Up() const { return rotation * Vector3{0, 1, 0}; }

    // The inverse of the camera's world placement with z flipped, so that view space is
    // the right-handed, -Z-forward space OpenGL's clip conventions expect.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen coordinates are pixels with the origin at the top-left, y down (the UI's
    // space). The result's z is the distance in front of the camera along its forward
    // axis: negative for points behind it, whose x and y are then meaningless.
    Vector3 WorldToScreen(const Vector3& world, const Vector2& screenSize) const;
    // The ray from the camera through a screen point, starting on the near plane.
    Ray ScreenToRay(const Vector2& screenPoint, const Vector2& screenSize) const;
};

}  // namespace engine
