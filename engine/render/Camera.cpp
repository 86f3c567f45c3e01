/*
 * Maps between the left-handed world and top-left-origin pixels through one view-projection
 * matrix. WorldToScreen applies it and ScreenToRay applies its inverse, so both must flip y alike
 * to stay each other's reverse. Intersecting the resulting ray with a horizontal plane gives the
 * world point under a pixel.
 */
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

bool Ray::IntersectPlaneY(float y, Vector3& hit) const {
    if (std::fabs(direction.y) < 1e-6f) return false;
    // From y 10 with direction.y -0.5, the plane at 0 gives t = 20. hit is written only on
    // success.
    float t = (y - origin.y) / direction.y;
    if (t < 0) return false;
    hit = GetPoint(t);
    return true;
}

Matrix4 Camera::ViewMatrix() const {
    Matrix4 world = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3{1, 1, -1});
    return flipZ * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    float a = aspect > 0 ? aspect : 1.0f;
    return glm::perspective(verticalFov * math::kDeg2Rad, a, near, far);
}

Vector3 Camera::WorldToScreen(const Vector3& world, const Vector2& screenSize) const {
    Vector4 clip = ViewProjection() * Vector4(world, 1.0f);
    float depth = glm::dot(world - position, Forward());
    // clip.w vanishes for points level with the camera, where the divide would blow up.
    if (std::fabs(clip.w) < 1e-12f) return {0, 0, depth};
    float ndcX = clip.x / clip.w;
    float ndcY = clip.y / clip.w;
    return {(ndcX * 0.5f + 0.5f) * screenSize.x, (0.5f - ndcY * 0.5f) * screenSize.y, depth};
}

Ray Camera::ScreenToRay(const Vector2& screenPoint, const Vector2& screenSize) const {
    float ndcX = screenSize.x > 0 ? screenPoint.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    float ndcY = screenSize.y > 0 ? 1.0f - screenPoint.y / screenSize.y * 2.0f : 0.0f;
    Matrix4 inv = glm::inverse(ViewProjection());
    // Clip z -1 and 1 stand for the near and far planes; dividing by w below undoes the
    // perspective.
    Vector4 nearPoint = inv * Vector4(ndcX, ndcY, -1.0f, 1.0f);
    Vector4 farPoint = inv * Vector4(ndcX, ndcY, 1.0f, 1.0f);
    Vector3 a = Vector3(nearPoint) / nearPoint.w;
    Vector3 b = Vector3(farPoint) / farPoint.w;
    return {a, math::Normalized(b - a)};
}

}  // namespace engine
