/*
 * Drops rings of pooled hammers and carries each one through its strike. ContinuousSkillActivated
 * places the hammers and books their return; from then on MeatHammerBehaviour moves the hammer
 * while HammerAnimationBehaviour times the blow. The blow travels up from the animated child to
 * HitEnemies, which finds the enemies and passes them to the skill that placed the hammer.
 */
#include "game/skills/SkillMeatHammers.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/skills/SkillPennePasta.h"

namespace chef {

using namespace engine;

// The cooldown is passed as a plain value, so every upgrade hands over the current one.
void SkillMeatHammers::OnSkillUpgraded(SkillType, int) {
    StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false));
}

void SkillMeatHammers::ContinuousSkillActivated() {
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!pool || !_hammerPlacer) return;
    PlayerBehaviour* hero = Player();
    const Vector3 heroPosition = hero ? hero->GetTransform().Position() : GetTransform().Position();
    const int ring = RingSize(GetCurrentValue(PropertyType::ProjectileCount, false));
    for (int i = 0; i < ring; ++i) {
        _hammerPlacer->SetLocalRotation(math::Euler(0, static_cast<float>(RingAngle(i, ring)), 0));
        // With the placer at its parent's origin, this is a point 0.35 units out in the direction
        // it faces.
        const Vector3 p = (_hammerPlacer->LocalPosition() + _hammerPlacer->Forward()) * kRingRadius;
        GameObject* hammer = pool->SpawnObject(ObjectName::MeatHammer);
        if (!hammer) continue;
        auto* behaviour = hammer->GetComponent<MeatHammerBehaviour>();
        const unsigned placement = behaviour ? behaviour->Place(this) : 0;
        Transform& t = hammer->GetTransform();
        // The offset is relative to the skill, so the skill must be the parent while it is set.
        // Moving to the level root afterwards stops the hammer from following the skill's
        // transform.
        t.SetParent(&GetTransform(), Space::World);
        t.SetLocalPosition(p);
        t.SetParent(LevelRoot(), Space::World);
        // Looks at the hero's mirror image beyond the hammer, and so away from the hero: hero at x
        // 0 and hammer at 0.35 give a target at 0.7.
        t.LookAt(2.0f * t.Position() - Vector3{heroPosition.x, GetTransform().Position().y, heroPosition.z});
        const Vector3 euler = t.EulerAngles();
        // Clearing the pitch keeps the slide level, since Update moves along forward.
        t.SetEulerAngles({0, euler.y, euler.z});
        // The call is linked to the hammer, so it never runs once the hammer is gone: bare
        // pointers keep the closure small enough to need no allocation.
        if (behaviour)
            Tweens::DelayedCall(kLifetime, [behaviour, placement] {
                if (behaviour->Placement() == placement) behaviour->GetGameObject().SetActive(false);
            }, UpdateType::Unscaled).SetLink(hammer);
        else
            Tweens::DelayedCall(kLifetime, [hammer] { hammer->SetActive(false); }, UpdateType::Unscaled).SetLink(hammer);
    }
}

void MeatHammerBehaviour::Start() { _enemyLayer = EnemyBehaviour::LayerMask(); }

void MeatHammerBehaviour::Update() {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (kSpeed * Time::DeltaTime()));
}

void MeatHammerBehaviour::HitEnemies() {
    SkillMeatHammers* skill = _skill.Get();
    Transform* hitPoint = _hitPoint ? _hitPoint : &GetTransform();
    const Vector3 centre = hitPoint->Position();
    if (ObjectPoolController* pool = ObjectPoolController::Instance()) {
        const Quaternion rotation = _poofParticle ? _poofParticle->Rotation() : Quaternion{1, 0, 0, 0};
        pool->SpawnObject(ObjectName::MeatHammerPoof, centre, rotation, nullptr, false);
    }
    // Without its skill the hammer still shows the poof but hurts nobody.
    if (!skill) return;
    // Covers a strike that comes before Start has set the mask.
    if (_enemyLayer == 0) _enemyLayer = EnemyBehaviour::LayerMask();
    Physics::OverlapSphere(centre, kStrikeRadius, _enemyLayer, _found);
    // Hits may kill and deactivate enemies, which takes their colliders out of the
    // world: work from references taken first.
    _enemies.clear();
    for (Collider* c : _found)
        if (auto* enemy = c->GetGameObject().GetComponent<EnemyBehaviour>()) _enemies.emplace_back(enemy);
    for (auto& ref : _enemies)
        if (EnemyBehaviour* enemy = ref.Get()) skill->HitToEnemy(*enemy);
}

void HammerAnimationBehaviour::Awake() { _hammer.Reset(GetComponentInParent<MeatHammerBehaviour>()); }

// Hammers are reused, so each activation must undo the last one: the scale may have sunk to 0, and
// a set _hit would suppress the next strike.
void HammerAnimationBehaviour::OnEnable() {
    _time = 0;
    _hit = false;
    GetTransform().SetLocalRotation(Quaternion{1, 0, 0, 0});
    GetTransform().SetLocalScale(1.0f);
}

void HammerAnimationBehaviour::Hit() {
    if (MeatHammerBehaviour* hammer = _hammer.Get()) hammer->HitEnemies();
}

void HammerAnimationBehaviour::Update() {
    _time += Time::DeltaTime();
    // Swing about the hammer's right axis: up to -100 degrees, then down onto the ground.
    float pitch = 0;
    // Rises quickly and slows at the top, then falls with growing speed: -70.7 degrees at 0.05 s,
    // -100 at 0.1, -75 at 0.15 and 0 from 0.2 on.
    if (_time < kWindUp)
        pitch = -100.0f * std::sin(_time / kWindUp * 1.5707963f);
    else if (_time < kImpact)
        pitch = -100.0f * (1.0f - std::pow((_time - kWindUp) / (kImpact - kWindUp), 2.0f));
    GetTransform().SetLocalRotation(math::Euler(pitch, 0, 0));
    // A long frame can step past the impact time, so this tests for reaching it, and the flag
    // limits it to one strike per activation.
    if (!_hit && _time >= kImpact) {
        _hit = true;
        Hit();
    }
    // Shrinks evenly, to half size at 1.1 s, and stays at 0 after 1.3 s until the hammer is taken
    // back.
    if (_time > kSinkStart)
        GetTransform().SetLocalScale(std::max(0.0f, 1.0f - (_time - kSinkStart) / (kSinkEnd - kSinkStart)));
}

}  // namespace chef
