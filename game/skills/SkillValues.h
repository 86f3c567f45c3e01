#pragma once
// The value rules of skills, as plain functions of a table, a level and the hero's
// passive stats, so that SkillBase, the popup texts and the tests share one copy.

#include <string>
#include <vector>

#include "game/skills/SkillData.h"

namespace chef {

// The four numbers of the hero's stat record that adjust skill values.
struct PassiveStats {
    float IncreasedDamagePercent = 0;
    float CooldownReductionPercent = 0;
    float IncreaseSpellEffectRadiusPercent = 0;
    int ProjectileCount = 0;
};

// Shortest interval of a timed skill, in seconds of scaled time. A cooldown reduced to
// this or below (cooldown reduction of 100 % or more) fires at this pace instead, so the
// activation loop can never run without end within one frame.
constexpr float kMinimumCooldown = 0.1f;

// The value of `type` in the last entry (table order) whose Level is at most
// `levelBound` and whose list holds `type`; its first such item. 0 when no entry at or
// below the bound lists it (a property the table never mentions reads as 0).
float LookupValue(const std::vector<UpgradeDataClass>& table, int levelBound, PropertyType type);

// The table value `v` of property `type` of skill `own`, adjusted by the passive stats.
// The five passives whose stat the adjustment reads keep their own values unchanged.
float AdjustByPassives(SkillType own, PropertyType type, float v, const PassiveStats& stats);

// Whole hit points per hit: a fractional damage is rounded up (12.2 gives 13).
int WholeHitDamage(float damage);

// The first entry whose Level equals `level`, or null.
const UpgradeDataClass* EntryAtLevel(const std::vector<UpgradeDataClass>& table, int level);

// A number in the general format of the property texts: up to seven significant
// digits, no trailing zeros, '.' as decimal separator ("13.42", "-3", "0.5").
std::string FormatGeneral(float value);

// "Cooldown:\n <color=#FFA500>-3</color> <color=#00FF00>- 0.5</color>" for a property
// whose value goes from `current` to `next`.
std::string FormatPropertyText(PropertyType type, float current, float next, bool isPercentage);
// "Damage:\n +10%" for a passive skill that is not owned yet.
std::string FormatInitialPassiveText(PropertyType type, float next, bool isPercentage);

}  // namespace chef
