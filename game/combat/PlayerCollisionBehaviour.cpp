#include "game/combat/PlayerCollisionBehaviour.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace chef {

using namespace engine;

namespace {
// Every behaviour constructed and not yet destroyed (one per hero). Never freed, so a
// behaviour destroyed by a static destructor still finds it.
std::vector<PlayerCollisionBehaviour*>& Live() {
    static auto* live = new std::vector<PlayerCollisionBehaviour*>();
    return *live;
}
}  // namespace

PlayerCollisionBehaviour::PlayerCollisionBehaviour() { Live().push_back(this); }

PlayerCollisionBehaviour::~PlayerCollisionBehaviour() { std::erase(Live(), this); }

PlayerCollisionBehaviour* PlayerCollisionBehaviour::Find(std::uint64_t instanceId) {
    for (PlayerCollisionBehaviour* p : Live())
        if (p->InstanceId() == instanceId && !p->IsDestroyed()) return p;
    return nullptr;
}

void PlayerCollisionBehaviour::SetScale(const Vector3& scale) { GetTransform().SetLocalScale(scale); }

void PlayerCollisionBehaviour::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(CollectibleBase::kTag)) return;
    auto* collectible = other.GetGameObject().GetComponentInParent<CollectibleBase>();
    if (!collectible || collectible->Collected) return;
    // The grants run from the pickup's own tweens, which die with the pickup: the pickup
    // pointer stays good, the hero is looked up again by id.
    const std::uint64_t self = InstanceId();
    switch (collectible->CollectibleType) {
        case Collectible::Experience:
            if (auto* exp = dynamic_cast<CollectibleExperienceBehaviour*>(collectible))
                exp->Collect(false, [self, exp] {
                    if (PlayerCollisionBehaviour* me = Find(self)) me->ExperienceCollected.Raise(*exp);
                    AnyCollected.Raise(Collectible::Experience);
                });
            break;
        case Collectible::DistanceBuff:
            if (auto* buff = dynamic_cast<CollectibleDistanceBuffBehaviour*>(collectible))
                buff->Collect(false, [self, buff] {
                    if (PlayerCollisionBehaviour* me = Find(self)) me->CollectDistanceBuffCollected.Raise(*buff);
                    AnyCollected.Raise(Collectible::DistanceBuff);
                });
            break;
        case Collectible::Health:
            if (auto* health = dynamic_cast<CollectibleHealthBehaviour*>(collectible))
                health->Collect(true, [self, health] {
                    if (PlayerCollisionBehaviour* me = Find(self)) me->HealthCollected.Raise(*health);
                    AnyCollected.Raise(Collectible::Health);
                });
            break;
        case Collectible::MaxHealth:
        case Collectible::MovementSpeed:
            // Kinds the hero does not pick up: they stay where they lie.
            break;
    }
}

}  // namespace chef
