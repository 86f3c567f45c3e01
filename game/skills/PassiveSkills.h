#pragma once
// The nine passive skills. Eight apply their level's table entry to one stat of the
// hero each time they level up (the active skills read those stats through the passive
// adjustment, the hero reads them directly); health regeneration heals a share of the
// maximum health at every interval.

#include "game/skills/SkillBase.h"

namespace chef {

// A stat passive: applies each item of its property in the new level's entry.
class StatPassiveSkill : public SkillBase {
public:
    using SkillBase::SkillBase;

protected:
    void OnSkillUpgraded(SkillType skillType, int level) override;
    virtual PropertyType Property() const = 0;
    virtual void Apply(PlayerStatBehaviour& holder, float value) = 0;
};

// percentage points added to all skill damage
class SkillDamageBoost final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::Damage; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeDamageBoost(holder, value); }

private:
    void UpgradeDamageBoost(PlayerStatBehaviour& holder, float value);
};

// percentage raise of the current movement speed (raises compound)
class SkillMovementSpeed final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::MovementSpeed; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeMovement(holder, value); }

private:
    void UpgradeMovement(PlayerStatBehaviour& holder, float value);
};

// percentage points added to the damage reduction
class SkillDamageReduction final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::DamageReduction; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeDamageReduction(holder, value); }

private:
    void UpgradeDamageReduction(PlayerStatBehaviour& holder, float value);
};

// percentage raise of the current maximum health (raises compound); health itself stays
class SkillMaxHpBoost final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::MaxHp; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeMaxHp(holder, value); }

private:
    void UpgradeMaxHp(PlayerStatBehaviour& holder, float value);
};

// total percentage over the starting reach (not cumulative)
class SkillCollectionDistance final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::CollectionDistance; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeCollectionDistance(holder, value); }

private:
    void UpgradeCollectionDistance(PlayerStatBehaviour& holder, float value);
};

// total percentage added to skill radii (replaces the previous value)
class SkillSpellEffectRadius final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::EffectRadius; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeSkillEffectRadius(holder, value); }

private:
    void UpgradeSkillEffectRadius(PlayerStatBehaviour& holder, float value);
};

// percentage points added to the cooldown reduction; the stored total is whole
class SkillCooldownReduction final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::CooldownReduction; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeCooldownReduction(holder, value); }

private:
    void UpgradeCooldownReduction(PlayerStatBehaviour& holder, float value);
};

// total extra projectiles (replaces the previous value)
class SkillProjectileCount final : public StatPassiveSkill {
public:
    using StatPassiveSkill::StatPassiveSkill;

protected:
    PropertyType Property() const override { return PropertyType::ProjectileCount; }
    void Apply(PlayerStatBehaviour& holder, float value) override { UpgradeProjectileCount(holder, value); }

private:
    void UpgradeProjectileCount(PlayerStatBehaviour& holder, float value);
};

// Heals trunc(MaxHealth x HealthRegeneration / 100) at every interval (its Cooldown,
// shortened by cooldown reduction), the first time at once when picked.
class SkillHealthRegeneration final : public SkillBase {
public:
    using SkillBase::SkillBase;
    // The amount of the last heal.
    int LastHeal() const { return _lastHeal; }

protected:
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    void UpgradeCooldown();
    void UpgradeHealthRegeneration();
    int _lastHeal = 0;
};

}  // namespace chef
