#pragma once
// The character-movement component: an upright capsule collider that moves only
// when told to, sliding along solid static colliders instead of entering them.
// The ground is the plane y = 0: a move never takes the character below it, and
// height changes only by the vertical part of a displacement (no gravity).
// Obstacles whose top is no higher than the feet plus StepOffset() do not block.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

class CharacterMover final : public Collider {
public:
    // The capsule stands on the transform's origin: centre (0, 1, 0), height 2.
    CharacterMover();

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // World units a low obstacle may rise above the feet without blocking.
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float offset) { _stepOffset = offset < 0 ? 0 : offset; }
    // Whether separating agents may push the character (half the push each).
    // Off by default: a crowd gives way to the hero, never the reverse.
    bool Pushable() const { return _pushable; }
    void SetPushable(bool pushable) { _pushable = pushable; }

    // Moves by `displacement` (world units) now. Works without a PhysicsWorld too
    // (then nothing blocks). Velocity() becomes the movement made over the current
    // DeltaTime (the fixed interval inside a fixed step).
    CollisionFlags Move(const Vector3& displacement);

    bool IsGrounded() const { return _grounded; }
    // World units per second of the last Move.
    const Vector3& Velocity() const { return _velocity; }
    CollisionFlags LastCollisionFlags() const { return _flags; }

    void ComputeShape(const Matrix4& localToWorld, GroundShape& out) const override;
    CharacterMover* AsMover() override { return this; }

private:
    friend class PhysicsWorld;
    // Moves on the ground plane only, sliding; used by separation.
    void Slide(PhysicsWorld& physics, Vector2 delta);

    float _radius = 0.5f;
    float _height = 2.0f;
    float _stepOffset = 0.3f;
    bool _pushable = false;
    bool _grounded = true;
    Vector3 _velocity{0, 0, 0};
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace engine
