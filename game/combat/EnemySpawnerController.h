#pragma once
// The level's enemy spawner. Every spawn cycle it draws one number from 0 to 1 and
// spawns two enemies of every unlocked kind whose probability covers it, on a ring
// around the hero just outside the camera's view, facing him. Kinds unlock one at a time
// in table order (the first at creation, the rest when the stage timer asks); at the
// end of the stage the boss comes. Nothing spawns until the first skill of the run has
// been chosen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/combat/ObjectPoolItem.h"

namespace chef {

// One entry of a level's enemy table.
struct Enemy {
    ObjectName EnemyName = ObjectName::Apple;
    float ProbabilityOfSpawning = 1.0f;  // 0..1
};

// A level's enemy table: the entries in unlock order and the boss.
struct EnemyData {
    std::vector<Enemy> Enemies;
    ObjectName BossEnemyName = ObjectName::Watermelon;
};

class EnemySpawnerController : public engine::Component {
public:
    static constexpr float kDefaultInterval = 2.5f;  // seconds of game time per spawn cycle
    static constexpr int kEnemiesPerEntry = 2;
    static constexpr float kBossModelScale = 2.0f;
    static constexpr const char* kBossBanner = "Boss has arrived!";
    // Used when the scene has no camera (tests, headless tools): a 60° view on the
    // program's current screen.
    static constexpr float kFallbackFov = 60.0f;

    explicit EnemySpawnerController(EnemyData data = {}, float interval = kDefaultInterval)
        : _enemyData(std::move(data)), _mainLoopIterationInterval(interval) {}

    // Unlocks the next table entry, while any is left.
    void AddEnemy();
    // Shows the banner and spawns the boss near the world origin; returns it.
    engine::GameObject* SpawnBossEnemy();
    // Every active enemy dies (experience drops, no damage numbers).
    void KillAllEnemies();
    // (Re)starts the spawn routine.
    void StartGeneration();
    // Rebuilds the cycle's wait from the interval.
    void SetSpawnInterval();
    void SetInterval(float seconds) { _mainLoopIterationInterval = seconds; }
    float Interval() const { return _mainLoopIterationInterval; }
    // The field's cap: no spawn cycle adds an enemy while this many are active (0: no
    // cap). It keeps a long boss fight's crowd, the pool and the frame bounded; the boss
    // itself always comes.
    void SetMaxEnemies(int count) { _maxEnemies = count; }
    int MaxEnemies() const { return _maxEnemies; }

    // A point on the ground at `radius` from `center`, at a random angle.
    static engine::Vector3 RandomCircle(const engine::Vector3& center, float radius);
    // The ring's radius for a camera: the view's full height and width at 10 units'
    // distance; a tall view adds 15 to its height, a wide one uses its width.
    static float RadiusForCamera(float verticalFovDegrees, float aspect);

    float Radius() const { return _radius; }
    const std::vector<Enemy>& UnlockedEnemies() const { return _enemies; }
    const EnemyData& Data() const { return _enemyData; }
    bool IsGenerating() const { return _shouldContinueToSpawnEnemies; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine SpawnRoutine();
    void SpawnCycle();
    void SpawnOne(ObjectName kind);

    EnemyData _enemyData;
    float _mainLoopIterationInterval;
    int _maxEnemies = 0;
    engine::WaitForSeconds _mainLoopIterationTime{kDefaultInterval};
    bool _shouldContinueToSpawnEnemies = false;
    std::vector<Enemy> _enemies;
    std::size_t _enemyIndex = 0;
    engine::Vector3 _center{0, 0, 0};
    float _radius = 0;
    engine::RoutineHandle _routine;
};

}  // namespace chef
