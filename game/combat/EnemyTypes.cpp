/*
 * Converts the enemy enums to and from their names through two tables indexed by enum value. The
 * same names lead on to the pool: PoolKindOf turns a member into text and looks that text up as an
 * ObjectName. Renaming a member therefore means changing its table entry and the pool kind
 * together.
 */
#include "game/combat/EnemyTypes.h"

#include <array>

namespace chef {

namespace {

// The order must follow the enum values, since position is the only link between them.
constexpr std::array<std::string_view, kWeaponTypeCount> kWeaponNames = {
    "None", "Axe", "BaseballBit", "Cleaver", "Hatchet", "Katana", "Knife01", "Knife02", "ThrowingKnife02",
};
constexpr std::array<std::string_view, kExperienceLevelCount> kExperienceNames = {
    "LowExperienceLevel", "IntermediateExperienceLevel", "HighExperienceLevel",
};

// Needs an exact match, including case; an unknown name gives nullopt.
template <class Enum, std::size_t N>
std::optional<Enum> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(WeaponType type) {
    const auto i = static_cast<std::size_t>(type);
    // A negative value becomes a huge index in the cast, so this one comparison catches both ends.
    return i < kWeaponNames.size() ? kWeaponNames[i] : std::string_view("?");
}

std::string_view ToString(CollectibleExperienceLevel level) {
    const auto i = static_cast<std::size_t>(level);
    return i < kExperienceNames.size() ? kExperienceNames[i] : std::string_view("?");
}

std::optional<WeaponType> WeaponTypeFromString(std::string_view name) { return Find<WeaponType>(kWeaponNames, name); }

std::optional<CollectibleExperienceLevel> ExperienceLevelFromString(std::string_view name) {
    return Find<CollectibleExperienceLevel>(kExperienceNames, name);
}

std::optional<ObjectName> PoolKindOf(WeaponType type) {
    if (type == WeaponType::None) return std::nullopt;
    return ObjectNameFromString(ToString(type));
}

ObjectName PoolKindOf(CollectibleExperienceLevel level) {
    // The two enums share the member names, so the lookup cannot miss.
    return ObjectNameFromString(ToString(level)).value_or(ObjectName::LowExperienceLevel);
}

}  // namespace chef
