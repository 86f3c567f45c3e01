#pragma once
// A run's world for skill tests: a World on the virtual clock with real physics, tweens
// and UI, the navigation with the in-game panel (and its skill bar) and the upgrade
// popup, the object pool, and a light level: a ground, the hero with his sixteen skills,
// and stationary enemies placed by the test. The skill tables are the shipped ones unless
// a test swaps one before Start().
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CoroutineController.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/ObjectPoolData.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "game/run/InGamePanel.h"
#include "game/run/LevelBehaviour.h"
#include "game/run/RunPrefabs.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillDataLoader.h"
#include "game/skills/SkillEffects.h"
#include "game/skills/SkillKinds.h"
#include "game/skills/SkillPrefabs.h"
#include "game/skills/SkillUIController.h"
#include "game/skills/SkillUpgradeButtonElement.h"
#include "game/skills/SkillUpgradePopUp.h"
#include "navigation/Nav.h"
#include "navigation/NavigationData.h"
#include "navigation/NavigationScene.h"

namespace skilltest {

using namespace engine;
using namespace chef;

inline const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path() / "../../../assets";

// Test enemies stand still and never hit back. A "Sturdy" one (Apple) lives through any
// test; a "Fragile" one (Banana) dies from the first hit.
constexpr ObjectName kSturdy = ObjectName::Apple;
constexpr ObjectName kFragile = ObjectName::Banana;
constexpr int kSturdyHealth = 100000;

class SkillScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;  // exact in binary, close to 60 fps

    SkillScene() {
        LogSink::SetStderrEnabled(false);
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() / ("chef-skills-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_dir);
        tavlo::CoroutineController::ResetForTests();
        PlayerStats::ResetForTests();
        PlayerData::ResetForTests();
        EXPECT_TRUE(Prefs::Open((_dir / "prefs.db").string()));
        Time::SetTimeScale(1);
        Random::InitState(5);
        world.AddSystem(&ui);
        ConfigureCombatPhysics(physics);
        ConfigureSkillPhysics(physics);
        skills = LoadSkillSet(kAssets);

        CombatData combat = LoadCombatData(kAssets);
        RegisterCombatPrefabs(combat);
        RegisterRunPrefabs();
        RegisterSkillPrefabs();
        EnemySettings still = combat.Enemies[0];
        still.Speed = 0;
        still.Damage = 0;
        still.Health = kSturdyHealth;
        Resources::Register("Pool/Apple", [still](Transform* parent) { return BuildEnemy(kSturdy, still, parent); });
        still.Health = 1;
        Resources::Register("Pool/Banana", [still](Transform* parent) { return BuildEnemy(kFragile, still, parent); });
    }

    ~SkillScene() override {
        if (_level) world.DestroyImmediate(&_level->GetGameObject());
        world.RemoveSystem(&ui);
        Time::SetTimeScale(1);
        LevelPrefabHooks::BuildSkillController = nullptr;
        Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
        LogSink::SetStderrEnabled(true);
    }

    // Replaces one skill's table (kind, texts and icon stay).
    void SetTable(SkillType type, std::vector<UpgradeDataClass> table) {
        for (auto& data : skills.Skills)
            if (data->SkillType() == type) {
                SkillData::Fields f{type, data->Title(), data->IconData(), data->Description(), data->IsActiveSkill(),
                                    data->IsPercentage(), std::move(table)};
                data = std::make_shared<const SkillData>(std::move(f));
            }
    }

    // Builds the navigation, the pool and the level; the starter offer is queued.
    void Start() {
        const std::string nav = R"({
            "panels": {"sortingOrder": 0, "variations": {"Default": {"InGamePanel": "UI/Panels/InGamePanel"}}},
            "popups": {"sortingOrder": 10, "variations": {"Default": {"SkillUpgradePopup": "UI/Popups/SkillUpgradePopup"}}},
            "overlays": {"sortingOrder": 20, "variations": {"Default": {}}},
            "popupManager": {"shouldOpenPopup": true, "popupsWithTransparentBackground": [],
                             "panelBlackList": {}, "noDuplicateList": []}})";
        navigation = tavlo::BuildNavigationScene(tavlo::ParseNavigationData(nav, "contents.json"),
                                                 tavlo::NavigationSceneOptions{.Persistent = false});
        panel = InGamePanel::Find();
        bar = AttachSkillBar(*panel, skills.SkillBarSlots);
        navigation.Panels->Open("InGamePanel");

        // The shipped kinds and their settings, without the start copies: a test makes
        // only what it uses. The pool outlives a scene load, as the game's does.
        std::vector<ObjectPoolItem> items = LoadObjectPoolItems(kAssets / "pool.json", "assets/pool.json", PrefabCheck::Skip);
        for (ObjectPoolItem& item : items) item.AmountToPool = 0;
        GameObject* poolObject = GameObject::Create("Pool");
        poolObject->DontDestroyOnLoad();
        pool = poolObject->AddComponent<ObjectPoolController>(std::move(items));

        level = LevelBehaviour::CreateLevelRoot("Level_Test");
        _level = Ref<LevelBehaviour>(level);
        EnsureGround(level->GetTransform(), 80);
        GameObject* heroObject = BuildHero(HeroSettings{}, &level->GetTransform());
        controller = BuildSkillSet(heroObject->GetTransform(), skills);
        level->Player.Reset(heroObject->GetComponent<PlayerBehaviour>());
        heroObject->SetActive(true);
        hero = level->Player.Get();
        stats = hero->StatBehaviour();
        Frames(2);
    }

    // The skill of a type, and a pick of it as the upgrade buttons make one.
    template <class T = SkillBase>
    T* Skill(SkillType type) const {
        return dynamic_cast<T*>(controller->FindSkill(type));
    }
    static void Select(SkillType type) { SkillUpgradeButtonElement::OnSkillSelected.Raise(type); }
    static void Select(SkillType type, int times) {
        for (int i = 0; i < times; ++i) Select(type);
    }

    EnemyBehaviour* Enemy(Vector3 position, ObjectName kind = kSturdy) {
        GameObject* object = pool->SpawnObject(kind, position, math::LookRotation({0, 0, -1}), &level->GetTransform(), false);
        physics.SyncTransforms();
        return object ? object->GetComponent<EnemyBehaviour>() : nullptr;
    }
    static int DamageTaken(const EnemyBehaviour* enemy) { return enemy->MaxHealth() - enemy->Health(); }

    void Frames(int n) { world.StepFrames(n, kFrame); }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Plays with the game running (the starter choice left time at 0).
    void Resume() { Time::SetTimeScale(1); }

    bool Logged(LogChannel channel, const std::string& text) const { return log.Contains(channel, text); }

    World world;
    PhysicsWorld physics{world};
    TweenSystem tweens{world};
    UiSystem ui;
    LogCapture log;
    SkillSetData skills;

    tavlo::NavigationScene navigation;
    InGamePanel* panel = nullptr;
    SkillUIController* bar = nullptr;
    ObjectPoolController* pool = nullptr;
    LevelBehaviour* level = nullptr;
    PlayerBehaviour* hero = nullptr;
    PlayerStatBehaviour* stats = nullptr;
    SkillController* controller = nullptr;

private:
    std::filesystem::path _dir;
    Ref<LevelBehaviour> _level;
};

}  // namespace skilltest
