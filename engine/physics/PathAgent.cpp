#include "engine/physics/PathAgent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr float kArrivalTolerance = 1e-3f;  // world units

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-6f) return target;
    return current + d * (maxDelta / len);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float c = std::min(1.0f, std::fabs(glm::dot(from, to)));
    const float angle = 2.0f * std::acos(c) * math::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

// The rotation that turns `current` toward a ground direction by at most
// maxDegrees. Agents normally only ever turn about the vertical, which has an exact
// path without trigonometry: the yaw is kept as the half-angle pair (w, y) of its
// quaternion, and the turn limit's cosines are worked out once per limit.
Quaternion PathAgent::Turned(const Quaternion& current, Vector2 direction, float maxDegrees) {
    const float length = glm::length(direction);
    if (!(length > 0)) return current;
    const Vector2 d = direction / length;
    if (std::fabs(current.x) < 1e-6f && std::fabs(current.z) < 1e-6f) {
        const float n = std::sqrt(current.w * current.w + current.y * current.y);
        const float w = current.w / n, y = current.y / n;
        if (maxDegrees != _turnLimit) {
            _turnLimit = maxDegrees;
            const float limit = std::clamp(maxDegrees, 0.0f, 180.0f) * math::kDeg2Rad;
            _turnCos = std::cos(limit);
            _turnHalfCos = std::cos(0.5f * limit);
            _turnHalfSin = std::sin(0.5f * limit);
        }
        // The current heading on the ground (x, z) = (sin yaw, cos yaw), and the turn to
        // the wanted one, clockwise seen from above being positive.
        const Vector2 f{2 * w * y, w * w - y * y};
        const float cosTurn = glm::dot(f, d);
        const float sinTurn = d.x * f.y - d.y * f.x;
        if (cosTurn >= _turnCos) {
            // Within reach: the wanted heading itself, from its half angle.
            const float cw = 1 + d.y;
            if (cw < 1e-7f) return Quaternion{0, 0, 1, 0};
            const float m = 1 / std::sqrt(cw * cw + d.x * d.x);
            return Quaternion{cw * m, 0, d.x * m, 0};
        }
        const float s = sinTurn >= 0 ? _turnHalfSin : -_turnHalfSin;
        return Quaternion{w * _turnHalfCos - y * s, 0, y * _turnHalfCos + w * s, 0};
    }
    return RotateTowards(current, math::LookRotation({d.x, 0, d.y}), maxDegrees);
}

PathAgent::~PathAgent() {
    if (_physics) _physics->RemoveAgent(*this);
}

void PathAgent::OnEnable() {
    if (_physics) return;
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (physics && &physics->GetWorld() == &GetGameObject().GetWorld()) physics->AddAgent(*this);
}

void PathAgent::OnDisable() {
    if (_physics) _physics->RemoveAgent(*this);
    _velocity = {0, 0, 0};
}

bool PathAgent::SetDestination(const Vector3& destination) {
    _destination = destination;
    _hasPath = true;
    UpdateRemaining(GetTransform().Position());
    return true;
}

void PathAgent::SetTarget(Transform* target) {
    _target = target;
    _targetOwner.Reset(target ? &target->GetGameObject() : nullptr);
    if (target) SetDestination(target->Position());
}

Transform* PathAgent::Target() const { return _targetOwner ? _target : nullptr; }

void PathAgent::ResetPath() {
    _hasPath = false;
    _target = nullptr;
    _targetOwner.Reset();
    _remainingDistance = 0;
    ClearVelocity();
    _detourSide = 0;
}

bool PathAgent::Warp(const Vector3& position) {
    GetTransform().SetPosition(position);
    ClearVelocity();
    _detourSide = 0;
    UpdateRemaining(position);
    if (_physics) _physics->RecordAgent(_physics->_agents[_slot], _slot);
    return true;
}

void PathAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    if (stopped) ClearVelocity();
}

void PathAgent::ClearVelocity() {
    _velocity = {0, 0, 0};
    // The physics world keeps the steering velocity between steps.
    if (_physics) _physics->_agents[_slot].velocity = {0, 0};
}

bool PathAgent::ReachedDestination() const {
    return _hasPath && _remainingDistance <= _stoppingDistance + kArrivalTolerance;
}

void PathAgent::UpdateRemaining(const Vector3& position) {
    _remainingDistance = _hasPath ? glm::length(Flat(_destination) - Flat(position)) : 0.0f;
}

Vector3 PathAgent::Step(float dt, PhysicsWorld& physics) {
    Transform& t = GetGameObject().GetTransform();  // inline, unlike Component::GetTransform
    if (_target) {
        if (_targetOwner)
            _destination = _target->Position();
        else
            _target = nullptr;
    }
    const Vector3 pos = t.Position();
    if (!_hasPath || _isStopped || dt <= 0) {
        _velocity = {0, 0, 0};
        UpdateRemaining(pos);
        return pos;
    }

    Vector2 p = Flat(pos);
    const Vector2 toGoal = Flat(_destination) - p;
    const float dist = glm::length(toGoal);
    const float room = std::max(0.0f, dist - _stoppingDistance);
    const int layer = GetGameObject().Layer();
    const float yMin = pos.y + kClimbHeight;
    const float yMax = pos.y + _height;

    Vector2 heading = dist > 1e-6f ? toGoal / dist : Vector2{0, 0};
    if (_detourSide != 0 && room > 0) {
        // Walking around an obstacle: keep to its surface until the straight way is open.
        const MoveResult probe = physics.MoveAgentCircle(_slot, p, heading * (_radius * 0.5f), _radius, yMin, yMax, layer);
        if (probe.blocked)
            heading = Vector2{-probe.normal.y, probe.normal.x} * static_cast<float>(_detourSide);
        else
            _detourSide = 0;
    }
    Vector2 desired{0, 0};
    if (room > kArrivalTolerance * 0.1f) {
        float speed = _speed;
        // The speed from which the acceleration can still stop within the room left.
        if (_autoBraking && _acceleration > 0) speed = std::min(speed, std::sqrt(2.0f * _acceleration * room));
        desired = heading * speed;
    }
    Vector2 velocity = _acceleration > 0 ? MoveTowards(Flat(_velocity), desired, _acceleration * dt) : desired;
    Vector2 step = velocity * dt;
    const float wanted = std::min(glm::length(step), room);
    if (wanted <= 0) {
        _velocity = {0, 0, 0};
        UpdateRemaining(pos);
        return pos;
    }
    step = glm::normalize(step) * wanted;

    MoveResult moved = physics.MoveAgentCircle(_slot, p, step, _radius, yMin, yMax, layer);
    const float achieved = glm::length(moved.position - p);
    if (moved.blocked && achieved < 0.5f * wanted) {
        // Met an obstacle nearly head on, where sliding alone stalls: pick a side
        // (toward the destination, else a fixed one per agent) and walk along the surface.
        const Vector2 tangent{-moved.normal.y, moved.normal.x};
        if (_detourSide == 0) {
            const float side = glm::dot(tangent, toGoal);
            if (std::fabs(side) > 1e-3f * dist)
                _detourSide = side > 0 ? 1 : -1;
            else
                _detourSide = (InstanceId() & 1u) ? 1 : -1;
        }
        moved = physics.MoveAgentCircle(_slot, moved.position,
                                        tangent * (static_cast<float>(_detourSide) * (wanted - achieved)), _radius, yMin,
                                        yMax, layer);
    }

    const Vector2 motion = moved.position - p;
    p = moved.position;
    _velocity = Vector3{motion.x, 0, motion.y} / dt;
    const Vector3 end{p.x, pos.y, p.y};
    // Read the rotation before moving: the transform's cached world values are still valid.
    if (_updateRotation && glm::dot(motion, motion) > 1e-10f) {
        const Quaternion facing = Turned(t.Rotation(), motion, _angularSpeed * dt);
        t.SetPosition(end);
        t.SetRotation(facing);
    } else {
        t.SetPosition(end);
    }
    UpdateRemaining(end);
    return end;
}

}  // namespace engine
