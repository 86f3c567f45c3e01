// Cost of one game frame with 1000 enemies on the field: the crowd alone (hero, enemy
// AI, physics, tweens) against the same crowd with all seven active skills at their
// maximum level. The difference between the two rows of one run is what the skills cost
// per step; hits per step and allocations per step are reported beside.
//   ./bench/chef-bench --benchmark_filter=Skills
// The enemies cannot die (they would thin the crowd) and do no damage (the hero would).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/run/LevelBehaviour.h"
#include "game/run/RunPrefabs.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillDataLoader.h"
#include "game/skills/SkillEffects.h"
#include "game/skills/SkillKinds.h"
#include "game/skills/SkillPrefabs.h"
#include "game/skills/SkillUpgradeButtonElement.h"

using namespace engine;
using namespace chef;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path() / "../assets";
constexpr double kFrame = 1.0 / 60.0;
constexpr int kEnemies = 1000;

struct CrowdScene {
    World world;
    PhysicsWorld physics{world};
    TweenSystem tweens{world};
    SkillController* controller = nullptr;
    LevelBehaviour* level = nullptr;

    explicit CrowdScene(bool withSkills) {
        LogSink::SetStderrEnabled(false);
        Random::InitState(11);
        Time::SetTimeScale(1);
        ConfigureCombatPhysics(physics);
        ConfigureSkillPhysics(physics);
        CombatData combat = LoadCombatData(kAssets);
        RegisterCombatPrefabs(combat);
        RegisterRunPrefabs();
        RegisterSkillPrefabs();
        EnemySettings settings = combat.Enemies[static_cast<std::size_t>(ObjectName::Tomato)];
        settings.Health = 1 << 30;
        settings.Damage = 0;
        Resources::Register("Pool/Tomato", [settings](Transform* parent) { return BuildEnemy(ObjectName::Tomato, settings, parent); });

        std::vector<ObjectPoolItem> items;
        for (int i = 0; i < kObjectNameCount; ++i) {
            auto name = static_cast<ObjectName>(i);
            items.push_back({name, "Pool/" + std::string(ToString(name)), 0, {}});
        }
        auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPoolController>(std::move(items));

        level = LevelBehaviour::CreateLevelRoot("Level_Bench");
        EnsureGround(level->GetTransform(), 80);
        GameObject* hero = BuildHero(HeroSettings{}, &level->GetTransform());
        const SkillSetData skills = LoadSkillSet(kAssets);
        controller = BuildSkillSet(hero->GetTransform(), skills);
        level->Player.Reset(hero->GetComponent<PlayerBehaviour>());
        hero->SetActive(true);

        // The crowd on rings around the hero, as the spawner leaves it.
        for (int i = 0; i < kEnemies; ++i) {
            const float ring = 3.0f + 0.45f * static_cast<float>(i / 40);
            const float a = static_cast<float>(i % 40) / 40.0f * 6.2831853f + 0.1f * static_cast<float>(i / 40);
            pool->SpawnObject(ObjectName::Tomato, {ring * std::cos(a), 0, ring * std::sin(a)}, Quaternion{1, 0, 0, 0},
                              &level->GetTransform(), false);
        }
        world.StepFrame(kFrame);
        if (withSkills)
            for (SkillBase* skill : controller->Skills())
                if (skill->SkillData().IsActiveSkill())
                    for (int l = skill->SkillLevel(); l < skill->MaxLevel(); ++l)
                        SkillUpgradeButtonElement::OnSkillSelected.Raise(skill->SkillData().SkillType());
        // The starter offer paused the game; play on.
        Time::SetTimeScale(1);
    }

    ~CrowdScene() {
        world.DestroyImmediate(&level->GetGameObject());
        LevelPrefabHooks::BuildSkillController = nullptr;
        Time::SetTimeScale(1);
        LogSink::SetStderrEnabled(true);
    }

    // Damage dealt so far by every enemy.
    long long DamageDealt() const {
        std::vector<EnemyBehaviour*> enemies;
        world.FindObjectsOfType(enemies);
        long long total = 0;
        for (EnemyBehaviour* e : enemies) total += e->MaxHealth() - e->Health();
        return total;
    }
};

void Run(benchmark::State& state, bool withSkills) {
    CrowdScene scene(withSkills);
    for (int i = 0; i < 600; ++i) scene.world.StepFrame(kFrame);  // warm-up: pools grow, cooldowns cycle
    const long long damageBefore = scene.DamageDealt();
    const std::uint64_t allocationsBefore = AllocCounter::Count();
    for (auto _ : state) scene.world.StepFrame(kFrame);
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = static_cast<double>(AllocCounter::Count() - allocationsBefore) / steps;
    state.counters["damage/step"] = static_cast<double>(scene.DamageDealt() - damageBefore) / steps;
    state.counters["enemies"] = static_cast<double>(EnemyBehaviour::ActiveCount());
}

void BM_SkillsCrowdStepBaseline(benchmark::State& state) { Run(state, false); }
void BM_SkillsCrowdStepAllActiveMax(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_SkillsCrowdStepBaseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SkillsCrowdStepAllActiveMax)->Unit(benchmark::kMillisecond)->MinTime(3.0);
