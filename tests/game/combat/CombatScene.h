/*
 * Resets the game's static state, loads the shipped data, registers it as prefabs and fills a
 * pool, so that a derived test only has to call StartLevel and then advance frames. The order
 * matters: prefabs must exist before the pool and the level are built from them, and the skill
 * hook must be set before a hero is built. Time moves only when a test steps the world, normally
 * by one fixed step per frame. Singletons, events, the time scale and the hook outlive a scene, so
 * they are reset around each test.
 */
#pragma once
// A combat test scene: a World on the virtual clock with real physics and tweens, the
// shipped editor data (enemies, pickups, levels) registered as prefabs, a pool of every
// combat kind, a main camera, and a level built on demand. The hero's skill controller
// is a stand-in that records the popups it is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineController.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/FloatingTextBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/combat/PlayerJoystick.h"
#include "game/combat/PlayerSkillHost.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "game/run/InGameController.h"
#include "game/run/LevelBehaviour.h"

namespace combattest {

using namespace engine;
using namespace chef;

// Inline because several test files include this header.
inline std::filesystem::path AssetsDir() { return std::filesystem::path(__FILE__).parent_path() / "../../../assets"; }

// The hero's skill controller, standing in for the skills library.
class TestSkills : public PlayerSkillHost {
public:
    // Stops game time, as an open popup would; StartLevel has to set the scale back before a test
    // can run.
    void OpenPopUp(bool isStarter) override {
        ++Opened;
        LastStarter = isStarter;
        Time::SetTimeScale(0);
    }
    int Opened = 0;
    bool LastStarter = false;
};

class CombatScene : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // one fixed step per frame

    // The members below, the world among them, are already constructed when this body runs, so
    // objects can be created here. The fixed seed makes random choices repeat from run to run.
    CombatScene() {
        LogSink::SetStderrEnabled(false);
        PlayerStats::ResetForTests();
        PlayerData::ResetForTests();
        tavlo::CoroutineController::ResetForTests();
        Time::SetTimeScale(1);
        Random::InitState(11);
        Input::Reset();
        Screen::SetSize(1080, 1920);
        ClearStaticEvents();
        data = LoadCombatData(AssetsDir());
        RegisterCombatPrefabs(data);
        RegisterDamageTextPrefab();
        LevelPrefabHooks::BuildSkillController = [this](GameObject& hero) {
            skills = GameObject::Create("Skills", &hero.GetTransform())->AddComponent<TestSkills>();
        };
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->AddComponent<CameraComponent>()->VerticalFov = 60;
        std::vector<ObjectPoolItem> items;
        for (int i = 0; i < kObjectNameCount; ++i) {
            const auto kind = static_cast<ObjectName>(i);
            const std::string prefab = kPoolPrefabPrefix + std::string(ToString(kind));
            // Kinds without a registered prefab are left out of the pool. Two copies are only the
            // starting stock; tests spawn far more.
            if (Resources::Exists(prefab)) items.push_back({.ObjectName = kind, .ObjectToPool = prefab, .AmountToPool = 2});
        }
        GameObject* poolObject = GameObject::Create("Pool");
        pool = poolObject->AddComponent<ObjectPoolController>(std::move(items));
    }

    // The hook captures this scene, and test bodies subscribe lambdas that capture their own
    // locals. Both must go before the members are destroyed, which happens after this body.
    ~CombatScene() override {
        LevelPrefabHooks::BuildSkillController = nullptr;
        ClearStaticEvents();
        Time::SetTimeScale(1);
        LogSink::SetStderrEnabled(true);
    }

    static void ClearStaticEvents() {
        LevelBehaviour::Started.Clear();
        LevelBehaviour::Completed.Clear();
        EnemyBehaviour::Died.Clear();
        PlayerSkillHost::SkillSelected.Clear();
        PlayerCollisionBehaviour::AnyCollected.Clear();
        InGameController::GameStarted.Clear();
        InGameController::GameEnded.Clear();
    }

    const LevelSettings& Settings(const std::string& name) const {
        for (const LevelSettings& l : data.Levels)
            if (l.Name == name) return l;
        // Marks the test as failed but still returns a valid reference, so the caller can go on;
        // this relies on at least one level being loaded.
        ADD_FAILURE() << "no level " << name;
        return data.Levels.front();
    }

    // Builds a level, runs one step (so everything has started) and unpauses the
    // starter choice the stand-in skill controller asked for.
    LevelBehaviour* StartLevel(const std::string& name = "Kitchen") {
        level = BuildLevel(Settings(name), data);
        // The popup opens during this step and stops time, so the scale must be restored
        // afterwards; set any earlier, it would be zeroed again.
        Steps(1);
        Time::SetTimeScale(1);
        return level;
    }
    // Looked up on each call, so a test that gives the level another hero gets the new one. Valid
    // only after StartLevel, as are the two below.
    PlayerBehaviour* Hero() const { return level->Player.Get(); }
    PlayerStatBehaviour* Stats() const { return Hero()->StatBehaviour(); }
    EnemySpawnerController* Spawner() const { return level->EnemySpawner.Get(); }

    void Steps(int n) { world.StepFrames(n, kStep); }
    // Rounds to the nearest whole frame: 0.12 s is 6 frames, while 0.25 s is 12.5 and becomes 13,
    // or 0.26 s.
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

    // A pooled object of `kind` at a world position, under the level's spawner.
    GameObject* Spawn(ObjectName kind, Vector3 at) {
        return pool->SpawnObject(kind, at, Quaternion{1, 0, 0, 0}, &Spawner()->GetTransform(), false);
    }
    EnemyBehaviour* SpawnEnemy(ObjectName kind, Vector3 at) { return Spawn(kind, at)->GetComponent<EnemyBehaviour>(); }

    int ActiveCount(ObjectName kind) const {
        int n = 0;
        for (const ObjectPoolItem& item : pool->Items())
            if (item.ObjectName == kind)
                for (const auto& copy : item.PooledObjects) n += copy && copy->ActiveSelf() ? 1 : 0;
        return n;
    }
    // A snapshot: objects that are switched off later stay in the returned list.
    std::vector<GameObject*> Active(ObjectName kind) const {
        std::vector<GameObject*> out;
        for (const ObjectPoolItem& item : pool->Items())
            if (item.ObjectName == kind)
                for (const auto& copy : item.PooledObjects)
                    if (copy && copy->ActiveSelf()) out.push_back(copy.Get());
        return out;
    }
    void Steer(Vector2 axes) { Hero()->Joystick()->SetOverride(axes); }

    // Declared before the systems that take a reference to it, and therefore destroyed after them.
    World world;
    PhysicsWorld physics{world};
    TweenSystem tweens{world};
    LogCapture log;
    CombatData data;
    ObjectPoolController* pool = nullptr;
    // Null until StartLevel builds the level; the hook fills in the skills at the same time.
    LevelBehaviour* level = nullptr;
    TestSkills* skills = nullptr;
};

}  // namespace combattest
