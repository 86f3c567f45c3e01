#pragma once
// game/skills: the hero's sixteen skills, their data tables, the offers made on a
// level-up, the skill bar and the upgrade popup. Builds on game/combat (hero, stats,
// enemies, the pool), game/run (the level), navigation and the engine; nothing in
// engine/ or navigation/ may include from here.
//
// Names and kinds of the two enums of SkillTypes.h: the member names are what the
// data files spell and what the property texts show.

#include <optional>
#include <string>
#include <string_view>

#include "game/skills/SkillTypes.h"

namespace chef {

constexpr int kSkillTypeCount = 16;
constexpr int kPropertyTypeCount = 13;

std::string_view ToString(SkillType type);
std::string_view ToString(PropertyType type);
std::optional<SkillType> SkillTypeFromString(std::string_view name);
std::optional<PropertyType> PropertyTypeFromString(std::string_view name);

// Passive skills take 0..8, active skills 9..15.
constexpr bool IsActiveKind(SkillType type) { return static_cast<int>(type) >= 9; }

// Skills that run the timed activation routine: every active skill but the penne pasta
// (a permanent ring) and, of the passives, health regeneration.
constexpr bool IsTimedSkill(SkillType type) {
    return (IsActiveKind(type) && type != SkillType::SkillPennePastaActive) ||
           type == SkillType::SkillHealthRegenerationPassive;
}

// The member name with a blank before every capital but the first: "Effect Radius".
std::string PropertyDisplayName(PropertyType type);

}  // namespace chef
