#include "game/combat/PlayerCollisionBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace chef {

using namespace engine;

void PlayerCollisionBehaviour::SetScale(const Vector3& scale) { GetTransform().SetLocalScale(scale); }

void PlayerCollisionBehaviour::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(CollectibleBase::kTag)) return;
    auto* collectible = other.GetGameObject().GetComponentInParent<CollectibleBase>();
    if (!collectible || collectible->Collected) return;
    Ref<PlayerCollisionBehaviour> self(this);
    switch (collectible->CollectibleType) {
        case Collectible::Experience:
            if (auto* exp = dynamic_cast<CollectibleExperienceBehaviour*>(collectible))
                exp->Collect(false, [self, exp] {
                    if (PlayerCollisionBehaviour* me = self.Get()) me->ExperienceCollected.Raise(*exp);
                    AnyCollected.Raise(Collectible::Experience);
                });
            break;
        case Collectible::DistanceBuff:
            if (auto* buff = dynamic_cast<CollectibleDistanceBuffBehaviour*>(collectible))
                buff->Collect(false, [self, buff] {
                    if (PlayerCollisionBehaviour* me = self.Get()) me->CollectDistanceBuffCollected.Raise(*buff);
                    AnyCollected.Raise(Collectible::DistanceBuff);
                });
            break;
        case Collectible::Health:
            if (auto* health = dynamic_cast<CollectibleHealthBehaviour*>(collectible))
                health->Collect(true, [self, health] {
                    if (PlayerCollisionBehaviour* me = self.Get()) me->HealthCollected.Raise(*health);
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
