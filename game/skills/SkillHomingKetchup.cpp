/*
 * Throws a volley of ketchup bottles whose blobs burst among the enemies. Each activation starts a
 * coroutine that picks targets once, then spawns and aims one pooled bottle at a time. The
 * bottle's animation calls Fire, which spawns a separate blob and passes on the skill, the target
 * and the fixed aim point, and later Finish, which puts the bottle away. The blob moves itself
 * until it arrives, touches an enemy or runs out of time; a burst deals its damage through the
 * skill. Bottles and blobs are reused, so their state is reset when they are enabled or
 * initialized.
 */
#include "game/skills/SkillHomingKetchup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/skills/SkillChefKnives.h"
#include "game/skills/SkillEffects.h"

namespace chef {

using namespace engine;

void SkillHomingKetchup::OnAwake() { _enemyLayer = EnemyBehaviour::LayerMask(); }

void SkillHomingKetchup::OnSkillUpgraded(SkillType, int) {
    StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false));
}

void SkillHomingKetchup::ContinuousSkillActivated() {
    // A count below 1 throws one, as the rings lay one piece: an owned skill always shows.
    const int n = std::max(1, static_cast<int>(GetCurrentValue(PropertyType::ProjectileCount, false)));
    StartCoroutine(std::move(Volley(n)).Named("SkillHomingKetchup", "Volley"));
}

Routine SkillHomingKetchup::Volley(int count) {
    // Targets are chosen once for the whole volley, but each one's position is read only when its
    // bottle is thrown, so an enemy that moved during the gaps is aimed at where it is then.
    VolleyTargets enemies;
    enemies.Find(GetTransform().Position(), _enemyLayer);
    const int m = enemies.Count();
    for (int i = 0; i < count; ++i) {
        const Vector3 placer = _placer ? _placer->Position() : GetTransform().Position();
        Vector3 aim;
        GameObject* targetEnemy = nullptr;
        if (EnemyBehaviour* enemy = enemies.Get(i)) {
            aim = enemy->GetTransform().Position();
            // Levelling the aim with the placer makes LookAt turn it sideways only, without
            // tilting it up or down.
            aim.y = placer.y;
            targetEnemy = &enemy->GetGameObject();
        } else {
            aim = {Random::Range(placer.x - kRandomTargetRange, placer.x + kRandomTargetRange), placer.y,
                   Random::Range(placer.z - kRandomTargetRange, placer.z + kRandomTargetRange)};
        }
        ObjectPoolController* pool = ObjectPoolController::Instance();
        if (_placer && pool) {
            // The turn must come first: both the offset, one unit ahead of the placer, and the
            // bottle's yaw below are read from the new rotation.
            _placer->LookAt(aim);
            const Vector3 offset = _placer->LocalPosition() + _placer->Forward();
            if (GameObject* bottle = pool->SpawnObject(ObjectName::KetchupBottle)) {
                Transform& t = bottle->GetTransform();
                t.SetParent(&GetTransform(), Space::World);  // it moves with the hero
                t.SetLocalPosition(offset);
                t.SetEulerAngles({0, _placer->EulerAngles().y, 0});
                if (auto* behaviour = bottle->GetComponent<KetchupBehaviour>()) behaviour->Initialize(aim, targetEnemy, *this);
            }
        }
        // Only throws followed by another found enemy wait the full gap. With 5 bottles and 3
        // enemies, the first two waits are kLaunchGap and the rest last one frame, so the random
        // throws follow almost at once.
        if (i + 1 < m)
            co_await WaitForSeconds{kLaunchGap};
        else
            co_await NextFrame{};
    }
}

void KetchupBehaviour::Initialize(const Vector3& target, GameObject* targetEnemy, SkillHomingKetchup& skill) {
    _targetPosition = target;
    _targetTransform.Reset(targetEnemy);
    _skill.Reset(&skill);
}

void KetchupBehaviour::Update() {
    // The bottle is a child of the skill's object and moves with it, so it is turned back to the
    // aim point every frame. The enemy reference only tells whether there is a target; its current
    // position isn't followed.
    if (_targetTransform) GetTransform().LookAt(_targetPosition);
}

void KetchupBehaviour::Fire() {
    SkillHomingKetchup* skill = _skill.Get();
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!skill || !pool) return;
    const Vector3 nozzle = _homingPoint ? _homingPoint->Position() : GetTransform().Position();
    // The blob gets an aim point at the bottle's own height, whatever height the placer had at
    // launch.
    _targetPosition.y = GetTransform().Position().y;
    GameObject* blob = pool->SpawnObject(ObjectName::KetchupLiquid, nozzle, Quaternion{1, 0, 0, 0}, nullptr, false);
    if (!blob) return;
    // Under the level root the blob no longer moves with the hero, and it flies on after the
    // bottle is switched off.
    blob->GetTransform().SetParent(SkillBase::LevelRoot(), Space::World);
    blob->GetTransform().LookAt(_targetPosition);
    if (auto* liquid = blob->GetComponent<KetchupLiquidBehaviour>()) liquid->Initialize(*skill, _targetTransform.Get(), _targetPosition);
}

void KetchupBehaviour::Finish() { GetGameObject().SetActive(false); }

void KetchupAnimationBehaviour::OnEnable() {
    // A reused bottle would otherwise keep both flags set from its last run and never squirt or
    // finish again.
    _time = 0;
    _fired = _finished = false;
    GetTransform().SetLocalScale(1.0f);
}

void KetchupAnimationBehaviour::Fire() {
    if (KetchupBehaviour* k = _ketchup.Get()) k->Fire();
}

void KetchupAnimationBehaviour::Finish() {
    if (KetchupBehaviour* k = _ketchup.Get()) k->Finish();
}

void KetchupAnimationBehaviour::Update() {
    _time += Time::DeltaTime();
    // Pops up, is squeezed flat as it squirts, springs back and shrinks away.
    float sy = 1, sxz = 1;
    if (_time < 0.15f) {
        sxz = sy = _time / 0.15f;
    } else if (_time < kFire) {
        // t runs from 0 to 1 over this phase. At 0.25 s it is 0.5, giving a height of 0.85 and a
        // width of 1.075.
        float t = (_time - 0.15f) / (kFire - 0.15f);
        sy = 1.0f - 0.3f * t;
        sxz = 1.0f + 0.15f * t;
    } else if (_time < kFinish) {
        float t = (_time - kFire) / (kFinish - kFire);
        // The square makes the shrinking start slowly: halfway, at 0.575 s, the scale is still
        // 0.75.
        sy = sxz = std::max(0.0f, 1.0f - t * t);
    }
    GetTransform().SetLocalScale(Vector3{sxz, sy, sxz});
    // The flags let each event happen once although its time stays passed. Fire is tested before
    // Finish, so a long frame that skips from 0.3 to 0.9 s still squirts before the bottle goes
    // away.
    if (!_fired && _time >= kFire) {
        _fired = true;
        Fire();
    }
    if (!_finished && _time >= kFinish) {
        _finished = true;
        Finish();
    }
}

void KetchupLiquidBehaviour::Initialize(SkillHomingKetchup& skill, GameObject* targetEnemy, const Vector3& target) {
    _skill.Reset(&skill);
    _targetTransform.Reset(targetEnemy);
    _targetPosition = target;
}

void KetchupLiquidBehaviour::Awake() {
    _found.reserve(kFoundCapacity);
    _enemies.reserve(kFoundCapacity);
}

void KetchupLiquidBehaviour::OnEnable() {
    _blowed = false;
    StartCoroutine(std::move(DeactivateLater()).Named("KetchupLiquidBehaviour", "DeactivateLater"));
}

Routine KetchupLiquidBehaviour::DeactivateLater() {
    co_await WaitForSeconds{kLifetime};
    // A blob that hit nothing disappears here without a burst or damage.
    if (!_blowed) GetGameObject().SetActive(false);
}

void KetchupLiquidBehaviour::Update() {
    Transform& t = GetTransform();
    // At 60 frames a second a step is 0.2 units, at 10 frames a second 1.2.
    const float step = kSpeed * Time::DeltaTime();
    if (_targetTransform) {
        t.LookAt(_targetPosition);
        // Homing blobs stop on the aim point rather than step over it, so they always
        // arrive, whatever the frame time.
        const float distance = math::Distance(t.Position(), _targetPosition);
        t.SetPosition(t.Position() + t.Forward() * std::min(step, distance));
        if (!_blowed && math::Distance(t.Position(), _targetPosition) < kArrival) Blow();
    } else {
        // Without a target there is no arrival test: the blob flies straight on and bursts only on
        // touching an enemy, or ends after about 30 units (12 x 2.5 s).
        t.SetPosition(t.Position() + t.Forward() * step);
    }
}

void KetchupLiquidBehaviour::OnTriggerEnter(Collider& other) {
    // Contacts with anything but an enemy are ignored, and a second contact after the burst has no
    // effect.
    if (_blowed || !other.GetGameObject().GetComponent<EnemyBehaviour>()) return;
    Blow();
}

void KetchupLiquidBehaviour::Blow() {
    // Set before any damage is dealt, so a contact reported meanwhile can't start a second burst.
    _blowed = true;
    const Vector3 at = GetTransform().Position();
    if (ObjectPoolController* pool = ObjectPoolController::Instance())
        pool->SpawnObject(ObjectName::KetchupBurst, at, Quaternion{1, 0, 0, 0}, SkillBase::LevelRoot(), false);
    if (SkillHomingKetchup* skill = _skill.Get()) {
        // The skill's mask is 0 until its OnAwake has run; the enemies' own mask then takes its
        // place.
        Physics::OverlapSphere(at, kBurstRadius, skill->EnemyLayer() ? skill->EnemyLayer() : EnemyBehaviour::LayerMask(), _found);
        // Hits can remove enemies, so they are first gathered as references and each is checked
        // again just before its hit.
        _enemies.clear();
        for (Collider* c : _found)
            if (auto* enemy = c->GetGameObject().GetComponent<EnemyBehaviour>()) _enemies.emplace_back(enemy);
        for (auto& ref : _enemies)
            if (EnemyBehaviour* enemy = ref.Get()) skill->HitToEnemy(*enemy);
    }
    // Ends the pending DeactivateLater, which could otherwise switch the blob off early in its
    // next use.
    StopAllCoroutines();
    GetGameObject().SetActive(false);
}

}  // namespace chef
