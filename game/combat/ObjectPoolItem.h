#pragma once
// The kinds of pooled objects and one pool entry per kind. Other code asks the pool
// for objects by ObjectName; the weapon and experience members are spelled exactly
// like the enemies' WeaponType and CollectibleExperienceLevel members, because
// enemies turn those into pool kinds by member name (ObjectNameFromString).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace chef {

enum class ObjectName : int {
    Apple = 0,
    Banana = 1,
    Broccoli = 2,
    Carrot = 3,
    ChilliPepper = 4,
    Cucumber = 5,
    Eggplant = 6,
    Lemon = 7,
    Mushroom = 8,
    Orange = 9,
    Pear = 10,
    Pineapple = 11,
    Potato = 12,
    Pumpkin = 13,
    Strawberry = 14,
    Tomato = 15,
    Watermelon = 16,
    DamageText = 17,
    BloodSplash = 18,
    CollectibleHealth = 19,
    LowExperienceLevel = 20,
    IntermediateExperienceLevel = 21,
    HighExperienceLevel = 22,
    Axe = 23,
    BaseballBit = 24,
    Cleaver = 25,
    Hatchet = 26,
    Katana = 27,
    Knife01 = 28,
    Knife02 = 29,
    ThrowingKnife02 = 30,
    MeatHammer = 31,
    MeatHammerPoof = 32,
    KetchupBottle = 33,
    KetchupLiquid = 34,
    CollectibleDistanceBuff = 35,
    ChefKnife = 36,
    // The skills' one-shot effects and the falling meteor.
    KetchupBurst = 37,
    Meateor = 38,
    MeateorImpact = 39,
};

constexpr int kObjectNameCount = 40;

// Member names in value order.
extern const std::array<std::string_view, kObjectNameCount> kObjectNames;

std::string_view ToString(ObjectName name);
// The member of that exact name, or nothing.
std::optional<ObjectName> ObjectNameFromString(std::string_view name);
// Enemy characters are the first seventeen kinds.
constexpr bool IsEnemyKind(ObjectName name) { return static_cast<int>(name) <= static_cast<int>(ObjectName::Watermelon); }

// One kind of the pool. The template is a prefab: a builder registered with
// engine::Resources under `ObjectToPool`.
struct ObjectPoolItem {
    chef::ObjectName ObjectName = chef::ObjectName::Apple;
    std::string ObjectToPool;
    // Copies made when the pool is created.
    int AmountToPool = 0;
    // The copies, in creation order; owned by the World, parented under the pool.
    std::vector<engine::Ref<engine::GameObject>> PooledObjects;
    // A copy handed out again has its particle systems set back to those of a new copy
    // first, so that it plays exactly as its first time (the skills' bursts look the same
    // on every hit) rather than going on from where its last play left the random spread.
    bool RestartParticles = false;
};

}  // namespace chef
