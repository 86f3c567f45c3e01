#include "game/skills/SkillMeateor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/ObjectPoolController.h"

namespace chef {

using namespace engine;

void SkillMeateor::OnAwake() {
    SkillBase::OnAwake();
    _enemyLayer = EnemyBehaviour::LayerMask();
    _candidates.reserve(kCandidateCapacity);
    _near.reserve(kCandidateCapacity);
}

void SkillMeateor::OnSkillUpgraded(SkillType, int) { StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false)); }

Vector3 SkillMeateor::GetCrowdedPoint() {
    const int layer = _enemyLayer ? _enemyLayer : EnemyBehaviour::LayerMask();
    const Vector3 centre = GetTransform().Position();
    Physics::OverlapSphere(centre, kSearchRadius, layer, _candidates);
    // The first of the largest crowd in query order: only a strictly larger one takes over.
    EnemyPositionData best;
    bool found = false;
    for (Collider* candidate : _candidates) {
        const Vector3 at = candidate->GetTransform().Position();
        const int count = Physics::OverlapSphere(at, kCrowdRadius, layer, _near);
        if (!found || count > best.NearestEnemyCount) best = {count, at};
        found = true;
    }
    float x, z;
    if (found) {
        x = best.Position.x;
        z = best.Position.z;
    } else {
        const Vector2 u = Random::InsideUnitCircle();
        x = centre.x + kRandomSpread * u.x;
        z = centre.z + kRandomSpread * u.y;
    }
    return {x + kDropOffset.x, kDropOffset.y, z + kDropOffset.z};
}

void SkillMeateor::ContinuousSkillActivated() {
    const Vector3 p = GetCrowdedPoint();
    ObjectPoolController* pool = ObjectPoolController::Instance();
    GameObject* meteor = pool ? pool->GetPooledObject(ObjectName::Meateor) : nullptr;
    if (!meteor) return;
    // Placed and launched before it is switched on: a copy that landed last time must
    // not be put away again as it wakes. Its rotation is the prefab's, which aims it at
    // the spot.
    Transform& t = meteor->GetTransform();
    if (Transform* level = LevelRoot()) t.SetParent(level, Space::World);
    t.SetPosition(p);
    if (auto* behaviour = meteor->GetComponent<MeateorBehaviour>()) behaviour->Launch(this);
    meteor->SetActive(true);
}

void MeateorBehaviour::Awake() {
    _enemyLayer = EnemyBehaviour::LayerMask();
    _transform = &GetTransform();
    _model = _transform->ChildCount() > 0 ? _transform->GetChild(0) : nullptr;
    _found.reserve(kFoundCapacity);
    _enemies.reserve(kFoundCapacity);
}

void MeateorBehaviour::Launch(SkillMeateor* skill) {
    _skill.Reset(skill);
    _landed = false;
    // The tumble starts upright, as on a new copy.
    if (_model) _model->SetLocalRotation(Quaternion{1, 0, 0, 0});
}

void MeateorBehaviour::OnEnable() {
    // Switched on again after it landed without being put away (its level was switched
    // off in that frame): it must not fall on.
    if (_landed) PutAway();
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
    if (ObjectPoolController* pool = ObjectPoolController::Instance())
        pool->SpawnObject(ObjectName::MeateorImpact, at, Quaternion{1, 0, 0, 0}, SkillBase::LevelRoot(), false);
    if (SkillMeateor* skill = _skill.Get()) {
        Physics::OverlapSphere(at, kImpactRadius, _enemyLayer, _found);
        _enemies.clear();
        for (Collider* c : _found)
            if (auto* enemy = c->GetGameObject().GetComponent<EnemyBehaviour>()) _enemies.emplace_back(enemy);
        for (auto& ref : _enemies)
            if (EnemyBehaviour* enemy = ref.Get()) skill->HitToEnemy(*enemy);
    }
    PutAway();
}

void MeateorBehaviour::PutAway() {
    StartCoroutine(std::move(SwitchOffAtEndOfFrame()).Named("MeateorBehaviour", "SwitchOffAtEndOfFrame"));
}

// The meteor stays in the picture of the frame it lands in, and is switched off after
// that frame was drawn.
Routine MeateorBehaviour::SwitchOffAtEndOfFrame() {
    co_await WaitForEndOfFrame{};
    GetGameObject().SetActive(false);
}

}  // namespace chef
