#include "engine/core/Math.h"

namespace engine::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& d) {
    // Intrinsic Y-X-Z: the Z roll happens first, then the X pitch, then the Y yaw.
    Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3{1, 0, 0});
    Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3{0, 1, 0});
    Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix R = Ry * Rx * Rz. Element m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(q);
    // R[1][2] (row 1, col 2) = -sin(x)
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (glm::length(f) < kEpsilon) return Quaternion{1, 0, 0, 0};
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) {
        // Forward parallel to up: pick any perpendicular right vector.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < kEpsilon) return target;
    return current + d / len * maxDistance;
}

float Angle(const Vector3& a, const Vector3& b) {
    float denom = glm::length(a) * glm::length(b);
    if (denom < 1e-15f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace engine::math
