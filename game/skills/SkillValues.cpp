/*
 * Turns skill tables into the values and texts shown for a skill. A value is first looked up by
 * level and property, then adjusted by the hero's passive stats, and finally rounded or written as
 * text. The functions hold no state, so the order of calls is up to the caller.
 */
#include "game/skills/SkillValues.h"

#include <cmath>
#include <cstdio>

#include "game/skills/SkillKinds.h"

namespace chef {

namespace {

constexpr const char* kCurrentColor = "#FFA500";
constexpr const char* kUpgradeColor = "#00FF00";

const char* SignOf(PropertyType type) { return type == PropertyType::Cooldown ? "-" : "+"; }

}  // namespace

// The scan does not stop at the first match, so a later fitting entry replaces an earlier one.
// With Damage 10 at level 1, 14 at level 3 and 20 at level 5, a bound of 4 gives 14. Table order
// decides, not the highest level.
float LookupValue(const std::vector<UpgradeDataClass>& table, int levelBound, PropertyType type) {
    const UpgradeDataClass* found = nullptr;
    for (const UpgradeDataClass& entry : table) {
        if (entry.Level > levelBound) continue;
        for (const UpgradeData& item : entry.DataList)
            if (item.Type == type) {
                found = &entry;
                break;
            }
    }
    if (!found) return 0;
    for (const UpgradeData& item : found->DataList)
        if (item.Type == type) return item.Value;
    return 0;
}

float AdjustByPassives(SkillType own, PropertyType type, float v, const PassiveStats& stats) {
    switch (own) {
        case SkillType::SkillDamageBoostPassive:
        case SkillType::SkillMovementSpeedPassive:
        case SkillType::SkillSpellEffectRadiusPassive:
        case SkillType::SkillCooldownReductionPassive:
        case SkillType::SkillProjectileCountPassive: return v;
        default: break;
    }
    switch (type) {
        case PropertyType::Damage: return v + stats.IncreasedDamagePercent / 100.0f * v;
        // The negative divisor turns the percentage into a subtraction: a cooldown of 5 with 20
        // percent gives 4. Nothing is clamped here, so 100 percent gives 0.
        case PropertyType::Cooldown: return v + stats.CooldownReductionPercent / -100.0f * v;
        case PropertyType::EffectRadius: return v + stats.IncreaseSpellEffectRadiusPercent / 100.0f * v;
        case PropertyType::ProjectileCount: return v + static_cast<float>(stats.ProjectileCount);
        default: return v;
    }
}

int WholeHitDamage(float damage) {
    // Only a value with a fraction is raised, so 12.0 stays 12.
    const float whole = std::trunc(damage);
    return static_cast<int>(damage != whole ? std::ceil(damage) : whole);
}

const UpgradeDataClass* EntryAtLevel(const std::vector<UpgradeDataClass>& table, int level) {
    for (const UpgradeDataClass& entry : table)
        if (entry.Level == level) return &entry;
    return nullptr;
}

std::string FormatGeneral(float value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[32];
    // Seven digits hide float noise, so 0.1f prints as 0.1. Numbers too long for that switch to an
    // exponent: 12345678 prints as 1.234568E+07.
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

std::string FormatPropertyText(PropertyType type, float current, float next, bool isPercentage) {
    const char* sign = SignOf(type);
    const char* unit = isPercentage ? "%" : "";
    std::string text = PropertyDisplayName(type) + ":";
    text += "\n <color=";
    text += kCurrentColor;
    text += ">";
    text += sign + FormatGeneral(current) + unit + "</color>";
    text += " <color=";
    text += kUpgradeColor;
    text += ">";
    // The sign comes from the property type and the number is the absolute difference, so a
    // Cooldown from 3 to 2.5 reads "- 0.5".
    text += std::string(sign) + " " + FormatGeneral(std::fabs(next - current)) + unit + "</color>";
    return text;
}

std::string FormatInitialPassiveText(PropertyType type, float next, bool isPercentage) {
    return PropertyDisplayName(type) + ":\n " + SignOf(type) + FormatGeneral(next) + (isPercentage ? "%" : "");
}

}  // namespace chef
