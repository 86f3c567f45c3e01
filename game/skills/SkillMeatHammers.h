#pragma once
// Meat hammers: at every cooldown a ring of hammers is dropped around the hero. Each
// hammer slides outward, strikes the ground once through its animation and damages every
// enemy near the point of impact, with a poof; it is taken back 4 real seconds after it
// was placed.

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/skills/SkillBase.h"

namespace engine {
class Collider;
}

namespace chef {

class SkillMeatHammers : public SkillBase {
public:
    static constexpr float kRingRadius = 0.35f;
    static constexpr float kLifetime = 4.0f;  // seconds of real time, so a pause for a choice does not keep it

    explicit SkillMeatHammers(std::shared_ptr<const chef::SkillData> data = nullptr, engine::Transform* placer = nullptr)
        : SkillBase(std::move(data)), _hammerPlacer(placer) {}

    engine::Transform* Placer() const { return _hammerPlacer; }

protected:
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    engine::Transform* _hammerPlacer;
};

class MeatHammerBehaviour : public engine::Component {
public:
    static constexpr float kSpeed = 5.0f;          // units per second of scaled time, along its forward
    static constexpr float kStrikeRadius = 1.35f;
    // Where the prefab puts the hit point: under the hammer's head, this far ahead.
    static constexpr float kHitPointReach = 1.35f;

    MeatHammerBehaviour(engine::Transform* hitPoint = nullptr, engine::Transform* poofParticle = nullptr)
        : _hitPoint(hitPoint), _poofParticle(poofParticle) {}

    // A new placement; returns its number, which the delayed take-back checks so that it
    // never takes back a later placement of the same pooled hammer.
    unsigned Place(SkillMeatHammers* skill) {
        _skill.Reset(skill);
        return ++_placement;
    }
    unsigned Placement() const { return _placement; }
    SkillMeatHammers* Skill() const { return _skill.Get(); }
    engine::Transform* HitPoint() const { return _hitPoint; }
    // The strike: a poof at the hit point and one hit on every enemy in the sphere.
    void HitEnemies();

    void Start() override;
    void Update() override;

private:
    engine::Transform* _hitPoint;
    engine::Transform* _poofParticle;
    engine::Ref<SkillMeatHammers> _skill;
    int _enemyLayer = 0;
    unsigned _placement = 0;
    std::vector<engine::Collider*> _found;
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;
};

// The hammer's strike animation, on its animated child: the head swings up and slams
// down, calling Hit() at the moment of impact, then the hammer sinks away.
class HammerAnimationBehaviour : public engine::Component {
public:
    static constexpr float kWindUp = 0.1f;    // seconds of scaled time
    static constexpr float kImpact = 0.2f;    // when Hit() is called
    static constexpr float kSinkStart = 0.9f;
    static constexpr float kSinkEnd = 1.3f;

    void Hit();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<MeatHammerBehaviour> _hammer;
    float _time = 0;
    bool _hit = false;
};

}  // namespace chef
