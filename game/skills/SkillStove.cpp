#include "game/skills/SkillStove.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemyBehaviour.h"

namespace chef {

using namespace engine;

SkillStove::SkillStove(std::shared_ptr<const chef::SkillData> data, std::vector<ParticleEmitter*> particles,
                       Transform* particleParent, GameObject* glow)
    : SkillBase(std::move(data)), _particleParent(particleParent), _glow(glow) {
    for (ParticleEmitter* p : particles) _particles.emplace_back(p);
}

void SkillStove::OnAwake() { _enemyLayer = EnemyBehaviour::LayerMask(); }

void SkillStove::OnSkillUpgraded(SkillType, int) { StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false)); }

void SkillStove::ContinuousSkillActivated() {
    const float r = GetCurrentValue(PropertyType::EffectRadius, false) * kRadiusFactor;
    _lastRadius = r;
    Physics::OverlapSphere(GetTransform().Position(), r, _enemyLayer ? _enemyLayer : EnemyBehaviour::LayerMask(), _found);
    if (_particleParent) _particleParent->SetLocalScale(Vector3{r, r, r});
    if (GameObject* glow = _glow.Get()) glow->SetActive(true);
    for (auto& p : _particles)
        if (ParticleEmitter* e = p.Get()) e->Play();
    const unsigned burst = ++_burst;
    // The call is linked to the skill, so it never runs once the skill is gone: a bare
    // pointer keeps the closure small enough to need no allocation.
    Tweens::DelayedCall(kFlameSeconds, [stove = this, burst] {
        // A later burst that is still burning keeps its flames.
        if (stove->_burst == burst) stove->StopFlames();
    }, UpdateType::Unscaled).SetLink(this);
    _enemies.clear();
    for (Collider* c : _found)
        if (auto* enemy = c->GetGameObject().GetComponent<EnemyBehaviour>()) _enemies.emplace_back(enemy);
    for (auto& ref : _enemies)
        if (EnemyBehaviour* enemy = ref.Get()) HitToEnemy(*enemy);
}

void SkillStove::StopFlames() {
    for (auto& p : _particles)
        if (ParticleEmitter* e = p.Get()) e->Stop();
    if (GameObject* glow = _glow.Get()) glow->SetActive(false);
}

}  // namespace chef
