/*
 * Takes pickups from the pool, places them at random points at one height and starts each one's
 * motion. While enabled, the spawner listens to the first-skill stat and scatters a batch when it
 * turns true; derived spawners call Scatter directly.
 */
#include "game/combat/CollectibleScatterSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/ObjectPoolController.h"
#include "game/data/PlayerData.h"

namespace chef {

using namespace engine;

// Without the stat there is no subscription until the next enable, though direct calls to Scatter
// still work.
void CollectibleScatterSpawner::OnEnable() {
    StatDictionary& stats = PlayerData::Stats();
    if (!stats.ContainsKey(StatKeys::IsFirstSkillSelected)) return;
    std::shared_ptr<BaseStat> stat = stats.At(StatKeys::IsFirstSkillSelected);
    _changedHandle = stat->Changed.Subscribe([this] { OnFirstSkillSelectedChanged(); });
    _stat = stat;
}

void CollectibleScatterSpawner::OnDisable() {
    // A stat object that has since been destroyed locks to null, which leaves nothing to
    // unsubscribe from.
    if (std::shared_ptr<BaseStat> stat = _stat.lock()) stat->Changed.Unsubscribe(_changedHandle);
    _stat.reset();
}

void CollectibleScatterSpawner::OnFirstSkillSelectedChanged() {
    // The stat also changes when a new run clears it; only the first choice scatters.
    if (PlayerData::Instance().IsFirstSkillSelected()) Scatter(kFirstSkillAmount);
}

void CollectibleScatterSpawner::Scatter(int amount) {
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (amount <= 0 || !pool) return;
    for (int i = 0; i < amount; ++i) {
        // A unit vector's component lies between -1 and 1, so 0.5 with radius 30 gives 15.
        // Separate draws for x and z let points reach the square's corners, which a single
        // direction could not.
        const float x = math::Normalized(Random::InsideUnitSphere()).x * _radius;
        const float z = math::Normalized(Random::InsideUnitSphere()).z * _radius;
        GameObject* pickup = pool->SpawnObject(_kind, Vector3{x, kHeight, z}, Quaternion{1, 0, 0, 0}, &GetTransform(), false);
        if (!pickup) continue;
        if (auto* collectible = pickup->GetComponent<CollectibleBase>())
            collectible->StartMotion(pickup->GetTransform().Position());
    }
}

}  // namespace chef
