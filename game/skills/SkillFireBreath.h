#pragma once
// Fire breath: at every cooldown the hero blows a cone of fire the way he faces; for a
// short burst the enemies inside the cone are hit five times, 0.15 s apart.

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/skills/SkillBase.h"

namespace engine {
class Collider;
class ParticleEmitter;
}  // namespace engine

namespace chef {

class SkillFireBreath : public SkillBase {
public:
    static constexpr int kTicks = 5;
    static constexpr float kTickInterval = 0.15f;  // seconds of scaled time

    SkillFireBreath(std::shared_ptr<const chef::SkillData> data = nullptr, engine::ParticleEmitter* particle = nullptr,
                    engine::Transform* fire = nullptr);

    // Enemies inside the cone (a dead one stays until the breath that saw it ends).
    std::vector<EnemyBehaviour*> Enemies() const;
    engine::Transform* Fire() const { return _fire; }

    // The cone's trigger contacts, relayed by FireBreathConeBehaviour.
    void ConeEntered(engine::Collider& other);
    void ConeExited(engine::Collider& other);

    void LateUpdate() override;
    void OnDisable() override;

protected:
    void OnAwake() override;
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    engine::Routine Breath();

    engine::Ref<engine::ParticleEmitter> _particle;
    engine::Transform* _fire;
    static constexpr std::size_t kConeCapacity = 256;
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;
    // The list as one tick found it, in storage kept between ticks (a tick never waits
    // midway, so overlapping breaths can share it).
    std::vector<engine::Ref<EnemyBehaviour>> _tick;
    engine::Ref<PlayerBehaviour> _player;
    float _baseSpeedMin = 0, _baseSpeedMax = 0;
    int _breaths = 0;
};

// On the cone's object, beside its trigger collider: hands the contacts to the skill.
class FireBreathConeBehaviour : public engine::Component {
public:
    explicit FireBreathConeBehaviour(SkillFireBreath* skill = nullptr) : _skill(skill) {}
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<SkillFireBreath> _skill;
};

}  // namespace chef
