#pragma once
// A trigger volume placed in a level: an enemy that walks into it returns to the pool at
// once, with no reward.
#include "engine/core/Component.h"

namespace chef {

class EnemyDestroyerWallBehaviour : public engine::Component {
public:
    static constexpr int kLayer = 13;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace chef
