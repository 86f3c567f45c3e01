#pragma once
// Stove: at every cooldown a ring of flame bursts around the hero and damages every
// enemy inside it at once.

#include <vector>

#include "engine/core/Object.h"
#include "game/skills/SkillBase.h"

namespace engine {
class Collider;
class ParticleEmitter;
}  // namespace engine

namespace chef {

class SkillStove : public SkillBase {
public:
    static constexpr float kRadiusFactor = 0.5f;   // EffectRadius is the ring's diameter
    static constexpr float kFlameSeconds = 0.45f;  // real time, so a burst just before a pause still ends

    SkillStove(std::shared_ptr<const chef::SkillData> data = nullptr, std::vector<engine::ParticleEmitter*> particles = {},
               engine::Transform* particleParent = nullptr, engine::GameObject* glow = nullptr);

    engine::Transform* ParticleParent() const { return _particleParent; }
    // The radius of the last burst.
    float LastRadius() const { return _lastRadius; }

protected:
    void OnAwake() override;
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    void StopFlames();

    int _enemyLayer = 0;
    std::vector<engine::Ref<engine::ParticleEmitter>> _particles;
    engine::Transform* _particleParent;
    engine::Ref<engine::GameObject> _glow;
    float _lastRadius = 0;
    unsigned _burst = 0;
    std::vector<engine::Collider*> _found;
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;
};

// The stove's prefab marker; it has no behaviour.
class StoveBehaviour : public engine::Component {};

}  // namespace chef
