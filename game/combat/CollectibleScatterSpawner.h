#pragma once
// Scatters one kind of pickup over the square from -radius to radius around the world
// origin: 50 when the first skill of a run is chosen, and as many as the stage timer
// asks for at each new enemy kind.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/combat/ObjectPoolItem.h"

namespace chef {

class BaseStat;

class CollectibleScatterSpawner : public engine::Component {
public:
    static constexpr int kFirstSkillAmount = 50;
    static constexpr float kHeight = 0.75f;

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    ObjectName Kind() const { return _kind; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    CollectibleScatterSpawner(ObjectName kind, float radius) : _kind(kind), _radius(radius) {}
    void Scatter(int amount);

private:
    void OnFirstSkillSelectedChanged();

    ObjectName _kind;
    float _radius;
    // The stat subscribed to; the store may replace the stat objects when it loads.
    std::weak_ptr<BaseStat> _stat;
    engine::EventHandle _changedHandle;
};

}  // namespace chef
