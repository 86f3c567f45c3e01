#include "game/skills/SkillChefKnives.h"

#include <algorithm>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/ObjectPoolController.h"

namespace chef {

using namespace engine;

namespace {

// Room kept in the shared lists: about as many enemies as fit side by side within
// kTargetRadius, so a denser crowd later in a run does not grow them.
constexpr std::size_t kTargetCapacity = 512;

struct TargetKey {
    float sqrDistance;
    std::size_t queryIndex;  // breaks ties, so equal distances keep the query's order
    Collider* collider;
    bool operator<(const TargetKey& o) const {
        return sqrDistance < o.sqrDistance || (sqrDistance == o.sqrDistance && queryIndex < o.queryIndex);
    }
};

// Never freed, so a volley ended by a static destructor still has somewhere to give its list.
std::vector<std::vector<Ref<EnemyBehaviour>>>& FreeTargetLists() {
    static auto* lists = new std::vector<std::vector<Ref<EnemyBehaviour>>>();
    return *lists;
}

}  // namespace

void FindTargets(const Vector3& centre, int enemyLayer, std::vector<Collider*>& out) {
    Physics::OverlapSphere(centre, kTargetRadius, enemyLayer, out);
    // The order std::stable_sort by distance gives, without the buffer a stable sort
    // takes from the heap on every call: the keys live in storage that keeps its capacity.
    static std::vector<TargetKey> keys;
    keys.clear();
    for (std::size_t i = 0; i < out.size(); ++i)
        keys.push_back({math::SqrDistance(out[i]->GetTransform().Position(), centre), i, out[i]});
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i) out[i] = keys[i].collider;
}

VolleyTargets::VolleyTargets() {
    auto& free = FreeTargetLists();
    if (free.empty()) return;
    _enemies = std::move(free.back());
    free.pop_back();
}

VolleyTargets::~VolleyTargets() {
    _enemies.clear();
    if (_enemies.capacity() == 0) return;
    try {
        FreeTargetLists().push_back(std::move(_enemies));
    } catch (const std::bad_alloc&) {
        // The list is simply freed.
    }
}

void VolleyTargets::Find(const Vector3& centre, int enemyLayer) {
    static std::vector<Collider*> found;
    if (found.capacity() < kTargetCapacity) found.reserve(kTargetCapacity);
    if (_enemies.capacity() < kTargetCapacity) _enemies.reserve(kTargetCapacity);
    FindTargets(centre, enemyLayer, found);
    _enemies.clear();
    for (Collider* c : found) _enemies.emplace_back(c->GetGameObject().GetComponent<EnemyBehaviour>());
}

EnemyBehaviour* VolleyTargets::Get(int i) const {
    return i >= 0 && i < Count() ? _enemies[static_cast<std::size_t>(i)].Get() : nullptr;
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
    // The list is taken once; enemies that die during the volley keep their place.
    VolleyTargets enemies;
    enemies.Find(GetTransform().Position(), _enemyLayer);
    const int m = enemies.Count();
    for (int i = 0; i < count; ++i) {
        const Vector3 placer = _placer ? _placer->Position() : GetTransform().Position();
        Vector3 aim;
        if (EnemyBehaviour* enemy = enemies.Get(i)) {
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
    // What Rotate(Up, kSpinPerFrame, Space::Self) does, with the turn of a frame made once
    // rather than by every knife in flight.
    static const Quaternion spin = math::AngleAxis(kSpinPerFrame, Vector3{0, 1, 0});
    if (_model) _model->SetLocalRotation(_model->LocalRotation() * spin);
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
