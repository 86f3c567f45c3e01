#include "game/skills/SkillMeateor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/skills/SkillEffects.h"

namespace chef {

using namespace engine;

void SkillMeateor::OnAwake() {
    SkillBase::OnAwake();
    _enemyLayer = EnemyBehaviour::LayerMask();
}

void SkillMeateor::OnSkillUpgraded(SkillType, int) { StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false)); }

Vector3 SkillMeateor::GetCrowdedPoint() {
    const int layer = _enemyLayer ? _enemyLayer : EnemyBehaviour::LayerMask();
    const Vector3 centre = GetTransform().Position();
    Physics::OverlapSphere(centre, kSearchRadius, layer, _candidates);
    _records.clear();
    for (Collider* candidate : _candidates) {
        const Vector3 at = candidate->GetTransform().Position();
        _records.push_back({Physics::OverlapSphere(at, kCrowdRadius, layer, _near), at});
    }
    std::stable_sort(_records.begin(), _records.end(),
                     [](const EnemyPositionData& a, const EnemyPositionData& b) { return a.NearestEnemyCount > b.NearestEnemyCount; });
    float x, z;
    if (!_records.empty()) {
        x = _records.front().Position.x;
        z = _records.front().Position.z;
    } else {
        const Vector2 u = Random::InsideUnitCircle();
        x = centre.x + kRandomSpread * u.x;
        z = centre.z + kRandomSpread * u.y;
    }
    return {x + kDropOffset.x, kDropOffset.y, z + kDropOffset.z};
}

void SkillMeateor::ContinuousSkillActivated() {
    const Vector3 p = GetCrowdedPoint();
    GameObject* meteor = Resources::Instantiate(kMeteorPrefab, nullptr);
    if (!meteor) return;
    meteor->GetTransform().SetPosition(p);
    if (auto* behaviour = meteor->GetComponent<MeateorBehaviour>()) behaviour->SetSkill(this);
}

void MeateorBehaviour::Awake() {
    _enemyLayer = EnemyBehaviour::LayerMask();
    _transform = &GetTransform();
    if (Transform* root = SkillBase::LevelRoot()) _transform->SetParent(root, Space::World);
    _model = _transform->ChildCount() > 0 ? _transform->GetChild(0) : nullptr;
}

void MeateorBehaviour::Update() {
    if (_landed) return;
    _transform->SetPosition(_transform->Position() + _transform->Forward() * (kSpeed * Time::DeltaTime()));
    if (_model) _model->Rotate(kTumblePerFrame, Space::Self);
    if (_transform->Position().y < kLowestHeight) Impact();
}

void MeateorBehaviour::OnTriggerEnter(Collider& other) {
    if (_landed || !other.GetGameObject().CompareTag("Ground")) return;
    Impact();
}

void MeateorBehaviour::Impact() {
    _landed = true;
    const Vector3 at = _transform->Position();
    SpawnEffect(kImpactPrefab, at, Quaternion{1, 0, 0, 0}, SkillBase::LevelRoot());
    if (SkillMeateor* skill = _skill.Get()) {
        Physics::OverlapSphere(at, kImpactRadius, _enemyLayer, _found);
        _enemies.clear();
        for (Collider* c : _found)
            if (auto* enemy = c->GetGameObject().GetComponent<EnemyBehaviour>()) _enemies.emplace_back(enemy);
        for (auto& ref : _enemies)
            if (EnemyBehaviour* enemy = ref.Get()) skill->HitToEnemy(*enemy);
    }
    GameObject::Destroy(&GetGameObject());
}

}  // namespace chef
