/*
 * Forwards each call to the current PhysicsWorld, looked up anew every time so that no pointer
 * outlives it.
 */
#include "engine/physics/Physics.h"

namespace engine {

int Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out,
                           QueryTriggers triggers) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) return world->OverlapSphere(center, radius, layerMask, out, triggers);
    // Drops results left from an earlier call, as the world's own query does.
    out.clear();
    return 0;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world, the entries of results stay as they were; read only as many as the returned
    // count.
    return world ? world->OverlapSphereNonAlloc(center, radius, results, layerMask, triggers) : 0;
}

// The setting lives in the world: without one it is lost, and a new world starts with all layers
// colliding.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

// Queries read the shapes filed at the last sync, so call this to have them see transforms moved
// since then.
void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace engine
