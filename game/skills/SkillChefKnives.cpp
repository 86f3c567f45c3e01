#include "game/skills/SkillChefKnives.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/ObjectPoolController.h"

namespace chef {

using namespace engine;

void FindTargets(const Vector3& centre, int enemyLayer, std::vector<Collider*>& out) {
    Physics::OverlapSphere(centre, kTargetRadius, enemyLayer, out);
    std::stable_sort(out.begin(), out.end(), [&](Collider* a, Collider* b) {
        return math::SqrDistance(a->GetTransform().Position(), centre) < math::SqrDistance(b->GetTransform().Position(), centre);
    });
}

void SkillChefKnives::OnAwake() { _enemyLayer = EnemyBehaviour::LayerMask(); }

void SkillChefKnives::OnSkillUpgraded(SkillType, int) {
    StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false));
}

void SkillChefKnives::ContinuousSkillActivated() {
    // A count below 1 throws one, as the rings lay one piece: an owned skill always shows.
    const int n = std::max(1, static_cast<int>(GetCurrentValue(PropertyType::ProjectileCount, false)));
    StartCoroutine(std::move(Volley(n)).Named("SkillChefKnives", "Volley"));
}

Routine SkillChefKnives::Volley(int count) {
    std::vector<Collider*> targets;
    FindTargets(GetTransform().Position(), _enemyLayer, targets);
    // The list is taken once; enemies that die during the volley keep their place.
    std::vector<Ref<EnemyBehaviour>> enemies;
    for (Collider* c : targets) enemies.emplace_back(c->GetGameObject().GetComponent<EnemyBehaviour>());
    const int m = static_cast<int>(enemies.size());
    for (int i = 0; i < count; ++i) {
        const Vector3 placer = _placer ? _placer->Position() : GetTransform().Position();
        Vector3 aim;
        if (EnemyBehaviour* enemy = i < m ? enemies[static_cast<std::size_t>(i)].Get() : nullptr) {
            aim = enemy->GetTransform().Position();
            aim.y = placer.y;
        } else {
            aim = {Random::Range(placer.x - kRandomTargetRange, placer.x + kRandomTargetRange), placer.y,
                   Random::Range(placer.z - kRandomTargetRange, placer.z + kRandomTargetRange)};
        }
        ObjectPoolController* pool = ObjectPoolController::Instance();
        if (_placer && pool) {
            _placer->LookAt(aim);
            const Vector3 offset = _placer->LocalPosition() + _placer->Forward();
            GameObject* knife = pool->SpawnObject(ObjectName::ChefKnife, GetTransform().Position(), Quaternion{1, 0, 0, 0},
                                                  &GetTransform(), false);
            if (knife) {
                Transform& t = knife->GetTransform();
                t.SetLocalPosition(offset);
                t.SetParent(LevelRoot(), Space::World);
                t.LookAt(aim);
                if (auto* behaviour = knife->GetComponent<KnifeBehaviour>()) behaviour->Initialize(*this);
            }
        }
        if (i + 1 < m)
            co_await WaitForSeconds{kLaunchGap};
        else
            co_await NextFrame{};
    }
}

void KnifeBehaviour::Initialize(SkillChefKnives& skill) {
    _hitCounter = 0;
    if (_trail) {
        _trail->Trail.Clear();
        _trail->Trail.SetPosition(GetTransform().Position());
    }
    _skill.Reset(&skill);
    StopAllCoroutines();
    StartCoroutine(std::move(DeactivateLater()).Named("KnifeBehaviour", "DeactivateLater"));
}

Routine KnifeBehaviour::DeactivateLater() {
    co_await WaitForSeconds{kLifetime};
    GetGameObject().SetActive(false);
}

void KnifeBehaviour::Update() {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (kSpeed * Time::DeltaTime()));
    if (_model) _model->Rotate(Vector3{0, 1, 0}, kSpinPerFrame, Space::Self);
}

void KnifeBehaviour::OnTriggerEnter(Collider& other) {
    if (_hitCounter >= _maxHit) return;
    auto* enemy = other.GetGameObject().GetComponent<EnemyBehaviour>();
    SkillChefKnives* skill = _skill.Get();
    if (!enemy || !skill) return;
    skill->HitToEnemy(*enemy);
    _hitCounter += 1;
    if (_hitCounter == _maxHit) {
        StopAllCoroutines();
        GetGameObject().SetActive(false);
    }
}

}  // namespace chef
