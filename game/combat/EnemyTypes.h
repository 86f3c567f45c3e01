#pragma once
// The small enums of the enemies. WeaponType and CollectibleExperienceLevel members are
// spelled exactly like the pool kinds they turn into (ObjectName), which is how an enemy
// finds its weapon and its experience drop in the pool.
#include <optional>
#include <string_view>

#include "game/combat/ObjectPoolItem.h"

namespace chef {

enum class EnemyType : int { Normal = 0, Boss = 1 };

enum class WeaponType : int {
    None = 0,
    Axe = 1,
    BaseballBit = 2,
    Cleaver = 3,
    Hatchet = 4,
    Katana = 5,
    Knife01 = 6,
    Knife02 = 7,
    ThrowingKnife02 = 8,
};
constexpr int kWeaponTypeCount = 9;

enum class CollectibleExperienceLevel : int {
    LowExperienceLevel = 0,
    IntermediateExperienceLevel = 1,
    HighExperienceLevel = 2,
};
constexpr int kExperienceLevelCount = 3;

enum class AnimationType : int { Run = 0, Attack = 1 };

std::string_view ToString(WeaponType type);
std::string_view ToString(CollectibleExperienceLevel level);
std::optional<WeaponType> WeaponTypeFromString(std::string_view name);
std::optional<CollectibleExperienceLevel> ExperienceLevelFromString(std::string_view name);

// The pool kind of the same member name; nothing for WeaponType::None.
std::optional<ObjectName> PoolKindOf(WeaponType type);
ObjectName PoolKindOf(CollectibleExperienceLevel level);

}  // namespace chef
