#pragma once
// The hero's collection reach: a trigger sphere on a child of the hero whose uniform
// scale is the reach. A pickup that enters it is collected by kind, and the matching
// event is raised once the pickup's animation has granted its effect.
#include <cstdint>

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

    PlayerCollisionBehaviour();
    ~PlayerCollisionBehaviour() override;

    void SetScale(const engine::Vector3& scale);
    void OnTriggerEnter(engine::Collider& other) override;

    // The live behaviour with this instance id, or null once it is gone. A pickup's grant
    // runs a while after the touch and holds the id rather than a weak reference: an id
    // and a pointer fit in a callback's own storage, so a collection allocates nothing.
    static PlayerCollisionBehaviour* Find(std::uint64_t instanceId);
};

}  // namespace chef
