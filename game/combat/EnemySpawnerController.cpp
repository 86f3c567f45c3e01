/*
 * Feeds enemies into a level from a coroutine that runs one spawn cycle, waits, and repeats until
 * the level is finished or gone. Awake fixes the ring radius, the wait and the first unlocked kind
 * before Start launches the routine. Each cycle picks among the unlocked kinds and takes enemies
 * from the shared object pool, placed around the hero's current position. The boss has its own
 * path, which skips the enemy cap.
 */
#include "game/combat/EnemySpawnerController.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Screen.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/NotificationBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/data/PlayerData.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;

namespace {

constexpr float kViewDistance = 10.0f;  // the ring is sized from the view at this distance
constexpr float kTallViewMargin = 15.0f;

}  // namespace

// At 60 degrees half the height is tan(30) * 10, about 5.77, so h is 11.5. A 16:9 screen gives w =
// 20.5, which is the radius; a 9:16 screen gives w = 6.5, so the radius is h + 15 = 26.5.
float EnemySpawnerController::RadiusForCamera(float verticalFovDegrees, float aspect) {
    const float a = std::tan(verticalFovDegrees * 0.5f * math::kDeg2Rad) * kViewDistance;
    const float h = 2 * a;
    const float w = 2 * a * aspect;
    return h > w ? h + kTallViewMargin : w;
}

// Angle 0 points along +Z. The height of the centre is ignored: the point is at y 0.
Vector3 EnemySpawnerController::RandomCircle(const Vector3& center, float radius) {
    const float angle = Random::Range(0.0f, 360.0f) * math::kDeg2Rad;
    return {center.x + std::sin(angle) * radius, 0.0f, center.z + std::cos(angle) * radius};
}

void EnemySpawnerController::Awake() {
    const CameraComponent* camera = CameraComponent::Main();
    const float fov = camera ? camera->VerticalFov : kFallbackFov;
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // Computed once; a later change of screen size or field of view leaves the ring as it is.
    _radius = RadiusForCamera(fov, aspect);
    std::ostringstream line;
    line << "Radius: " << _radius;
    LogSink::Info(line.str());
    SetSpawnInterval();
    AddEnemy();
}

void EnemySpawnerController::Start() { StartGeneration(); }

// SetInterval changes just the number; the routine's wait follows once this has been called.
void EnemySpawnerController::SetSpawnInterval() { _mainLoopIterationTime = WaitForSeconds{_mainLoopIterationInterval}; }

void EnemySpawnerController::StartGeneration() {
    _shouldContinueToSpawnEnemies = true;
    // One routine at a time: a second start replaces the running one.
    StopCoroutine(_routine);
    _routine = StartCoroutine(SpawnRoutine().Named("EnemySpawnerController", "SpawnRoutine"));
}

Routine EnemySpawnerController::SpawnRoutine() {
    while (_shouldContinueToSpawnEnemies) {
        // Until a skill is chosen the loop keeps waiting and checking again at the cycle's pace,
        // so the first enemies may come up to one interval after the choice.
        if (PlayerData::Instance().IsFirstSkillSelected()) {
            LevelBehaviour* level = LevelBehaviour::Instance();
            _shouldContinueToSpawnEnemies = level && !level->Finished;
            if (!_shouldContinueToSpawnEnemies) co_return;
            SpawnCycle();
        }
        co_await _mainLoopIterationTime;
    }
}

void EnemySpawnerController::SpawnCycle() {
    // One draw per cycle: an entry spawns when the draw is within its probability, so a
    // rarer kind only ever comes together with the commoner ones before it.
    const float value = Random::Value();
    for (const Enemy& entry : _enemies) {
        // With probabilities 1.0, 0.5 and 0.2, a draw of 0.4 spawns the first two kinds.
        if (value > entry.ProbabilityOfSpawning) continue;
        for (int i = 0; i < kEnemiesPerEntry; ++i) SpawnOne(entry.EnemyName);
    }
}

void EnemySpawnerController::SpawnOne(ObjectName kind) {
    // Checked per enemy, not per cycle, so the cap can stop a pair after its first enemy.
    if (_maxEnemies > 0 && EnemyBehaviour::ActiveCount() >= _maxEnemies) return;
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!hero || !pool) return;
    _center = hero->GetTransform().Position();
    const Vector3 point = RandomCircle(_center, _radius);
    const Quaternion facing = math::LookRotation(_center - point);
    pool->SpawnObject(kind, point, facing, &GetTransform(), false);
}

void EnemySpawnerController::AddEnemy() {
    // _enemyIndex equals the number of unlocked entries, so this check also keeps the index inside
    // the table; surplus calls do nothing.
    if (_enemies.size() >= _enemyData.Enemies.size()) return;
    _enemies.push_back(_enemyData.Enemies[_enemyIndex]);
    ++_enemyIndex;
}

GameObject* EnemySpawnerController::SpawnBossEnemy() {
    if (NotificationBehaviour* banner = NotificationBehaviour::Instance()) banner->Show(kBossBanner);
    const float x = math::Normalized(Random::InsideUnitSphere()).x * _radius;
    const float z = math::Normalized(Random::InsideUnitSphere()).z * _radius;
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!pool) return nullptr;
    GameObject* boss =
        pool->SpawnObject(_enemyData.BossEnemyName, Vector3{x, 0, z}, Quaternion{1, 0, 0, 0}, &GetTransform(), false);
    // Child 0 is the Model built by BuildEnemy. The scale is set, not multiplied, so a reused boss
    // does not keep growing.
    if (boss && boss->GetTransform().ChildCount() > 0)
        boss->GetTransform().GetChild(0)->SetLocalScale(kBossModelScale);
    return boss;
}

void EnemySpawnerController::KillAllEnemies() {
    World* world = World::Current();
    if (!world) return;
    std::vector<EnemyBehaviour*> enemies;
    world->FindObjectsOfType(enemies);
    // Inactive enemies are passed over; the others take their full health as damage.
    for (EnemyBehaviour* enemy : enemies)
        if (enemy->GetGameObject().ActiveInHierarchy()) enemy->GetDamage(enemy->MaxHealth(), true);
}

}  // namespace chef
