/*
 * Turns a passive skill's level-up into a change of the hero's stats. SkillBase raises the level
 * and calls OnSkillUpgraded, which reads the new level's entry and passes each matching value to
 * the skill's own formula. Some formulas build on the current stat and so accumulate, others
 * replace it. Health regeneration instead drives the repeating routine of SkillBase.
 */
#include "game/skills/PassiveSkills.h"

#include <cmath>

#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"

namespace chef {

namespace {
// Drops the fraction toward zero: 7.9 gives 7 and -7.9 gives -7.
int Trunc(float v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

// The level argument is not needed, since the skill's own level is already raised when this runs.
// Without an entry or a hero nothing is applied, and it is not made up later.
void StatPassiveSkill::OnSkillUpgraded(SkillType, int) {
    auto items = GetCurrentUpgradeValues();
    PlayerStatBehaviour* holder = PlayerStats();
    if (!items || !holder) return;
    for (const UpgradeData& item : *items)
        if (item.Type == Property()) Apply(*holder, item.Value);
}

void SkillDamageBoost::UpgradeDamageBoost(PlayerStatBehaviour& h, float v) {
    h.SetDamagePercent(h.Stats.IncreasedDamagePercent + v);
}

void SkillMovementSpeed::UpgradeMovement(PlayerStatBehaviour& h, float v) {
    h.SetMovementSpeed((v / 100.0f + 1.0f) * h.Stats.MovementSpeed);
}

void SkillDamageReduction::UpgradeDamageReduction(PlayerStatBehaviour& h, float v) {
    h.SetDamageReduction(h.Stats.DamageReduction + v);
}

void SkillMaxHpBoost::UpgradeMaxHp(PlayerStatBehaviour& h, float v) {
    // The fraction is lost at each raise and the next one builds on the whole number: 110 raised
    // by 25 gives 137 (from 137.5), then 171 (from 171.25).
    h.SetMaxHealth(Trunc((v / 100.0f + 1.0f) * static_cast<float>(h.Stats.MaxHealth)));
}

void SkillCollectionDistance::UpgradeCollectionDistance(PlayerStatBehaviour& h, float v) {
    // Computed from the base reach, so levels do not stack: base 3 with 50 gives 4.5, stored as 4.
    h.SetCollectDistance(static_cast<float>(Trunc((v / 100.0f + 1.0f) * h.Stats.BaseCollectDistance)), {}, false);
}

void SkillSpellEffectRadius::UpgradeSkillEffectRadius(PlayerStatBehaviour& h, float v) { h.SetSpellEffectRadius(v); }

void SkillCooldownReduction::UpgradeCooldownReduction(PlayerStatBehaviour& h, float v) {
    h.SetCooldownPercent(Trunc(h.Stats.CooldownReductionPercent + v));
}

void SkillProjectileCount::UpgradeProjectileCount(PlayerStatBehaviour& h, float v) { h.SetProjectileCount(Trunc(v)); }

void SkillHealthRegeneration::OnSkillUpgraded(SkillType, int) {
    auto items = GetCurrentUpgradeValues();
    if (!items) return;
    for (const UpgradeData& item : *items) {
        if (item.Type == PropertyType::Cooldown) UpgradeCooldown();
        else if (item.Type == PropertyType::HealthRegeneration) UpgradeHealthRegeneration();
    }
}

void SkillHealthRegeneration::UpgradeCooldown() { SetContinuousSkillTime(GetCurrentValue(PropertyType::Cooldown, false)); }

// Starts the routine the first time; on later levels it only passes on the new cooldown.
void SkillHealthRegeneration::UpgradeHealthRegeneration() {
    StartContinuousSkill(GetCurrentValue(PropertyType::Cooldown, false));
}

void SkillHealthRegeneration::ContinuousSkillActivated() {
    PlayerStatBehaviour* holder = PlayerStats();
    if (!holder) return;
    // With 250 maximum health and a value of 3 this is 7.5, so 7 is healed.
    const int amount = Trunc(static_cast<float>(holder->Stats.MaxHealth) * GetCurrentValue(PropertyType::HealthRegeneration, false) / 100.0f);
    _lastHeal = amount;
    holder->ApplyCurrentHealth(amount);
    if (PlayerBehaviour* hero = Player()) {
        hero->ShowFloatingText(amount);
        // Comes after the heal so that the bar is drawn from the new health.
        hero->UpdateHealthBar();
    }
}

}  // namespace chef
