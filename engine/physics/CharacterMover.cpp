/*
 * Moves an upright capsule on request. Move and Slide both take the current footprint from
 * ComputeShape, let PhysicsWorld::MoveCircle find where the circle ends up, and carry that result
 * back to the transform. ShapeChanged comes last in each, since the world must see the footprint
 * at its new place. Move also settles height, grounding, velocity and flags; Slide leaves those
 * four as they were.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kGroundTolerance = 1e-3f;  // world units above y = 0 that still count as grounded
}

CharacterMover::CharacterMover() { SetCenter({0, 1, 0}); }

void CharacterMover::SetRadius(float radius) {
    // A negative radius loses its sign and the floor keeps the circle from becoming a point: -0.5
    // gives 0.5, 0 gives 0.01.
    _radius = std::max(std::fabs(radius), 0.01f);
    ShapeChanged();
}

void CharacterMover::SetHeight(float height) {
    _height = std::fabs(height);
    ShapeChanged();
}

void CharacterMover::ComputeShape(const Matrix4& localToWorld, GroundShape& out) const {
    ComputeCapsuleShape(localToWorld, Center(), _radius, _height, out);
}

CollisionFlags CharacterMover::Move(const Vector3& displacement) {
    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    GroundShape shape;
    ComputeShape(t.LocalToWorldMatrix(), shape);
    // The footprint's centre may sit off the origin (a centre offset): move the footprint, keep the offset.
    const Vector2 offset = shape.center - Flat(start);
    Vector2 center = shape.center + Flat(displacement);
    CollisionFlags flags = CollisionFlags::None;
    if (PhysicsWorld* physics = AttachedWorld()) {
        const MoveResult moved = physics->MoveCircle(shape.center, Flat(displacement), shape.Radius(),
                                                     shape.yMin + _stepOffset, shape.yMax, GetGameObject().Layer(), this);
        center = moved.position;
        if (moved.blocked) flags = flags | CollisionFlags::Sides;
    }
    // Height ignores obstacles: from y = 0.2, a displacement of -0.5 gives -0.3, is raised to 0
    // and counts as grounded.
    float y = start.y + displacement.y;
    if (y < 0) y = 0;  // the ground plane is solid
    _grounded = y <= kGroundTolerance;
    if (_grounded) flags = flags | CollisionFlags::Below;

    const Vector3 end{center.x - offset.x, y, center.y - offset.y};
    t.SetPosition(end);
    const float dt = Time::DeltaTime();
    // Uses the distance really covered, so a blocked move reads slower than the one asked for; a
    // zero DeltaTime gives zero velocity instead of a division by zero.
    _velocity = dt > 0 ? (end - start) / dt : Vector3{0, 0, 0};
    _flags = flags;
    ShapeChanged();
    return flags;
}

void CharacterMover::Slide(PhysicsWorld& physics, Vector2 delta) {
    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    GroundShape shape;
    ComputeShape(t.LocalToWorldMatrix(), shape);
    const MoveResult moved = physics.MoveCircle(shape.center, delta, shape.Radius(), shape.yMin + _stepOffset,
                                                shape.yMax, GetGameObject().Layer(), this);
    const Vector2 shift = moved.position - shape.center;
    t.SetPosition({start.x + shift.x, start.y, start.z + shift.y});
    ShapeChanged();
}

}  // namespace engine
