#pragma once
// A pooled fruit or vegetable enemy. It chases the hero with its path agent, hits him
// once per second of game time while it stands at its destination, shows a coloured
// damage number and a blood splash when hit, and on death drops an experience pickup and
// returns itself to the pool. The boss carries a health bar; its death kills every other
// enemy and wins the level.
//
// The enemy's collider sits on its root, tagged "Enemy" on EnemyBehaviour::kLayer, so
// skills find it with Physics::OverlapSphere(…, EnemyBehaviour::LayerMask(), …) and
// GetComponent<EnemyBehaviour>() on the collider's object.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/combat/EnemyTypes.h"

namespace engine {
class PathAgent;
}

namespace chef {

class PlayerBehaviour;
class HealthBarBehaviour;
class EnemyAnimationController;
class EnemyBehaviour;

// Counts an enemy's attack cooldown down in frame time (scaled, so no time passes while
// the game is paused). It is enabled only while a cooldown runs, so that the rest of a
// crowd has no per-frame hook; the enemy's prefab carries one.
class EnemyCooldown final : public engine::Component {
public:
    EnemyCooldown() { SetEnabled(false); }
    void Update() override;

private:
    friend class EnemyBehaviour;
    void Begin();
    void Cancel();

    engine::Ref<EnemyBehaviour> _owner;
    float _timeRemaining = 0;
};

// Editor data of one enemy kind (assets/enemies.json).
struct EnemySettings {
    EnemyType Type = EnemyType::Normal;
    CollectibleExperienceLevel ExperienceLevel = CollectibleExperienceLevel::LowExperienceLevel;
    int Health = 10;
    int Damage = 5;
    // Blood splash colour range.
    engine::Color MinGradientColor = engine::Color(0.6f, 0.0f, 0.05f);
    engine::Color MaxGradientColor = engine::Color(1.0f, 0.3f, 0.3f);
    WeaponType Weapon = WeaponType::None;
    // Damage number colours from the smallest hits (above 0) to the largest (above 25).
    std::array<engine::Color, 5> DamageColors = {engine::Color::White(), engine::Color::White(), engine::Color::White(),
                                                 engine::Color::White(), engine::Color::White()};
    // Path agent: world units per second, and how close (centre to centre, on the ground)
    // it comes to the hero before it attacks.
    float Speed = 3.0f;
    float StoppingDistance = 1.3f;
    float Radius = 0.45f;
};

struct EnemyParts {
    engine::GameObject* Model = nullptr;
    HealthBarBehaviour* HealthBar = nullptr;
    EnemyAnimationController* Animation = nullptr;
    engine::Transform* RightHandThumb = nullptr;
};

// On cache lines of its own (see the layout of its fields).
class alignas(64) EnemyBehaviour : public engine::Component {
public:
    static constexpr int kLayer = 9;
    static constexpr const char* kTag = "Enemy";
    static constexpr float kAttackInterval = 1.0f;  // seconds of game time between two hits
    static constexpr float kTextHeight = 1.5f;      // damage numbers, above the enemy's origin
    static constexpr float kSplashHeight = 1.0f;
    static constexpr float kDropHeight = 1.0f;      // experience pickups start here
    static int LayerMask() { return 1 << kLayer; }

    // Every death, the boss's included (raised before the body returns to the pool).
    static inline engine::Event<EnemyBehaviour&> Died;
    // Enemies active right now.
    static int ActiveCount() { return _activeCount; }

    using Parts = EnemyParts;

    explicit EnemyBehaviour(const EnemySettings& settings = {}, const Parts& parts = {});

    // Skills pass their total damage with applyAllEnemies false; KillAllEnemies passes
    // MaxHealth with true (no damage number). It does not look at IsDied: a second hit
    // on a dead enemy runs its death again.
    void GetDamage(int damage, bool applyAllEnemies);
    void SetTarget(engine::Transform* target);
    void SetAnimation(AnimationType type);
    void Run();
    void Attack();
    void ShowBloodSplash();
    void ShowFloatingText(int damage);

    bool IsDied = false;
    int MaxHealth() const { return _maxHealth; }
    int Health() const { return _health; }
    int Damage() const { return _damage; }
    EnemyType Type() const { return _enemyType; }
    bool IsRunning() const { return _isRunning; }
    bool CooldownRunning() const { return _timerIsRunning; }
    engine::GameObject* Weapon() const { return _weapon.Get(); }
    engine::GameObject* Model() const { return _enemyModel.Get(); }
    engine::PathAgent* Agent() const { return _agentRef.Get(); }
    HealthBarBehaviour* HealthBar() const { return _healthBarBehaviour.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend class EnemyCooldown;
    void Die();
    // Turns the model about the vertical toward the hero.
    void FaceHero(const engine::Vector3& heroPosition);

    // The enemy's own parts, made by its prefab on its object and under it, live and die
    // with it: a step reaches them through plain pointers, because the liveness of each
    // part held by a Ref sits on a line of its own and a step in a crowd misses on every
    // one of them. Destroying one of those parts alone is not supported; debug builds
    // check the pointers against the references further down at every step.
    bool PartsAreCurrent() const;

    enum class Shown : std::uint8_t { Nothing, Run, Attack };

    // The enemies of a level chase its one hero and share a reference to him, so that a
    // step reads the hero's liveness where every enemy reads it, not from a line of its
    // own. An enemy enabled while those that share it chase another hero keeps to its own.
    void TakePlayer(PlayerBehaviour* player);
    void ReleasePlayer();

    // What FixedUpdate reads of the behaviour sits on its second cache line (the
    // Component's fields take the first and a little of the second), which the World asks
    // for ahead of the hook with the first.
    bool _isRunning = true;
    bool _timerIsRunning = false;
    // The animation last asked of the controller since the body was enabled: the step asks
    // for one every time, and only a change needs to reach the animator.
    Shown _animation = Shown::Nothing;
    engine::PathAgent* _agent = nullptr;
    engine::Transform* _model = nullptr;
    // The model's rotation last written, relative to the enemy (zero: none yet).
    engine::Quaternion _facing{0, 0, 0, 0};
    // The hero chased: the shared reference or _player.
    const engine::Ref<PlayerBehaviour>* _chased = &_player;
    EnemyAnimationController* _animationController = nullptr;
    EnemyCooldown* _cooldown = nullptr;
    engine::Ref<PlayerBehaviour> _player;
    bool _counted = false;
    engine::Ref<engine::PathAgent> _agentRef;
    engine::Ref<engine::GameObject> _enemyModel;
    engine::Ref<EnemyAnimationController> _enemyAnimation;
    int _health;
    int _damage;
    int _maxHealth = 0;
    EnemyType _enemyType;
    CollectibleExperienceLevel _enemyExperienceLevel;
    WeaponType _weaponType;
    engine::Ref<HealthBarBehaviour> _healthBarBehaviour;
    engine::Ref<engine::GameObject> _rightHandThumbTransform;
    engine::Ref<engine::GameObject> _weapon;
    engine::Color _minGradientColor;
    engine::Color _maxGradientColor;
    std::array<engine::Color, 5> _colors;

    static inline int _activeCount = 0;
    static inline engine::Ref<PlayerBehaviour> _sharedPlayer;
    static inline int _sharedPlayerUsers = 0;  // enabled enemies chasing _sharedPlayer
};

}  // namespace chef
