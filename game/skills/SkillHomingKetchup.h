#pragma once
// Homing ketchup: at every cooldown one ketchup bottle per projectile is set down beside
// the hero, turned toward its enemy. At a moment of its animation it squirts a blob that
// flies to the aim point fixed at launch and bursts on the first enemy it touches or on
// arrival, damaging every enemy close to the burst. Targets as for the chef knives.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/skills/SkillBase.h"

namespace engine {
class Collider;
}

namespace chef {

class SkillHomingKetchup : public SkillBase {
public:
    explicit SkillHomingKetchup(std::shared_ptr<const chef::SkillData> data = nullptr, engine::Transform* placer = nullptr)
        : SkillBase(std::move(data)), _placer(placer) {}

    engine::Transform* Placer() const { return _placer; }
    int EnemyLayer() const { return _enemyLayer; }

protected:
    void OnAwake() override;
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    engine::Routine Volley(int count);

    engine::Transform* _placer;
    int _enemyLayer = 0;
};

// The pooled bottle.
class KetchupBehaviour : public engine::Component {
public:
    explicit KetchupBehaviour(engine::Transform* homingPoint = nullptr) : _homingPoint(homingPoint) {}

    // targetEnemy: the enemy aimed at, or null for a random point.
    void Initialize(const engine::Vector3& target, engine::GameObject* targetEnemy, SkillHomingKetchup& skill);
    // From the animation: squirt the blob, and put the bottle away.
    void Fire();
    void Finish();

    const engine::Vector3& TargetPosition() const { return _targetPosition; }
    void Update() override;

private:
    engine::Transform* _homingPoint;
    engine::Ref<engine::GameObject> _targetTransform;
    engine::Vector3 _targetPosition{0, 0, 0};
    engine::Ref<SkillHomingKetchup> _skill;
};

// The bottle's squeeze animation: Fire() at kFire, Finish() at kFinish (scaled time).
class KetchupAnimationBehaviour : public engine::Component {
public:
    static constexpr float kFire = 0.35f;
    static constexpr float kFinish = 0.8f;

    explicit KetchupAnimationBehaviour(KetchupBehaviour* ketchup = nullptr) : _ketchup(ketchup) {}
    void Fire();
    void Finish();

    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<KetchupBehaviour> _ketchup;
    float _time = 0;
    bool _fired = false;
    bool _finished = false;
};

// The pooled blob.
class KetchupLiquidBehaviour : public engine::Component {
public:
    static constexpr float kSpeed = 12.0f;        // units per second of scaled time
    static constexpr float kArrival = 0.2f;
    static constexpr float kBurstRadius = 1.25f;
    static constexpr float kLifetime = 2.5f;      // seconds of scaled time unless it bursts
    // Room kept for the enemies a burst finds: about as many as fit side by side within
    // kBurstRadius.
    static constexpr std::size_t kFoundCapacity = 64;

    void Initialize(SkillHomingKetchup& skill, engine::GameObject* targetEnemy, const engine::Vector3& target);
    void Blow();
    bool Blowed() const { return _blowed; }
    const engine::Vector3& TargetPosition() const { return _targetPosition; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine DeactivateLater();

    engine::Ref<SkillHomingKetchup> _skill;
    engine::Vector3 _targetPosition{0, 0, 0};
    engine::Ref<engine::GameObject> _targetTransform;
    bool _blowed = false;
    std::vector<engine::Collider*> _found;
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;
};

}  // namespace chef
