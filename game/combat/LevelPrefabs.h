#pragma once
// The combat world's editor data and the prefabs built from it.
//
//   assets/enemies.json        the hero's stats, the damage number colours and every
//                              enemy kind's stats, look colours and weapon
//   assets/collectibles.json   pickup amounts
//   assets/levels/*.json       one level each: sky, floor, arena size, obstacles,
//                              destroyer walls, the enemy table and boss, the spawn
//                              interval and the scatter spawners' radii
//
// LoadCombatData validates everything once and throws AssetError with one message naming
// the file and the field ("assets/levels/kitchen.json: enemies[2].kind: unknown enemy
// kind 'Tomatoo'"). RegisterCombatPrefabs then registers with engine::Resources:
//   "Pool/<kind>"           the seventeen enemies, the eight weapons, BloodSplash and the
//                           five pickups (the pool's templates)
//   "Levels/Level_<name>"   one level per level file: the level root (LevelBehaviour and
//                           its stage controller), floor, walls, the hero, the enemy
//                           spawner, the two scatter spawners and the experience parent
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemySpawnerController.h"
#include "game/combat/ObjectPoolItem.h"

namespace engine {
class PhysicsWorld;
}

namespace chef {

class AssetDocument;
class LevelBehaviour;

constexpr int kEnemyKindCount = 17;
constexpr const char* kLevelPrefabPrefix = "Levels/Level_";
constexpr const char* kPoolPrefabPrefix = "Pool/";

// Physics layers of the combat world (the hero, enemies, pickups and destroyer walls keep
// theirs as kLayer in their own headers). Skills are free to use layers from 14 on.
struct CombatLayers {
    static constexpr int ArenaWall = 12;  // blocks the hero; enemies walk through to get in
    static constexpr int FirstFree = 14;
};

struct HeroSettings {
    int MaxHealth = 100;
    int MovementSpeed = 2;        // see PlayerBehaviour::kStepFactor
    float CollectDistance = 2.5f; // the reach trigger's starting scale, world units
    float Radius = 0.45f;
};

struct PickupSettings {
    // ExpIncome by CollectibleExperienceLevel.
    std::array<int, kExperienceLevelCount> ExpIncome = {1, 3, 8};
    int HealthIncreaseAmount = 20;
    float DistanceIncreaseAmount = 14.0f;
};

// A box in the level: solid level geometry, or a destroyer wall's trigger volume.
struct LevelBox {
    engine::Vector3 Position{0, 0, 0};  // centre on the ground (y is the bottom)
    engine::Vector3 Size{1, 1, 1};
    float Yaw = 0;                      // degrees
    engine::Color Color = engine::Color::White();
};

struct LevelSettings {
    std::string Name;   // "Kitchen": the asset is "Levels/Level_Kitchen"
    std::string File;   // as errors name it
    engine::SkyGradient Sky;
    engine::Color Floor = engine::Color::FromHex(0xD9CBB0);
    engine::Color FloorAccent = engine::Color::FromHex(0xC9B899);
    engine::Color Walls = engine::Color::FromHex(0x8C6E54);
    float ArenaHalfSize = 55;  // the walls stand at +-this on x and z
    EnemyData Enemies;
    float SpawnInterval = EnemySpawnerController::kDefaultInterval;
    int MaxEnemies = 0;  // the spawner's cap on the field ("maxEnemies"); 0: none
    float HealthSpawnerRadius = 40;
    float DistanceBuffSpawnerRadius = 40;
    std::vector<LevelBox> Obstacles;
    std::vector<LevelBox> DestroyerWalls;
};

struct CombatData {
    HeroSettings Hero;
    std::array<EnemySettings, kEnemyKindCount> Enemies;
    PickupSettings Pickups;
    std::vector<LevelSettings> Levels;
};

// Parsing, one document at a time (tests use these with AssetDocument::Parse).
void ParseEnemyCatalog(const AssetDocument& document, CombatData& data);
PickupSettings ParsePickups(const AssetDocument& document);
// Needs the enemy catalog to tell bosses from normal kinds.
LevelSettings ParseLevel(const AssetDocument& document, const CombatData& data);

// Reads enemies.json, collectibles.json and every levels/*.json under `assetsDir`;
// `displayDir` ("assets") names the files in errors. Throws AssetError.
CombatData LoadCombatData(const std::filesystem::path& assetsDir, const std::string& displayDir = "assets");

// Registers the pool templates and one level prefab per level (replacing earlier ones).
void RegisterCombatPrefabs(const CombatData& data);

// Names the combat layers and sets the collision matrix and the crowd's separation.
// The level prefab calls it on the live physics world; calling it again changes nothing.
void ConfigureCombatPhysics(engine::PhysicsWorld& physics);

// Called with every hero the level prefab builds, before the hero wakes: the skills
// library adds the hero's skill controller (a PlayerSkillHost) here.
struct LevelPrefabHooks {
    static inline std::function<void(engine::GameObject& hero)> BuildSkillController;
};

// On every level root: what the level was built from (the built-in player reads the
// arena's size, the run report the level's name).
class LevelArena : public engine::Component {
public:
    explicit LevelArena(std::string name = {}, float halfSize = 55) : Name(std::move(name)), HalfSize(halfSize) {}
    std::string Name;
    float HalfSize;
    static LevelArena* Current();
};

// The builders behind the prefabs, for tests and tools.
LevelBehaviour* BuildLevel(const LevelSettings& level, const CombatData& data, engine::Transform* parent = nullptr);
engine::GameObject* BuildEnemy(ObjectName kind, const EnemySettings& settings, engine::Transform* parent = nullptr);
engine::GameObject* BuildWeapon(WeaponType type, engine::Transform* parent = nullptr);
engine::GameObject* BuildBloodSplash(engine::Transform* parent = nullptr);
engine::GameObject* BuildPickup(ObjectName kind, const PickupSettings& pickups, engine::Transform* parent = nullptr);
engine::GameObject* BuildHero(const HeroSettings& hero, engine::Transform* parent = nullptr);

}  // namespace chef
