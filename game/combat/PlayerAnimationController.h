#pragma once
// Character animation without animation clips: a ProceduralAnimator on a model takes the
// named parameters an animation controller would ("Speed", "Run", "Attack", "Die") and
// moves the model about its rest placement: a bob and lean while running, a lunge while
// attacking, a topple when dying. The hero's PlayerAnimationController and the enemies'
// EnemyAnimationController drive it.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace chef {

struct ProceduralAnimatorSettings {
    float BobHeight = 0.12f;      // world units at full run
    float BobFrequency = 2.2f;    // steps per second at full run
    float LeanDegrees = 10.0f;    // forward lean at full run
    float LungeDistance = 0.35f;  // world units forward at the peak of an attack
    float AttackSeconds = 1.0f;   // one lunge cycle; matches the enemies' hit cadence
    float SquashAmount = 0.12f;   // scale change at the lunge's peak
    float ToppleSeconds = 0.45f;
};

class ProceduralAnimator : public engine::Component {
public:
    enum class State { Idle, Run, Attack, Dead };

    using Settings = ProceduralAnimatorSettings;

    explicit ProceduralAnimator(const Settings& settings = {}) : _settings(settings) {}

    // Parameter ids, looked up once by name as with an animation controller; -1 if unknown.
    static int StringToHash(std::string_view name);
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetTrigger(int id);
    void SetBool(int id, bool value);

    State CurrentState() const { return _state; }
    // Back to idle at the rest placement (a pooled character that is reused).
    void Rebind();
    const Settings& GetSettings() const { return _settings; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Enter(State state);

    Settings _settings;
    State _state = State::Idle;
    float _speed = 0;
    float _stateTime = 0;
    float _phase = 0;
    engine::Vector3 _restPosition{0, 0, 0};
    engine::Quaternion _restRotation{1, 0, 0, 0};
    engine::Vector3 _restScale{1, 1, 1};
    bool _hasRest = false;
    // The pitch of the last pose, as a rotation about +X, for the steps that keep it.
    float _pitchDegrees = 0;
    engine::Quaternion _pitch{1, 0, 0, 0};
};

// The hero's animation parameters: "Speed" (float) and "Die" (trigger).
class PlayerAnimationController : public engine::Component {
public:
    static constexpr const char* kSpeed = "Speed";
    static constexpr const char* kDie = "Die";

    explicit PlayerAnimationController(ProceduralAnimator* animator = nullptr);

    void ApplyMovementAnim(float value);
    void Die();
    ProceduralAnimator* Animator() const { return _animator.Get(); }

    void Awake() override;

private:
    engine::Ref<ProceduralAnimator> _animator;
    int _speedId = -1;
    int _dieId = -1;
};

}  // namespace chef
