#pragma once
// engine/physics: colliders on the ground plane in a uniform spatial grid,
// trigger contacts, layer masks, overlap queries, the character-movement
// component and the path agent. Depends on engine/core only.
//
// Physics is the static front of the live PhysicsWorld: every call goes to
// PhysicsWorld::Current() and does nothing (finds nothing) without one.

#include <span>
#include <vector>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PathAgent.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
public:
    static constexpr int kAllLayers = LayerMask::kEverything;

    // See PhysicsWorld::OverlapSphere: clears `out`, fills it, returns the count.
    static int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out,
                             QueryTriggers triggers = QueryTriggers::Collide);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SyncTransforms();
};

}  // namespace engine
