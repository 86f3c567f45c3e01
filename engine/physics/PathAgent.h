#pragma once
// The path-finding agent enemies use. The arena is open, so the "path" is the
// straight line to the destination: the agent accelerates toward it, slides
// along solid static colliders in the way (and walks along a wall it meets head
// on), turns toward its movement, and stops at StoppingDistance() from the
// destination. It moves in the physics step, on the ground plane, keeping its
// height. On a separating layer it is pushed apart from other agents (see
// PhysicsWorld). The agent is not a collider: give the object one for contacts
// and overlap queries.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class PhysicsWorld;
class Transform;
class GameObject;

class PathAgent final : public Component {
public:
    // Obstacles whose top is no higher than this above the agent's origin do not block it.
    static constexpr float kClimbHeight = 0.3f;

    ~PathAgent() override;

    // Sets where to go; the agent has a path from now on. Always succeeds on the open plane.
    bool SetDestination(const Vector3& destination);
    const Vector3& Destination() const { return _destination; }
    // Follows a transform: the destination becomes its position at every step for
    // as long as its object exists. Null stops following (the destination stays).
    void SetTarget(Transform* target);
    Transform* Target() const;
    // Forgets the destination: no path, no movement.
    void ResetPath();
    // Moves the agent to `position` at once with zero velocity; the destination is kept.
    bool Warp(const Vector3& position);

    // World units per second.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    // Degrees per second the agent turns toward its movement.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond < 0 ? 0 : degreesPerSecond; }
    // World units per second squared, for speeding up and slowing down.
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration < 0 ? 0 : acceleration; }
    // The agent stops this far (on the ground plane) from its destination.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance < 0 ? 0 : distance; }
    // Slow down when closing in, so as to stop at the stopping distance without overshooting.
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool autoBraking) { _autoBraking = autoBraking; }
    // Turn the transform toward the movement.
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    // Radius used against obstacles and for separation, and height (from the
    // transform's origin up) used to tell which obstacles are in the way; world units.
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius < 0.01f ? 0.01f : radius; }
    float Height() const { return _height; }
    void SetHeight(float height) { _height = height < 0 ? 0 : height; }

    // A stopped agent keeps its path but does not move (separation may still nudge it).
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);

    bool HasPath() const { return _hasPath; }
    // Distance on the ground plane to the destination, as of the last step or
    // SetDestination; 0 without a path.
    float RemainingDistance() const { return _remainingDistance; }
    // Has a path and is within the stopping distance (plus a millimetre).
    bool ReachedDestination() const;
    // World units per second actually moved in the last step.
    const Vector3& Velocity() const { return _velocity; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Moves the agent for one physics step; returns its new world position.
    Vector3 Step(float dt, PhysicsWorld& physics);
    void UpdateRemaining(const Vector3& position);
    Quaternion Turned(const Quaternion& current, Vector2 direction, float maxDegrees);
    void ClearVelocity();

    PhysicsWorld* _physics = nullptr;
    std::uint32_t _slot = 0;

    Vector3 _destination{0, 0, 0};
    Transform* _target = nullptr;
    Ref<GameObject> _targetOwner;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _autoBraking = true;
    bool _updateRotation = true;
    bool _isStopped = false;
    bool _hasPath = false;
    float _remainingDistance = 0.0f;
    Vector3 _velocity{0, 0, 0};
    // Side (+1 / -1) taken around an obstacle met head on; 0 when the way is open.
    int _detourSide = 0;
    // The turn limit of the last step (degrees) and its cosine and half-angle cosine and sine.
    float _turnLimit = -1.0f;
    float _turnCos = 1.0f, _turnHalfCos = 1.0f, _turnHalfSin = 0.0f;
};

}  // namespace engine
