#pragma once
// Colliders: components that give their GameObject a footprint in the
// PhysicsWorld. A collider joins the world while it is active and enabled and
// leaves it when it is disabled, deactivated or destroyed (contacts then end
// without an exit callback). Its layer is its GameObject's layer.
//
//   SphereCollider   a circle of the sphere's radius, vertical range centre ± radius
//   CapsuleCollider  an upright capsule: a circle of its radius, vertical range of its height
//   BoxCollider      the rectangle under the box (rotated with it), vertical range of the box
//
// Sizes are in local units and follow the transform's scale. A trigger reports
// OnTriggerEnter / OnTriggerExit and blocks nothing; a collider that is not a
// trigger is solid. A static collider is level geometry: solid static colliders
// block CharacterMover and PathAgent, and two static colliders never make a contact.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/GroundShape.h"

namespace engine {

class PhysicsWorld;
class CharacterMover;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    bool IsStatic() const { return _isStatic; }
    void SetStatic(bool isStatic);
    // Offset of the shape from the transform's origin, in local units.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The footprint as the transform stands now.
    GroundShape WorldShape() const;
    // True while the collider is part of a PhysicsWorld (active, enabled, and a world exists).
    bool IsRegistered() const { return _physics != nullptr; }

    // Fills the world footprint from the transform's local-to-world matrix.
    virtual void ComputeShape(const Matrix4& localToWorld, GroundShape& out) const = 0;
    virtual CharacterMover* AsMover() { return nullptr; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Setters call this so that the world sees a new size at once.
    void ShapeChanged();
    PhysicsWorld* AttachedWorld() const { return _physics; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;
    std::uint32_t _slot = 0;
    bool _isTrigger = false;
    bool _isStatic = false;
    Vector3 _center{0, 0, 0};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void ComputeShape(const Matrix4& localToWorld, GroundShape& out) const override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Full height, end caps included; never less than twice the radius in effect.
    float Height() const { return _height; }
    void SetHeight(float height);
    void ComputeShape(const Matrix4& localToWorld, GroundShape& out) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

class BoxCollider final : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    void ComputeShape(const Matrix4& localToWorld, GroundShape& out) const override;

private:
    Vector3 _size{1, 1, 1};
};

// Footprint of an upright capsule, shared with the character mover.
void ComputeCapsuleShape(const Matrix4& localToWorld, const Vector3& center, float radius, float height,
                         GroundShape& out);

}  // namespace engine
