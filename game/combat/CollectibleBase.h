#pragma once
// Pickups: pooled objects lying on the ground, spinning, until the hero's reach touches
// them. Experience and reach buffs hop up, grant their effect, fly to the hero and
// shrink away; health pops bigger, shrinks and then heals. A pickup returns to the pool
// by deactivating itself.
//
// Every pickup has a trigger sphere tagged "Collectible" on CollectibleBase::kLayer.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace chef {

enum class Collectible : int { Experience = 0, DistanceBuff = 1, MaxHealth = 2, Health = 3, MovementSpeed = 4 };

class CollectibleBase : public engine::Component {
public:
    static constexpr int kLayer = 10;
    static constexpr const char* kTag = "Collectible";
    static constexpr float kSpinDegrees = 10.0f;        // per frame, not per second
    static constexpr float kBuffSpinDegrees = 5.0f;     // per frame, for reach buffs
    static constexpr float kHopHeight = 2.5f;           // world units
    static constexpr float kHopSeconds = 0.5f;
    static constexpr float kPopScale = 1.25f;
    static constexpr float kPopSeconds = 0.25f;         // each way
    static constexpr float kArrivalDistance = 0.5f;     // from the point above the hero
    static constexpr float kFlightHeight = 1.0f;        // above the hero's origin
    static constexpr float kShrinkSeconds = 0.35f;
    static constexpr float kDefaultSpeed = 10.0f;       // world units per second of flight

    explicit CollectibleBase(Collectible type) : CollectibleType(type) {}

    Collectible CollectibleType;
    // The effect was granted and it is on its way (experience, reach), or done (health).
    bool Collected = false;

    // A random whole-degree turn about the vertical axis, placed at `position` (world).
    void StartMotion(const engine::Vector3& position);
    void Initialize(const engine::Vector3& position) { StartMotion(position); }
    // withScale: the health pop. Without: the hop (ignored once it has started); the
    // effect is granted (onComplete) when the hop ends, before the flight.
    void Collect(bool withScale, std::function<void()> onComplete);

    bool IsFollowing() const { return _isFollow; }
    bool IsMoveAnimationPlayed() const { return _isMoveAnimationPlayed; }
    float Speed() const { return _speed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Arrive();

    engine::Vector3 _initialScale{1, 1, 1};
    float _speed = kDefaultSpeed;
    bool _isFollow = false;
    bool _isMoveAnimationPlayed = false;
    engine::Tween _moveTween;
    std::function<void()> _onCollected;  // what Collect grants when the hop or pop ends
};

class CollectibleExperienceBehaviour : public CollectibleBase {
public:
    explicit CollectibleExperienceBehaviour(int expIncome = 1)
        : CollectibleBase(Collectible::Experience), ExpIncome(expIncome) {}
    int ExpIncome;
};

class CollectibleHealthBehaviour : public CollectibleBase {
public:
    explicit CollectibleHealthBehaviour(int amount = 10)
        : CollectibleBase(Collectible::Health), HealthIncreaseAmount(amount) {}
    int HealthIncreaseAmount;
};

class CollectibleDistanceBuffBehaviour : public CollectibleBase {
public:
    explicit CollectibleDistanceBuffBehaviour(float amount = 10)
        : CollectibleBase(Collectible::DistanceBuff), DistanceIncreaseAmount(amount) {}
    // The reach set for the buff's 15 seconds (not added to the present reach).
    float DistanceIncreaseAmount;
};

}  // namespace chef
