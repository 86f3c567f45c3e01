#pragma once
// The hero's collection reach: a trigger sphere on a child of the hero whose uniform
// scale is the reach. A pickup that enters it is collected by kind, and the matching
// event is raised once the pickup's animation has granted its effect.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/combat/CollectibleBase.h"

namespace chef {

class PlayerCollisionBehaviour : public engine::Component {
public:
    static constexpr int kLayer = 11;

    engine::Event<CollectibleExperienceBehaviour&> ExperienceCollected;
    engine::Event<CollectibleDistanceBuffBehaviour&> CollectDistanceBuffCollected;
    engine::Event<CollectibleHealthBehaviour&> HealthCollected;
    // Any of the three, for run statistics.
    static inline engine::Event<Collectible> AnyCollected;

    void SetScale(const engine::Vector3& scale);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace chef
