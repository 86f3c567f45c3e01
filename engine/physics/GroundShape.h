#pragma once
// The footprint of a collider on the ground plane: a circle or a rotated
// rectangle in (x, z), plus the vertical range it covers. Two footprints touch
// when their areas overlap and their vertical ranges overlap, both strictly, so
// shapes that merely touch do not count (an enemy standing on a ground slab whose
// top is y = 0 does not touch it; a meteor that sinks below y = 0 does).
//
// A Vector2 here is (x, z): .x is world x and .y is world z.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

inline Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

struct GroundShape {
    enum class Kind : std::uint8_t { Circle, Rect };

    Kind kind = Kind::Circle;
    Vector2 center{0, 0};
    // Rect only: world direction (unit) of the box's local +X on the ground. Its
    // local +Z is AxisZ(), a quarter turn clockwise seen from above.
    Vector2 axisX{1, 0};
    // Circle: halfSize.x is the radius. Rect: half extents along axisX and AxisZ().
    Vector2 halfSize{0, 0};
    float yMin = 0;
    float yMax = 0;

    Vector2 AxisZ() const { return {-axisX.y, axisX.x}; }
    float Radius() const { return halfSize.x; }

    static GroundShape Circle(Vector2 center, float radius, float yMin, float yMax) {
        GroundShape s;
        s.kind = Kind::Circle;
        s.center = center;
        s.halfSize = {radius, radius};
        s.yMin = yMin;
        s.yMax = yMax;
        return s;
    }

    // Axis-aligned bounding box of the footprint.
    void Bounds(Vector2& min, Vector2& max) const;
};

bool OverlapsSlow(const GroundShape& a, const GroundShape& b);

// Strict overlap of two footprints (area and vertical range). Two circles, the
// common case of every query, are decided inline.
inline bool Overlaps(const GroundShape& a, const GroundShape& b) {
    if (!(a.yMin < b.yMax && b.yMin < a.yMax)) return false;
    if (a.kind == GroundShape::Kind::Circle && b.kind == GroundShape::Kind::Circle) {
        const Vector2 d = a.center - b.center;
        const float r = a.halfSize.x + b.halfSize.x;
        return d.x * d.x + d.y * d.y < r * r;
    }
    return OverlapsSlow(a, b);
}

// Circle (ground centre, radius) against a footprint, area only.
bool CircleOverlapsArea(const GroundShape& shape, Vector2 center, float radius);

// How far a circle must move, and along which unit direction, to leave the
// footprint's area. False when it does not overlap.
bool CirclePenetration(const GroundShape& obstacle, Vector2 center, float radius, Vector2& normal, float& depth);

}  // namespace engine
