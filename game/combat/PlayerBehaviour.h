#pragma once
// The hero: one per level, reached as LevelBehaviour::Instance()->Player. Each fixed step
// it moves by the joystick through its character mover, easing toward the wanted
// displacement, and turns toward its motion. It takes damage from enemies, collects
// pickups through its reach trigger, and opens the skill-upgrade popup on every level-up.
// Its numbers live in the PlayerStatBehaviour beside it.
//
// Built by the level: the root carries PlayerStatBehaviour, CharacterMover and this;
// children carry PlayerAnimationController (on the model), PlayerCollisionBehaviour (the
// reach), the joystick (PlayerJoystick, whose object is the joystick canvas) and the
// skill controller (a PlayerSkillHost, added by the skills library).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/skills/SkillTypes.h"

namespace engine {
class CharacterMover;
}

namespace chef {

class PlayerAnimationController;
class PlayerJoystick;
class HealthBarBehaviour;
class PlayerStatBehaviour;
class PlayerCollisionBehaviour;
class PlayerSkillHost;
class InGamePanel;
class CollectibleExperienceBehaviour;
class CollectibleDistanceBuffBehaviour;
class CollectibleHealthBehaviour;

struct PlayerParts {
    PlayerJoystick* Joystick = nullptr;  // its object is the joystick canvas
    engine::Transform* Model = nullptr;
    HealthBarBehaviour* HealthBar = nullptr;
    engine::GameObject* Face = nullptr;
    bool IsFaceActive = true;
};

class PlayerBehaviour : public engine::Component {
public:
    static constexpr int kLayer = 8;
    static constexpr float kStepFactor = 0.075f;   // world units per fixed step per point of MovementSpeed
    static constexpr float kSmoothing = 0.44f;     // share of the gap to the wanted step closed per fixed step
    static constexpr float kMaxTurnDegrees = 50;   // per fixed step
    static constexpr float kAnimationScale = 10;   // step length to the "Speed" parameter
    static constexpr float kLevelUpDelay = 0.1f;   // real seconds from a level-up to the popup
    static constexpr float kSelectionGrace = 0.25f;  // real seconds of no damage after a choice
    static constexpr float kTextHeight = 1.5f;
    static constexpr float kFullBar = 0.95f;

    // Progress reports to the services layer: 1 when a level step succeeded (a level-up),
    // 0 when it failed (death). The program wires it to the GM progress tracker.
    static inline std::function<void(int status)> StopProgress;

    using Parts = PlayerParts;
    explicit PlayerBehaviour(const Parts& parts = {});

    void GetDamage(int damage);
    void AddExp(int exp);
    void Die();
    void CloseJoystickCanvas();
    void ShowFloatingText(int value);
    void UpdateHealthBar();
    engine::Quaternion GetModelRotation() const;

    bool Finished() const { return _finished; }
    PlayerStatBehaviour* StatBehaviour() const { return _statBehaviour.Get(); }
    bool IsSelectingSkill() const { return _isSelectingSkill; }
    const engine::Vector3& AppliedDirection() const { return _appliedDirection; }
    PlayerJoystick* Joystick() const { return _joystick.Get(); }
    PlayerCollisionBehaviour* CollisionBehaviour() const { return _collisionBehaviour.Get(); }
    PlayerSkillHost* SkillController() const { return _skillController.Get(); }
    HealthBarBehaviour* HealthBar() const { return _healthBar.Get(); }

    void OnExperienceCollected(CollectibleExperienceBehaviour& collected);
    void OnCollectDistanceBuffCollected(CollectibleDistanceBuffBehaviour& collected);
    void OnHealthCollected(CollectibleHealthBehaviour& collected);
    void OnSkillSelected(SkillType skillType);
    void OnStageCompleted(bool success);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Move();

    engine::Ref<PlayerAnimationController> _animationController;
    engine::Ref<engine::GameObject> _joystickCanvas;
    engine::Ref<PlayerJoystick> _joystick;
    engine::Ref<engine::GameObject> _model;
    engine::Ref<HealthBarBehaviour> _healthBar;
    engine::Ref<engine::GameObject> _face;
    bool _isFaceActive;
    engine::Ref<engine::CharacterMover> _characterController;
    engine::Vector3 _appliedDirection{0, 0, 0};
    engine::Ref<PlayerStatBehaviour> _statBehaviour;
    engine::Ref<PlayerCollisionBehaviour> _collisionBehaviour;
    engine::Ref<PlayerSkillHost> _skillController;
    bool _finished = false;
    engine::Ref<InGamePanel> _inGamePanel;
    bool _isSelectingSkill = false;

    engine::EventHandle _experienceHandle;
    engine::EventHandle _distanceBuffHandle;
    engine::EventHandle _healthHandle;
    engine::EventHandle _completedHandle;
    engine::EventHandle _skillSelectedHandle;
};

}  // namespace chef
