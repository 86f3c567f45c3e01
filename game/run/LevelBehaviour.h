#pragma once
// The root component of every level asset ("Levels/Level_" + name). The combat world
// reaches the hero, the spawners and the experience parent through
// LevelBehaviour::Instance(), the most recently created level. A level lives for one
// run: from InGameController::Initialize to InGameController::Dispose.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "foundation/TavLog.h"

namespace chef {

class PlayerBehaviour;
class EnemySpawnerController;
class CollectibleHealthSpawnerController;
class CollectibleDistanceBuffSpawnerController;

class LevelBehaviour : public engine::Component {
public:
    static constexpr float kDeathDelay = 1.2f;    // seconds of real time after the hero dies
    static constexpr float kVictoryDelay = 1.0f;  // after the boss dies

    // The most recent level; reads null once that level is destroyed.
    static LevelBehaviour* Instance() { return _instance.Get(); }

    static inline engine::Event<> Started;
    static inline engine::Event<bool> Completed;

    // A level root ready for a level builder: LevelBehaviour and the stage controller.
    // The builder fills the references below.
    static LevelBehaviour* CreateLevelRoot(std::string name, engine::Transform* parent = nullptr);

    // Set by the level asset.
    engine::SkyGradient _skybox;
    engine::Ref<PlayerBehaviour> Player;
    engine::Ref<EnemySpawnerController> EnemySpawner;
    engine::Ref<CollectibleHealthSpawnerController> CollectibleHealthSpawner;
    engine::Ref<CollectibleDistanceBuffSpawnerController> CollectibleDistanceBuffSpawner;
    // Where dropped experience pickups are placed.
    engine::Transform* CollectibleExperienceParent() const;
    void SetCollectibleExperienceParent(engine::Transform* parent);

    // Set by Complete; the spawner and the skills stop once it is true.
    bool Finished = false;

    void Initialize(std::function<void()> onInitialized = {});
    // The way to end a run: the hero's death (false, 1.2), the boss's (true, 1).
    void OnCompleteLevel(bool success, float delayTime);
    // Finishes now, launches confetti on success and raises Completed after
    // `delayTime` seconds of real time, so the delay runs while the game is paused.
    void Complete(bool isSuccess, float delayTime);
    // Returns every pooled object to the pool (before the level is destroyed).
    void Dispose();

    void Awake() override;
    void OnDestroy() override;
    // Development shortcut: Space on a hardware keyboard kills the hero and wins.
    void Update() override;

private:
    engine::Ref<engine::GameObject> _collectibleExperienceParent;
    tavlo::TavLog _log{"LevelBehaviour", tavlo::DebugLevels::Info};
    static inline engine::Ref<LevelBehaviour> _instance;
};

}  // namespace chef
