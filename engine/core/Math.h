#pragma once
// Vector, quaternion and colour types with game-engine conventions:
// +Y up, +Z forward, +X right (left-handed), angles in degrees in the API.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA when hasAlpha.
    static constexpr Color FromHex(unsigned v, bool hasAlpha = false) {
        if (hasAlpha)
            return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                    (v & 255) / 255.0f};
        return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;
constexpr float kEpsilon = 1e-5f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }

// Rotation from Euler angles in degrees, applied Z first, then X, then Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Euler angles in degrees in [0, 360), the inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
Quaternion AngleAxis(float degrees, const Vector3& axis);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return glm::dot(d, d);
}
inline Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vector3{0, 0, 0};
}
// Angle in degrees between two vectors, in [0, 180].
float Angle(const Vector3& a, const Vector3& b);
// Degrees with the engine's wrap to (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace math
}  // namespace engine
