#include "game/skills/SkillFireBreath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/PlayerBehaviour.h"

namespace chef {

using namespace engine;

SkillFireBreath::SkillFireBreath(std::shared_ptr<const chef::SkillData> data, ParticleEmitter* particle, Transform* fire)
    : SkillBase(std::move(data)), _particle(particle), _fire(fire) {
    if (particle) {
        _baseSpeedMin = particle->System.Settings().minSpeed;
        _baseSpeedMax = particle->System.Settings().maxSpeed;
    }
    // Room for the cone full of a packed crowd, so a breath into a record crowd doesn't allocate.
    _enemies.reserve(kConeCapacity);
    _tick.reserve(kConeCapacity);
}

void SkillFireBreath::OnAwake() { _player.Reset(Player()); }

std::vector<EnemyBehaviour*> SkillFireBreath::Enemies() const {
    std::vector<EnemyBehaviour*> out;
    for (auto& ref : _enemies)
        if (EnemyBehaviour* e = ref.Get()) out.push_back(e);
    return out;
}

void SkillFireBreath::LateUpdate() {
    // Late, after the hero turned this frame, so the cone and the flame point where he faces.
    if (PlayerBehaviour* player = _player.Get()) GetTransform().SetRotation(player->GetModelRotation());
    if (ParticleEmitter* particle = _particle.Get()) particle->System.MutableSettings().direction = GetTransform().Forward();
}

void SkillFireBreath::OnDisable() {
    SkillBase::OnDisable();
    _breaths = 0;  // their routines stopped with the component
}

void SkillFireBreath::ConeEntered(Collider& other) {
    auto* enemy = other.GetGameObject().GetComponent<EnemyBehaviour>();
    if (!enemy) return;
    // One entry per enemy: an enemy that died inside the cone, came back from the pool
    // and walked in again is not hit twice per tick.
    if (std::none_of(_enemies.begin(), _enemies.end(), [&](const Ref<EnemyBehaviour>& r) { return r.Get() == enemy; }))
        _enemies.emplace_back(enemy);
}

void SkillFireBreath::ConeExited(Collider& other) {
    auto* enemy = other.GetGameObject().GetComponent<EnemyBehaviour>();
    if (!enemy) return;
    std::erase_if(_enemies, [&](const Ref<EnemyBehaviour>& r) { return r.Get() == enemy; });
}

void SkillFireBreath::OnSkillUpgraded(SkillType, int) { StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false)); }

void SkillFireBreath::ContinuousSkillActivated() {
    const float radius = GetCurrentValue(PropertyType::EffectRadius, false);
    if (ParticleEmitter* particle = _particle.Get()) {
        // The flame reaches as far as the cone: its speed grows with the radius.
        auto& settings = particle->System.MutableSettings();
        settings.minSpeed = _baseSpeedMin * radius;
        settings.maxSpeed = _baseSpeedMax * radius;
        particle->Play();
    }
    if (_fire) _fire->SetLocalScale(Vector3{1, 1, 1} * radius);
    StartCoroutine(std::move(Breath()).Named("SkillFireBreath", "Breath"));
}

Routine SkillFireBreath::Breath() {
    ++_breaths;
    if (ParticleEmitter* particle = _particle.Get()) particle->Play();
    for (int i = 0;;) {
        // Hits may kill enemies, which changes nothing in the list (dead ones stay).
        _tick.assign(_enemies.begin(), _enemies.end());
        for (auto& ref : _tick)
            if (EnemyBehaviour* enemy = ref.Get(); enemy && !enemy->IsDied && enemy->IsActiveAndEnabled()) HitToEnemy(*enemy);
        co_await WaitForSeconds{kTickInterval};
        i += 1;
        if (i > kTicks - 1) break;
    }
    // Enemies taken back by the pool report no contact end: drop the dead and the gone.
    std::erase_if(_enemies, [](const Ref<EnemyBehaviour>& r) {
        EnemyBehaviour* e = r.Get();
        return !e || e->IsDied || !e->IsActiveAndEnabled();
    });
    // An overlapping later breath keeps the flame going.
    if (--_breaths == 0)
        if (ParticleEmitter* particle = _particle.Get()) particle->Stop();
}

void FireBreathConeBehaviour::OnTriggerEnter(Collider& other) {
    if (SkillFireBreath* skill = _skill.Get()) skill->ConeEntered(other);
}

void FireBreathConeBehaviour::OnTriggerExit(Collider& other) {
    if (SkillFireBreath* skill = _skill.Get()) skill->ConeExited(other);
}

}  // namespace chef
