/*
 * Fixes the shared scatter spawner to the reach buff. SpawnCollectibleDistanceBuff exposes the
 * protected Scatter, so other code can drop a batch at will.
 */
#pragma once
#include "game/combat/CollectibleScatterSpawner.h"

namespace chef {

// Scatters reach buff pickups (CollectibleDistanceBuff).
class CollectibleDistanceBuffSpawnerController : public CollectibleScatterSpawner {
public:
    explicit CollectibleDistanceBuffSpawnerController(float radius = 30)
        : CollectibleScatterSpawner(ObjectName::CollectibleDistanceBuff, radius) {}
    void SpawnCollectibleDistanceBuff(int amount) { Scatter(amount); }
};

}  // namespace chef
