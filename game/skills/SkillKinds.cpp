/*
 * Converts the skill and property enums to and from the names used in data, and makes readable
 * property labels. Both directions share one table per enum, through NameAt and IndexOf, so a name
 * written out reads back as the same value.
 */
#include "game/skills/SkillKinds.h"

#include <array>
#include <cctype>

namespace chef {

namespace {

// The position in the table is the enum's number, so reordering either one alone would give skills
// each other's names.
constexpr std::array<std::string_view, kSkillTypeCount> kSkillNames = {
    "SkillDamageBoostPassive",     "SkillMovementSpeedPassive",      "SkillDamageReductionPassive",
    "SkillHealthRegenerationPassive", "SkillMaxHpBoostPassive",      "SkillCollectionDistancePassive",
    "SkillSpellEffectRadiusPassive", "SkillCooldownReductionPassive", "SkillProjectileCountPassive",
    "SkillPennePastaActive",       "SkillMeateorActive",             "SkillMeatHammersActive",
    "SkillHomingKetchupActive",    "SkillStoveActive",               "SkillChefKnivesActive",
    "SkillFireBreathActive",
};

// Follows the numbering of PropertyType in the same way.
constexpr std::array<std::string_view, kPropertyTypeCount> kPropertyNames = {
    "None",          "Damage",    "Cooldown",       "EffectRadius",      "HealthRegeneration",
    "CollectionDistance", "ProjectileCount", "MaxHp", "ProjectileSpeed", "JumpCount",
    "MovementSpeed", "CooldownReduction", "DamageReduction",
};

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    // Testing both ends lets a value cast from a bad number give "?" instead of reading outside
    // the table.
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : std::string_view("?");
}

// An exact, case-sensitive search that returns the first match.
template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(SkillType type) { return NameAt(kSkillNames, static_cast<int>(type)); }
std::string_view ToString(PropertyType type) { return NameAt(kPropertyNames, static_cast<int>(type)); }

std::optional<SkillType> SkillTypeFromString(std::string_view name) {
    if (auto i = IndexOf(kSkillNames, name)) return static_cast<SkillType>(*i);
    return std::nullopt;
}

std::optional<PropertyType> PropertyTypeFromString(std::string_view name) {
    if (auto i = IndexOf(kPropertyNames, name)) return static_cast<PropertyType>(*i);
    return std::nullopt;
}

std::string PropertyDisplayName(PropertyType type) {
    std::string out;
    for (char c : ToString(type)) {
        // The cast is needed because isupper is undefined for negative char values.
        if (std::isupper(static_cast<unsigned char>(c))) out += ' ';
        out += c;
    }
    // Drops the blank put before the first capital: "MaxHp" becomes " Max Hp", then "Max Hp".
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return out;
}

}  // namespace chef
