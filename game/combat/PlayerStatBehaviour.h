#pragma once
// The hero's numbers for one run and every change to them: damage and healing (the run
// ends at 0 health), experience and levels (by the experience curve), and the stats the
// passive skills raise. Each setter announces the property it changed, so skills can
// recompute their values.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/skills/SkillTypes.h"

namespace chef {

class PlayerCollisionBehaviour;
class InGamePanel;

struct Stats {
    int MaxHealth = 0;
    int CurrentHealth = 0;
    float MovementSpeed = 0;
    float DamageReduction = 0;  // percent of incoming damage removed
    float IncreaseSpellEffectRadiusPercent = 0;
    float CooldownReductionPercent = 0;
    int ProjectileCount = 0;
    float IncreasedDamagePercent = 0;
    float BaseCollectDistance = 1;  // the reach the hero starts with
    float CollectDistance = 1;
    int CurrentExp = 0;
    int Level = 1;
};

class PlayerStatBehaviour : public engine::Component {
public:
    using OnChanged = std::function<void()>;
    static constexpr float kDistanceBuffSeconds = 15.0f;  // real time, so the buff runs out during the skill choice

    PlayerStatBehaviour(int maxHealth = 100, int movementSpeed = 5, PlayerCollisionBehaviour* collector = nullptr);

    chef::Stats Stats;
    engine::Event<PropertyType> StatChanged;

    void SetMaxHealth(int value, OnChanged onChanged = {});
    void SetDamagePercent(float value, OnChanged onChanged = {});
    void SetSpellEffectRadius(float value, OnChanged onChanged = {});
    void SetProjectileCount(int value, OnChanged onChanged = {});
    void SetCooldownPercent(int value, OnChanged onChanged = {});
    void SetDamageReduction(float value, OnChanged onChanged = {});
    void SetMovementSpeed(float value, OnChanged onChanged = {});
    // A reach buff (isDistanceBuff) sets the reach for 15 seconds, then restores the
    // reach it replaced.
    void SetCollectDistance(float value, OnChanged onChanged = {}, bool isDistanceBuff = false);

    // Negative values are damage, reduced by DamageReduction; 0 health ends the run.
    void ApplyCurrentHealth(int value, OnChanged onChanged = {});
    // True when at least one level was gained; overflow experience carries on.
    bool TryIncreaseLevelByAddExp(int exp, OnChanged onChanged = {});
    float GetNormalizedHealth() const;
    void Initialize();

    // The collection trigger; set before the holder wakes, or found among the children.
    void SetCollector(PlayerCollisionBehaviour* collector);

    void Awake() override;

private:
    void ScaleCollector(float value);
    void RestoreCollectDistance(float previous, OnChanged onChanged);

    int _maxHealth;
    int _movementSpeed;
    engine::Ref<PlayerCollisionBehaviour> _collector;
    engine::Ref<InGamePanel> _inGamePanel;
};

}  // namespace chef
