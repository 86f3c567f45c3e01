/*
 * Turns colliders into ground footprints and keeps them registered with a PhysicsWorld. Enabling
 * joins the current world, disabling or destruction leaves it, and _physics, which is only read
 * here, tells whether there is a world to talk to. Setters store their value first and then call
 * ShapeChanged, so the refresh works from the new size; an unregistered collider merely keeps the
 * value. The ComputeShape overrides map local centre and size through the matrix into a circle or
 * rectangle with a vertical range.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The length of a basis column is the scale along that local axis, whatever the rotation.
float AxisLength(const Matrix4& m, int column) { return glm::length(Vector3(m[column])); }

Vector3 WorldPoint(const Matrix4& m, const Vector3& local) { return Vector3(m * Vector4(local, 1.0f)); }

}  // namespace

Collider::~Collider() {
    // The World leaves colliders before destroying them; this covers a world torn down out of order.
    if (_physics) _physics->Remove(*this);
}

void Collider::OnEnable() {
    if (_physics) return;
    PhysicsWorld* physics = PhysicsWorld::Current();
    // A collider whose GameObject lives in another World than the current physics world's stays
    // unregistered.
    if (physics && &physics->GetWorld() == &GetGameObject().GetWorld()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetStatic(bool isStatic) {
    if (_isStatic == isStatic) return;
    _isStatic = isStatic;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_physics) _physics->Refresh(*this);
}

GroundShape Collider::WorldShape() const {
    // Worked out afresh on each call, so it holds even when the transform has moved since the last
    // refresh.
    GroundShape shape;
    ComputeShape(GetTransform().LocalToWorldMatrix(), shape);
    return shape;
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

void SphereCollider::ComputeShape(const Matrix4& m, GroundShape& out) const {
    const Vector3 c = WorldPoint(m, Center());
    // A sphere stays a sphere: the largest axis scale sets its radius.
    const float r = _radius * std::max({AxisLength(m, 0), AxisLength(m, 1), AxisLength(m, 2)});
    out = GroundShape::Circle(Flat(c), r, c.y - r, c.y + r);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::ComputeShape(const Matrix4& m, GroundShape& out) const {
    ComputeCapsuleShape(m, Center(), _radius, _height, out);
}

void ComputeCapsuleShape(const Matrix4& m, const Vector3& center, float radius, float height, GroundShape& out) {
    const Vector3 c = WorldPoint(m, center);
    // Only the X and Z scales widen the circle; the Y scale acts on the height alone.
    const float r = radius * std::max(AxisLength(m, 0), AxisLength(m, 2));
    // The half height never drops below the radius: at scale 1, radius 0.5 and height 0.6 give
    // 0.5, not 0.3.
    const float half = std::max(0.5f * height * AxisLength(m, 1), r);
    out = GroundShape::Circle(Flat(c), r, c.y - half, c.y + half);
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::ComputeShape(const Matrix4& m, GroundShape& out) const {
    const Vector3 c = WorldPoint(m, Center());
    // Half axes of the box in world space.
    const Vector3 ax = Vector3(m[0]) * (0.5f * _size.x);
    const Vector3 ay = Vector3(m[1]) * (0.5f * _size.y);
    const Vector3 az = Vector3(m[2]) * (0.5f * _size.z);

    // The rectangle follows the box's local X on the ground. A box tilted out of
    // the plane gets the rectangle that bounds its shadow along those axes.
    Vector2 u = Flat(Vector3(m[0]));
    // With local X upright its shadow has no direction and normalising it would divide by zero.
    // The perpendicular of local Z's shadow stands in, so (0, 1) gives (1, 0); if that vanishes
    // too, world X is used.
    if (glm::dot(u, u) < 1e-12f) {
        const Vector2 z = Flat(Vector3(m[2]));
        u = glm::dot(z, z) < 1e-12f ? Vector2{1, 0} : Vector2{z.y, -z.x};
    }
    out.kind = GroundShape::Kind::Rect;
    out.center = Flat(c);
    out.axisX = glm::normalize(u);
    const Vector2 v = out.AxisZ();
    // Each half axis adds its absolute reach, so opposite directions cannot cancel. A 1 x 4 x 1
    // box tipped a quarter turn about X has half sizes 0.5 and 2 here, and halfY 0.5 below.
    out.halfSize = {std::fabs(glm::dot(Flat(ax), out.axisX)) + std::fabs(glm::dot(Flat(ay), out.axisX)) +
                        std::fabs(glm::dot(Flat(az), out.axisX)),
                    std::fabs(glm::dot(Flat(ax), v)) + std::fabs(glm::dot(Flat(ay), v)) + std::fabs(glm::dot(Flat(az), v))};
    const float halfY = std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y);
    out.yMin = c.y - halfY;
    out.yMax = c.y + halfY;
}

}  // namespace engine
