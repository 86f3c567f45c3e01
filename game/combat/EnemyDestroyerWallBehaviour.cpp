/*
 * Switches off an object carrying the enemy tag when it enters the trigger; other colliders pass
 * through without any effect.
 */
#include "game/combat/EnemyDestroyerWallBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyBehaviour.h"

namespace chef {

void EnemyDestroyerWallBehaviour::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (object.CompareTag(EnemyBehaviour::kTag)) object.SetActive(false);
}

}  // namespace chef
