/*
 * Builds playable levels from data and registers the builders by name with Resources. BuildLevel
 * sets up the physics layers when a physics world exists, then makes the level root, floor, walls,
 * obstacles and spawners, and finally the hero. RegisterCombatPrefabs stores builders for enemies,
 * weapons, the blood splash, pickups and levels; those that need settings share one copy of the
 * combat data.
 */
#include "game/combat/LevelPrefabs.h"

#include <initializer_list>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/CollectibleDistanceBuffSpawnerController.h"
#include "game/combat/CollectibleHealthSpawnerController.h"
#include "game/combat/EnemyDestroyerWallBehaviour.h"
#include "game/combat/LevelPrefabsParts.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;
using parts::Part;

namespace {

constexpr int kFloorTiles = 16;      // per side of the arena
constexpr float kWallHeight = 1.1f;
constexpr float kWallThickness = 1.5f;
constexpr float kOuterFloorMargin = 60;  // floor drawn beyond the walls, where enemies come from

// The box's Position is the middle of its foot, so the object is raised by half its height: a wall
// 1.1 high at y 0 has its centre at 0.55. The scale sizes the collider and the mesh together. With
// visible false the collider is still there, only without a renderer.
GameObject* Box(Transform* parent, const char* name, const LevelBox& box, int layer, bool trigger, bool visible) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(layer);
    Transform& t = o->GetTransform();
    t.SetLocalPositionAndRotation(box.Position + Vector3{0, box.Size.y * 0.5f, 0}, math::Euler(0, box.Yaw, 0));
    t.SetLocalScale(box.Size);
    auto* collider = o->AddComponent<BoxCollider>();
    collider->SetStatic(true);
    collider->SetIsTrigger(trigger);
    if (visible) o->AddComponent<MeshRenderer>(MeshId::Box, box.Color);
    return o;
}

void BuildFloor(Transform* root, const LevelSettings& level) {
    const float h = level.ArenaHalfSize;
    const Color outer = Color::Lerp(level.Floor, Color::Black(), 0.25f);
    // The floor layers lie at -0.02, -0.01 and 0, so that the overlapping planes do not fight for
    // depth.
    parts::Add(root, {MeshId::Plane, outer, {0, -0.02f, 0}, {2 * (h + kOuterFloorMargin), 1, 2 * (h + kOuterFloorMargin)}},
               "OuterFloor");
    parts::Add(root, {MeshId::Plane, level.Floor, {0, -0.01f, 0}, {2 * h, 1, 2 * h}}, "Floor");
    // With a half size of 20 a tile is 40 / 16 = 2.5 wide, and the tile centres run from -18.75 to
    // 18.75.
    const float tile = 2 * h / kFloorTiles;
    for (int i = 0; i < kFloorTiles; ++i)
        for (int j = 0; j < kFloorTiles; ++j) {
            // Only the odd squares get a tile, 128 of the 256; the plain floor shows through as
            // the other colour.
            if ((i + j) % 2 == 0) continue;
            const float x = -h + tile * (static_cast<float>(i) + 0.5f);
            const float z = -h + tile * (static_cast<float>(j) + 0.5f);
            parts::Add(root, {MeshId::Plane, level.FloorAccent, {x, 0, z}, {tile, 1, tile}}, "Tile");
        }
    // The walls stand outside the play area. With a half size of 20 their centres are at 20.75, so
    // the inner faces lie exactly at 20. The length of 43 reaches the outer faces at 21.5, which
    // closes the corners.
    const float len = 2 * h + 2 * kWallThickness;
    const float off = h + kWallThickness * 0.5f;
    const LevelBox walls[] = {
        {{0, 0, off}, {len, kWallHeight, kWallThickness}, 0, level.Walls},
        {{0, 0, -off}, {len, kWallHeight, kWallThickness}, 0, level.Walls},
        {{off, 0, 0}, {kWallThickness, kWallHeight, len}, 0, level.Walls},
        {{-off, 0, 0}, {kWallThickness, kWallHeight, len}, 0, level.Walls},
    };
    for (const LevelBox& wall : walls) Box(root, "ArenaWall", wall, CombatLayers::ArenaWall, false, true);
}

}  // namespace

// Finds the arena on the level's own object, where BuildLevel puts it. The result is null when
// there is no level.
LevelArena* LevelArena::Current() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    return level ? level->GetComponent<LevelArena>() : nullptr;
}

void ConfigureCombatPhysics(PhysicsWorld& physics) {
    LayerMask::SetLayerName(PlayerBehaviour::kLayer, "Player");
    LayerMask::SetLayerName(EnemyBehaviour::kLayer, "Enemy");
    LayerMask::SetLayerName(CollectibleBase::kLayer, "Collectible");
    LayerMask::SetLayerName(PlayerCollisionBehaviour::kLayer, "PlayerCollector");
    LayerMask::SetLayerName(CombatLayers::ArenaWall, "ArenaWall");
    LayerMask::SetLayerName(EnemyDestroyerWallBehaviour::kLayer, "EnemyDestroyer");
    // These layers meet only the layers listed: the reach only sees pickups, the arena
    // walls only stop the hero, destroyer walls only see enemies.
    auto only = [&physics](int layer, std::initializer_list<int> with) {
        // Goes through every layer, the layer itself included, and ignores each one that is not
        // listed. A layer left out of its own list therefore does not meet its own kind.
        for (int other = 0; other < LayerMask::kLayerCount; ++other) {
            bool meets = false;
            for (int w : with) meets = meets || w == other;
            physics.IgnoreLayerCollision(layer, other, !meets);
        }
    };
    // Pickups and the reach must name each other, since each call sets that pair anew; an empty
    // list in the second call would work against the first.
    only(PlayerCollisionBehaviour::kLayer, {CollectibleBase::kLayer});
    only(CollectibleBase::kLayer, {PlayerCollisionBehaviour::kLayer});
    only(EnemyDestroyerWallBehaviour::kLayer, {EnemyBehaviour::kLayer});
    only(CombatLayers::ArenaWall, {PlayerBehaviour::kLayer});
    // The crowd keeps apart and out of the hero (who is not pushed back).
    physics.SetLayerSeparating(EnemyBehaviour::kLayer, true);
    physics.SetLayerSeparating(PlayerBehaviour::kLayer, true);
}

LevelBehaviour* BuildLevel(const LevelSettings& level, const CombatData& data, Transform* parent) {
    // Done before any object is created, so the layer rules already hold when the first collider
    // appears.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) ConfigureCombatPhysics(*physics);

    LevelBehaviour* behaviour = LevelBehaviour::CreateLevelRoot(kLevelPrefabPrefix + level.Name, parent);
    GameObject& root = behaviour->GetGameObject();
    Transform* t = &root.GetTransform();
    behaviour->_skybox = level.Sky;
    // LevelArena::Current() looks for this component on the same object as the LevelBehaviour, so
    // it must stay on the root.
    root.AddComponent<LevelArena>(level.Name, level.ArenaHalfSize);

    BuildFloor(t, level);
    for (const LevelBox& box : level.Obstacles) {
        // The top is a child and inherits the box's scale, so its numbers are shares of the box: y
        // 0.5 is the upper face, and 1.04 overhangs each side by 2 percent of the width.
        GameObject* obstacle = Box(t, "Obstacle", box, 0, false, true);
        // A lighter worktop so counters read as counters from above.
        parts::Add(&obstacle->GetTransform(),
                   {MeshId::Box, Color::Lerp(box.Color, Color::White(), 0.35f), {0, 0.5f, 0}, {1.04f, 0.06f, 1.04f}},
                   "Top");
    }
    for (const LevelBox& box : level.DestroyerWalls) {
        // A trigger without a renderer: enemies are detected by it but not blocked, and nothing is
        // drawn.
        GameObject* wall = Box(t, "EnemyDestroyerWall", box, EnemyDestroyerWallBehaviour::kLayer, true, false);
        wall->AddComponent<EnemyDestroyerWallBehaviour>();
    }

    GameObject* experience = GameObject::Create("CollectibleExperienceParent", t);
    // The level is handed its containers and spawners before the hero is activated, so they are in
    // place for whatever he looks up on waking.
    behaviour->SetCollectibleExperienceParent(&experience->GetTransform());

    GameObject* spawner = GameObject::Create("EnemySpawner", t);
    behaviour->EnemySpawner.Reset(spawner->AddComponent<EnemySpawnerController>(level.Enemies, level.SpawnInterval));
    behaviour->EnemySpawner->SetMaxEnemies(level.MaxEnemies);
    GameObject* health = GameObject::Create("CollectibleHealthSpawner", t);
    behaviour->CollectibleHealthSpawner.Reset(
        health->AddComponent<CollectibleHealthSpawnerController>(level.HealthSpawnerRadius));
    GameObject* reach = GameObject::Create("CollectibleDistanceBuffSpawner", t);
    behaviour->CollectibleDistanceBuffSpawner.Reset(
        reach->AddComponent<CollectibleDistanceBuffSpawnerController>(level.DistanceBuffSpawnerRadius));

    // The hero wakes last, once the level can name him and his skills are in place.
    GameObject* hero = BuildHero(data.Hero, t);
    // The hook is optional; when it is unset the hero gets no skill controller here. It has to run
    // before SetActive, so that the skills are part of him when he wakes.
    if (LevelPrefabHooks::BuildSkillController) LevelPrefabHooks::BuildSkillController(*hero);
    behaviour->Player.Reset(hero->GetComponent<PlayerBehaviour>());
    hero->SetActive(true);
    return behaviour;
}

void RegisterCombatPrefabs(const CombatData& data) {
    // The registered builders outlive this call, so they hold a shared copy and not a reference to
    // the caller's data. Later changes to the caller's data do not reach them.
    auto shared = std::make_shared<const CombatData>(data);
    // The index serves both as the ObjectName value and as the position in Enemies. The enemy
    // kinds must therefore be the first values of ObjectName, in the same order as the data.
    for (int i = 0; i < kEnemyKindCount; ++i) {
        const auto kind = static_cast<ObjectName>(i);
        Resources::Register(kPoolPrefabPrefix + std::string(ToString(kind)), [shared, kind, i](Transform* parent) {
            return BuildEnemy(kind, shared->Enemies[static_cast<std::size_t>(i)], parent);
        });
    }
    // Starts at 1, so the weapon type with value 0 gets no prefab.
    for (int w = 1; w < kWeaponTypeCount; ++w) {
        const auto type = static_cast<WeaponType>(w);
        Resources::Register(kPoolPrefabPrefix + std::string(ToString(type)),
                            [type](Transform* parent) { return BuildWeapon(type, parent); });
    }
    Resources::Register(std::string(kPoolPrefabPrefix) + "BloodSplash", [](Transform* parent) { return BuildBloodSplash(parent); });
    // Pickup kinds are listed by hand; a new kind has no pool prefab until it is added here.
    for (ObjectName kind : {ObjectName::LowExperienceLevel, ObjectName::IntermediateExperienceLevel,
                            ObjectName::HighExperienceLevel, ObjectName::CollectibleHealth,
                            ObjectName::CollectibleDistanceBuff})
        Resources::Register(kPoolPrefabPrefix + std::string(ToString(kind)),
                            [shared, kind](Transform* parent) { return BuildPickup(kind, shared->Pickups, parent); });
    // The level's name is part of the key, so names must differ between levels. BuildLevel gives
    // the root the same prefixed name. The index is captured together with the shared data, which
    // keeps the level settings alive for each later build.
    for (std::size_t i = 0; i < shared->Levels.size(); ++i)
        Resources::Register(kLevelPrefabPrefix + shared->Levels[i].Name, [shared, i](Transform* parent) {
            return &BuildLevel(shared->Levels[i], *shared, parent)->GetGameObject();
        });
}

}  // namespace chef
