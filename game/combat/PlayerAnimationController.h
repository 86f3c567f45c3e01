#pragma once
// Character animation without animation clips: a ProceduralAnimator on a model takes the
// named parameters an animation controller would ("Speed", "Run", "Attack", "Die") and
// moves the model about its rest placement: a bob and lean while running, a lunge while
// attacking, a topple when dying. The hero's PlayerAnimationController and the enemies'
// EnemyAnimationController drive it.
#include <cstdint>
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

// On cache lines of its own (see the layout of its fields).
class alignas(64) ProceduralAnimator : public engine::Component {
public:
    enum class State : std::uint8_t { Idle, Run, Attack, Dead };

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
    void SetSpeed(float speed);
    // Works out what a frame of the run needs from the speed, the settings and the rest
    // placement, which change far more seldom than frames come.
    void PrepareRun();

    // What a frame of the run reads fills the second cache line of the animator (the
    // Component's fields take the first and a little of the second), which the World asks
    // for ahead of the hook with the first; the other poses read further on as well.
    State _state = State::Idle;
    // The animator's last scale write left the rest scale (so did Awake and Rebind).
    bool _scaleAtRest = true;
    float _phase = 0;
    float _phaseRate = 0;   // steps of the bob per second
    float _bobHeight = 0;   // world units at the top of a step
    float _rollDegrees = 0; // sideways roll at the top of a step
    engine::Vector3 _restPosition{0, 0, 0};
    // The rest rotation leaned forward by the run's pitch.
    engine::Quaternion _runLean{1, 0, 0, 0};

    float _speed = 0;
    float _stateTime = 0;
    Settings _settings;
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
