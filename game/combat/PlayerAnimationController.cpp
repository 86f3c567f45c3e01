#include "game/combat/PlayerAnimationController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace chef {

using namespace engine;

namespace {

// The parameters every character controller of the game knows, by id.
constexpr std::array<std::string_view, 5> kParameters = {"Speed", "Run", "Attack", "Die", "Idle"};
enum Parameter { kSpeedParam, kRunParam, kAttackParam, kDieParam, kIdleParam };
constexpr float kPi = 3.14159265f;
constexpr float kRunThreshold = 0.05f;  // "Speed" below this shows the idle pose

float SmoothStep(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

int ProceduralAnimator::StringToHash(std::string_view name) {
    for (std::size_t i = 0; i < kParameters.size(); ++i)
        if (kParameters[i] == name) return static_cast<int>(i);
    return -1;
}

void ProceduralAnimator::Awake() {
    Transform& t = GetTransform();
    _restPosition = t.LocalPosition();
    _restRotation = t.LocalRotation();
    _restScale = t.LocalScale();
    _hasRest = true;
    _scaleAtRest = true;
    PrepareRun();
}

void ProceduralAnimator::OnEnable() {
    if (!_hasRest) Awake();
}

void ProceduralAnimator::Rebind() {
    _state = State::Idle;
    _stateTime = 0;
    _phase = 0;
    SetSpeed(0);
    if (!_hasRest) return;
    GetTransform().SetLocalPositionAndRotation(_restPosition, _restRotation);
    GetTransform().SetLocalScale(_restScale);
    _scaleAtRest = true;
}

void ProceduralAnimator::SetSpeed(float speed) {
    if (speed == _speed) return;
    _speed = speed;
    PrepareRun();
}

void ProceduralAnimator::PrepareRun() {
    const float amount = math::Clamp01(_speed);
    _phaseRate = _settings.BobFrequency * std::max(amount, 0.4f);
    _bobHeight = _settings.BobHeight * amount;
    _rollDegrees = 4.0f * amount;
    _runLean = _restRotation * glm::angleAxis(_settings.LeanDegrees * amount * math::kDeg2Rad, Vector3{1, 0, 0});
}

void ProceduralAnimator::Enter(State state) {
    if (_state == state || _state == State::Dead) return;
    _state = state;
    _stateTime = 0;
}

void ProceduralAnimator::SetFloat(int id, float value) {
    if (id != kSpeedParam) return;
    SetSpeed(value);
    // The hero's controller has no Run trigger: its speed picks the pose.
    Enter(value > kRunThreshold ? State::Run : State::Idle);
}

float ProceduralAnimator::GetFloat(int id) const { return id == kSpeedParam ? _speed : 0.0f; }

void ProceduralAnimator::SetTrigger(int id) {
    switch (id) {
        case kRunParam:
            // Enemies fire their trigger every fixed step; a trigger toward the state the
            // controller is already in does not restart it.
            if (_speed <= kRunThreshold) SetSpeed(1);
            Enter(State::Run);
            break;
        case kAttackParam: Enter(State::Attack); break;
        case kDieParam: Enter(State::Dead); break;
        case kIdleParam: Enter(State::Idle); break;
        default: break;
    }
}

void ProceduralAnimator::SetBool(int id, bool value) {
    if (value) SetTrigger(id);
}

void ProceduralAnimator::LateUpdate() {
    const float dt = Time::DeltaTime();
    Transform& tr = GetTransform();
    if (_state == State::Run) {
        // The run's pose from what PrepareRun left: a bob, a roll, and a lean that holds.
        // Its time in the state is read by no pose, so it is not counted.
        _phase += dt * _phaseRate;
        const float step = std::sin(_phase * kPi);
        const Vector3 at = _restPosition + Vector3{0, std::fabs(step) * _bobHeight, 0};
        tr.SetLocalPositionAndRotation(
            at, _runLean * glm::angleAxis(step * _rollDegrees * math::kDeg2Rad, Vector3{0, 0, 1}));
        // Nothing but the animator scales the body: the run keeps the rest scale without a write.
        if (!_scaleAtRest) {
            tr.SetLocalScale(_restScale);
            _scaleAtRest = true;
        }
        return;
    }
    _stateTime += dt;
    Vector3 offset{0, 0, 0};
    // The other poses pitch, never roll or yaw.
    float pitch = 0;
    Vector3 scale{1, 1, 1};
    switch (_state) {
        case State::Idle: {
            const float breathe = std::sin(_stateTime * 2 * kPi * 0.6f);
            scale = {1 - 0.01f * breathe, 1 + 0.025f * breathe, 1 - 0.01f * breathe};
            break;
        }
        case State::Run: break;  // above
        case State::Attack: {
            const float t = std::fmod(_stateTime, _settings.AttackSeconds) / _settings.AttackSeconds;
            // Out fast, back slowly, then a short rest before the next hit.
            const float lunge = t < 0.18f ? SmoothStep(t / 0.18f) : SmoothStep(1 - (t - 0.18f) / 0.42f);
            offset = (_restRotation * math::Forward()) * (_settings.LungeDistance * lunge);
            pitch = 18.0f * lunge;
            scale = {1 + _settings.SquashAmount * 0.5f * lunge, 1 - _settings.SquashAmount * lunge,
                     1 + _settings.SquashAmount * 0.5f * lunge};
            break;
        }
        case State::Dead: {
            const float t = SmoothStep(_stateTime / _settings.ToppleSeconds);
            pitch = -85.0f * t;
            offset.y = -0.15f * t;
            break;
        }
    }
    // An idle character keeps its pitch frame after frame.
    if (pitch != _pitchDegrees) {
        _pitchDegrees = pitch;
        _pitch = glm::angleAxis(pitch * math::kDeg2Rad, Vector3{1, 0, 0});
    }
    tr.SetLocalPositionAndRotation(_restPosition + offset, _restRotation * _pitch);
    const Vector3 localScale = _restScale * scale;
    if (localScale != tr.LocalScale()) tr.SetLocalScale(localScale);
    _scaleAtRest = localScale == _restScale;
}

PlayerAnimationController::PlayerAnimationController(ProceduralAnimator* animator) : _animator(animator) {}

void PlayerAnimationController::Awake() {
    if (!_animator) _animator.Reset(GetComponentInChildren<ProceduralAnimator>(true));
    _speedId = ProceduralAnimator::StringToHash(kSpeed);
    _dieId = ProceduralAnimator::StringToHash(kDie);
}

void PlayerAnimationController::ApplyMovementAnim(float value) {
    if (ProceduralAnimator* a = _animator.Get()) a->SetFloat(_speedId, value);
}

void PlayerAnimationController::Die() {
    if (ProceduralAnimator* a = _animator.Get()) a->SetTrigger(_dieId);
}

}  // namespace chef
