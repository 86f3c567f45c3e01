/*
 * Fixes the shared scatter spawner to health pickups; SpawnCollectibleHealth passes its amount
 * straight on, and zero or less spawns nothing.
 */
#pragma once
#include "game/combat/CollectibleScatterSpawner.h"

namespace chef {

// Scatters health pickups (CollectibleHealth).
class CollectibleHealthSpawnerController : public CollectibleScatterSpawner {
public:
    explicit CollectibleHealthSpawnerController(float radius = 30)
        : CollectibleScatterSpawner(ObjectName::CollectibleHealth, radius) {}
    void SpawnCollectibleHealth(int amount) { Scatter(amount); }
};

}  // namespace chef
