/*
 * Tests ground-plane footprints against each other by area and works out how to push a circle out
 * of one. Rectangles are handled by projecting onto their own two axes, so a rotated box becomes
 * an axis-aligned one in local coordinates. Vertical ranges are not looked at here; Overlaps
 * checks them before it calls OverlapsSlow, and other callers must do so themselves. Comparisons
 * are strict throughout, so shapes that just touch do not overlap.
 */
#include "engine/physics/GroundShape.h"

namespace engine {

namespace {

// Half width of a rectangle's projection onto a unit axis.
float ProjectedRadius(const GroundShape& r, Vector2 axis) {
    return r.halfSize.x * std::fabs(glm::dot(r.axisX, axis)) + r.halfSize.y * std::fabs(glm::dot(r.AxisZ(), axis));
}

// Separating axis test: two rectangles are apart exactly when their projections are apart on one
// of their four edge directions. Two axis-aligned squares of half size 1 with centres 2 apart give
// 2 >= 1 + 1, so they do not overlap.
bool RectsOverlap(const GroundShape& a, const GroundShape& b) {
    const Vector2 d = b.center - a.center;
    const Vector2 axes[4] = {a.axisX, a.AxisZ(), b.axisX, b.AxisZ()};
    for (const Vector2& n : axes) {
        if (std::fabs(glm::dot(d, n)) >= ProjectedRadius(a, n) + ProjectedRadius(b, n)) return false;
    }
    return true;
}

}  // namespace

void GroundShape::Bounds(Vector2& min, Vector2& max) const {
    // Already right for a circle, whose halfSize holds the radius in both components.
    Vector2 extent = halfSize;
    if (kind == Kind::Rect) {
        const Vector2 z = AxisZ();
        // With halfSize (2, 1) and axisX (0.6, 0.8), AxisZ() is (-0.8, 0.6) and the extent is
        // (2.0, 2.2).
        extent = {halfSize.x * std::fabs(axisX.x) + halfSize.y * std::fabs(z.x),
                  halfSize.x * std::fabs(axisX.y) + halfSize.y * std::fabs(z.y)};
    }
    min = center - extent;
    max = center + extent;
}

bool CircleOverlapsArea(const GroundShape& shape, Vector2 center, float radius) {
    const Vector2 d = center - shape.center;
    if (shape.kind == GroundShape::Kind::Circle) {
        const float r = radius + shape.Radius();
        return glm::dot(d, d) < r * r;
    }
    const float lx = glm::dot(d, shape.axisX);
    const float lz = glm::dot(d, shape.AxisZ());
    // Needed for a zero radius: inside, the clamped offsets below are 0, and 0 < 0 would miss a
    // point within the box.
    if (std::fabs(lx) < shape.halfSize.x && std::fabs(lz) < shape.halfSize.y) return true;
    const float ex = lx - std::clamp(lx, -shape.halfSize.x, shape.halfSize.x);
    const float ez = lz - std::clamp(lz, -shape.halfSize.y, shape.halfSize.y);
    return ex * ex + ez * ez < radius * radius;
}

bool OverlapsSlow(const GroundShape& a, const GroundShape& b) {
    if (a.kind == GroundShape::Kind::Circle) return CircleOverlapsArea(b, a.center, a.Radius());
    if (b.kind == GroundShape::Kind::Circle) return CircleOverlapsArea(a, b.center, b.Radius());
    return RectsOverlap(a, b);
}

// Writes normal and depth only when it returns true. The normal points from the obstacle toward
// the circle.
bool CirclePenetration(const GroundShape& obstacle, Vector2 center, float radius, Vector2& normal, float& depth) {
    const Vector2 d = center - obstacle.center;
    if (obstacle.kind == GroundShape::Kind::Circle) {
        const float reach = radius + obstacle.Radius();
        const float dist2 = glm::dot(d, d);
        if (dist2 >= reach * reach) return false;
        const float dist = std::sqrt(dist2);
        // Exactly on the centre: any direction will do, so take a fixed one.
        normal = dist > 1e-6f ? d / dist : Vector2{1, 0};
        depth = reach - dist;
        return true;
    }
    const Vector2 axisZ = obstacle.AxisZ();
    const float lx = glm::dot(d, obstacle.axisX);
    const float lz = glm::dot(d, axisZ);
    const float hx = obstacle.halfSize.x;
    const float hz = obstacle.halfSize.y;
    if (std::fabs(lx) < hx && std::fabs(lz) < hz) {
        // Centre inside: leave through the nearest face.
        const float fx = hx - std::fabs(lx);
        const float fz = hz - std::fabs(lz);
        // With half sizes 2 and 1, a centre at local (1.5, 0.2) is 0.5 from the X face and 0.8
        // from the Z face; a circle of radius 0.5 leaves along +X by 1.0.
        if (fx < fz) {
            normal = obstacle.axisX * (lx < 0 ? -1.0f : 1.0f);
            depth = fx + radius;
        } else {
            normal = axisZ * (lz < 0 ? -1.0f : 1.0f);
            depth = fz + radius;
        }
        return true;
    }
    const float ex = lx - std::clamp(lx, -hx, hx);
    const float ez = lz - std::clamp(lz, -hz, hz);
    const float dist2 = ex * ex + ez * ez;
    if (dist2 >= radius * radius) return false;
    const float dist = std::sqrt(dist2);
    const Vector2 local = dist > 1e-6f ? Vector2{ex, ez} / dist : Vector2{1, 0};
    // Back from the box's local axes to world directions.
    normal = obstacle.axisX * local.x + axisZ * local.y;
    depth = radius - dist;
    return true;
}

}  // namespace engine
