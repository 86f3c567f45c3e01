#pragma once
// Chef knives: at every cooldown a volley of spinning knives, one after another, each at
// the next-nearest enemy (random points once the enemies within reach run out). A knife
// flies straight, passes through up to five enemies and is gone after 2.5 seconds.
//
// Target choice, shared with the homing ketchup: every enemy within 7.5 units of the
// skill, nearest first (ties keep the physics query's order), taken once per volley.

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/skills/SkillBase.h"

namespace engine {
class Collider;
class TrailComponent;
}  // namespace engine

namespace chef {

constexpr float kTargetRadius = 7.5f;
constexpr float kRandomTargetRange = 50.0f;  // random aim points lie within this of the placer, on x and z
constexpr float kLaunchGap = 0.1f;           // seconds of scaled time between two aimed projectiles

// Enemies' colliders within kTargetRadius of `centre`, nearest first (stable).
void FindTargets(const engine::Vector3& centre, int enemyLayer, std::vector<engine::Collider*>& out);

// A volley's targets, taken once when it starts: the enemies FindTargets finds, kept by
// weak reference while the volley runs. The lists come from a free list shared by every
// volley (main thread only) and go back to it, capacity kept, when the volley's routine
// ends or is stopped, so that volleys allocate nothing once a few have run. Volleys of
// one skill may overlap, so each holds its own list.
class VolleyTargets {
public:
    VolleyTargets();
    ~VolleyTargets();
    VolleyTargets(const VolleyTargets&) = delete;
    VolleyTargets& operator=(const VolleyTargets&) = delete;

    void Find(const engine::Vector3& centre, int enemyLayer);
    int Count() const { return static_cast<int>(_enemies.size()); }
    // The i-th nearest at the start, or null when it is gone (or i is past the end).
    EnemyBehaviour* Get(int i) const;

private:
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;
};

class SkillChefKnives : public SkillBase {
public:
    explicit SkillChefKnives(std::shared_ptr<const chef::SkillData> data = nullptr, engine::Transform* placer = nullptr)
        : SkillBase(std::move(data)), _placer(placer) {}

    engine::Transform* Placer() const { return _placer; }

protected:
    void OnAwake() override;
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    engine::Routine Volley(int count);

    engine::Transform* _placer;
    int _enemyLayer = 0;
};

class KnifeBehaviour : public engine::Component {
public:
    static constexpr float kSpeed = 5.0f;        // units per second of scaled time
    static constexpr float kSpinPerFrame = 20.0f;  // degrees about the blade's up axis
    static constexpr float kLifetime = 2.5f;     // seconds of scaled time

    explicit KnifeBehaviour(engine::Transform* model = nullptr, engine::TrailComponent* trail = nullptr, int maxHit = 5)
        : _model(model), _trail(trail), _maxHit(maxHit) {}

    void Initialize(SkillChefKnives& skill);
    int HitCounter() const { return _hitCounter; }
    int MaxHit() const { return _maxHit; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine DeactivateLater();

    engine::Transform* _model;
    engine::TrailComponent* _trail;
    int _maxHit;
    int _hitCounter = 0;
    engine::Ref<SkillChefKnives> _skill;
};

}  // namespace chef
