// The enemy spawner on a real level: the ring radius from the camera, the weighted
// spawn draw, the wait for the first skill, the unlock order, the boss, and the end of
// spawning with the level.
#include <cmath>
#include <map>

#include "CombatScene.h"
#include "game/combat/EnemySpawnerController.h"
#include "game/combat/HealthBarBehaviour.h"

namespace combattest {

// Both branches are worked at fov 90, where 2 * tan(45°) * 10 gives a height of 20. At aspect 1
// the view counts as wide, so the radius is 20 * 1 with nothing added; at 0.5 it is tall, so the
// radius is 20 + 15 = 35.
TEST(SpawnRadius, FollowsTheCameraView) {
    struct Row {
        float fov, aspect, radius;
    };
    // Tall views add 15 to the full height at 10 units; wide ones use the full width.
    const Row rows[] = {{60, 9.0f / 16.0f, 2 * std::tan(30 * math::kDeg2Rad) * 10 + 15},
                        {60, 16.0f / 9.0f, 2 * std::tan(30 * math::kDeg2Rad) * 10 * 16.0f / 9.0f},
                        {90, 1.0f, 20.0f},
                        {90, 0.5f, 35.0f}};
    for (const Row& r : rows)
        EXPECT_NEAR(EnemySpawnerController::RadiusForCamera(r.fov, r.aspect), r.radius, 1e-3f)
            << r.fov << "° at " << r.aspect;
    // The literal repeats the first row without the formula: 2 * tan(30°) * 10 = 11.547, plus 15.
    // The level's own camera is expected to give the same number in the first Spawning test.
    EXPECT_NEAR(EnemySpawnerController::RadiusForCamera(60, 9.0f / 16.0f), 26.547f, 1e-3f);
}

// Runs the spawner frame by frame inside a built level. Enemies leave the field by being
// deactivated, so every count below is a count of active objects.
class Spawning : public CombatScene {
protected:
    static constexpr double kFrame = 0.25;  // exact in binary; frames are capped at 1/3 s
    // Frames until one spawn cycle of `interval` seconds has passed.
    void Cycle(double interval) { world.StepFrames(static_cast<int>(std::ceil(interval / kFrame)), kFrame); }
    // Uses the interval of the level's own spawner. A test that has switched to QuickSpawner must
    // pass kQuickInterval instead, or several of its cycles run in one call.
    void Cycle() { Cycle(Spawner()->Interval()); }
    static constexpr float kQuickInterval = 0.25f;  // one cycle per frame
    // A spawner of its own table in place of the level's, cycling every frame.
    EnemySpawnerController* QuickSpawner(std::vector<Enemy> entries) {
        // The level's spawner is switched off first. Both would otherwise put tomatoes on the
        // field, and the counts by kind could not tell them apart.
        Spawner()->GetGameObject().SetActive(false);
        GameObject* other = GameObject::Create("QuickSpawner", &level->GetTransform());
        return other->AddComponent<EnemySpawnerController>(
            EnemyData{.Enemies = std::move(entries), .BossEnemyName = ObjectName::Watermelon}, kQuickInterval);
    }
    void ReturnAll() {
        for (int i = 0; i < kEnemyKindCount; ++i)
            for (GameObject* o : Active(static_cast<ObjectName>(i))) o->SetActive(false);
    }
};

TEST_F(Spawning, RadiusComesFromTheMainCameraAndIsLogged) {
    StartLevel();
    EXPECT_NEAR(Spawner()->Radius(), 26.547f, 1e-3f);
    EXPECT_TRUE(log.Contains("Radius: 26.547"));
}

// A cycle makes one draw, and every unlocked kind whose probability covers it sends two enemies.
// Tomato at 1.0 therefore comes each time, and Apple at 0.6 in about 180 of the 300 cycles.
TEST_F(Spawning, EachCycleSpawnsPairsOfTheKindsTheDrawCovers) {
    StartLevel();
    EnemySpawnerController* spawner = QuickSpawner({{ObjectName::Tomato, 1.0f}, {ObjectName::Apple, 0.6f}});
    // The first entry is unlocked from creation, so one call is enough to bring in Apple.
    spawner->AddEnemy();
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    constexpr int kCycles = 300;
    int appleCycles = 0;
    for (int i = 0; i < kCycles; ++i) {
        Cycle(kQuickInterval);
        const int tomatoes = ActiveCount(ObjectName::Tomato);
        const int apples = ActiveCount(ObjectName::Apple);
        ASSERT_EQ(tomatoes, 2) << "cycle " << i;
        ASSERT_TRUE(apples == 0 || apples == 2) << "cycle " << i;
        appleCycles += apples == 2;
        // Clears the field after counting; without it the next cycle would find four tomatoes
        // instead of two.
        ReturnAll();
    }
    // The tolerance of 0.07 allows about 21 cycles either way, roughly 159 to 201 with apples.
    EXPECT_NEAR(appleCycles / static_cast<double>(kCycles), 0.6, 0.07);
}

// All kinds share the cycle's single draw, so their ranges nest: up to 0.3 brings both kinds, from
// there to 0.5 only Tomato, and above 0.5 nothing.
TEST_F(Spawning, ARarerKindNeverComesWithoutTheCommonerOnes) {
    StartLevel();
    EnemySpawnerController* spawner =
        QuickSpawner({{ObjectName::Tomato, 0.5f}, {ObjectName::Apple, 0.3f}, {ObjectName::Carrot, 0.0f}});
    // Two calls unlock Apple and Carrot. If Carrot stayed locked, its zero count below would prove
    // nothing about its probability.
    spawner->AddEnemy();
    spawner->AddEnemy();
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    std::map<std::pair<bool, bool>, int> seen;
    constexpr int kCycles = 300;
    for (int i = 0; i < kCycles; ++i) {
        Cycle(kQuickInterval);
        const bool tomato = ActiveCount(ObjectName::Tomato) > 0;
        const bool apple = ActiveCount(ObjectName::Apple) > 0;
        ASSERT_EQ(ActiveCount(ObjectName::Carrot), 0) << "probability 0 spawns only on a draw of exactly 0";
        ASSERT_FALSE(apple && !tomato);
        ++seen[std::make_pair(tomato, apple)];
        ReturnAll();
    }
    // These shares tell one shared draw from a draw per kind. Separate draws would give 0.5 * 0.3
    // = 0.15 for both kinds, and 0.35 for each of the other two cases, all outside the tolerance.
    EXPECT_NEAR(seen[std::make_pair(true, true)] / double(kCycles), 0.3, 0.07);
    EXPECT_NEAR(seen[std::make_pair(true, false)] / double(kCycles), 0.2, 0.07);
    EXPECT_NEAR(seen[std::make_pair(false, false)] / double(kCycles), 0.5, 0.07);
}

TEST_F(Spawning, EnemiesAppearOnTheRingFacingTheHero) {
    StartLevel();
    // Moves the hero about 7.2 units off the origin, far more than the 0.5 tolerance below, so
    // that a ring centred on the origin does not pass for one centred on the hero.
    Hero()->GetTransform().SetPosition({6, 0, -4});
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    Cycle();
    const Vector3 hero = Hero()->GetTransform().Position();
    const auto tomatoes = Active(ObjectName::Tomato);
    ASSERT_EQ(tomatoes.size(), 2u);
    for (GameObject* t : tomatoes) {
        Transform& tr = t->GetTransform();
        EXPECT_EQ(tr.Parent(), &Spawner()->GetTransform());
        // The agent takes its first steps in the same frame; the ring is where it started.
        EXPECT_NEAR(math::Distance(tr.Position(), hero), Spawner()->Radius(), 0.5f);
        // A dot product above 0.99 means within about 8 degrees of the direction to the hero.
        EXPECT_GT(glm::dot(tr.Forward(), math::Normalized(hero - tr.Position())), 0.99f);
        EXPECT_FLOAT_EQ(tr.Position().y, 0.0f);
    }
}

TEST_F(Spawning, NothingSpawnsBeforeTheFirstSkillButTheRoutineKeepsWaiting) {
    StartLevel();
    // Ten intervals go by with the flag unset. The routine must still be running afterwards,
    // because the single cycle after the flag is set has to bring the first pair.
    for (int i = 0; i < 10; ++i) Cycle();
    EXPECT_EQ(ActiveCount(ObjectName::Tomato), 0);
    EXPECT_TRUE(Spawner()->IsGenerating());
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    Cycle();
    EXPECT_EQ(ActiveCount(ObjectName::Tomato), 2);
}

TEST_F(Spawning, KindsUnlockInTableOrderUntilTheTableEnds) {
    StartLevel();
    const EnemyData& table = Settings("Kitchen").Enemies;
    EnemySpawnerController* spawner = Spawner();
    ASSERT_EQ(spawner->UnlockedEnemies().size(), 1u) << "the first kind is unlocked at creation";
    // Makes size + 2 calls where size - 1 would unlock the whole table. The three spare calls must
    // neither grow the list nor repeat an entry.
    for (std::size_t i = 1; i < table.Enemies.size() + 3; ++i) spawner->AddEnemy();
    ASSERT_EQ(spawner->UnlockedEnemies().size(), table.Enemies.size());
    for (std::size_t i = 0; i < table.Enemies.size(); ++i)
        EXPECT_EQ(spawner->UnlockedEnemies()[i].EnemyName, table.Enemies[i].EnemyName);
}

TEST_F(Spawning, TheBossComesNearTheOriginTwiceAsLarge) {
    StartLevel();
    // The hero stands beyond the radius of about 26.5 on both axes, so positions centred on him
    // would soon break the limits below within twenty spawns.
    Hero()->GetTransform().SetPosition({40, 0, 40});
    for (int i = 0; i < 20; ++i) {
        GameObject* boss = Spawner()->SpawnBossEnemy();
        ASSERT_NE(boss, nullptr);
        const Vector3 p = boss->GetTransform().Position();
        EXPECT_LE(std::fabs(p.x), Spawner()->Radius() + 1e-3f);
        EXPECT_LE(std::fabs(p.z), Spawner()->Radius() + 1e-3f);
        // The doubling sits on the first child, not on the boss's root object.
        EXPECT_EQ(boss->GetTransform().GetChild(0)->LocalScale(), Vector3(2, 2, 2));
        EXPECT_EQ(boss->GetComponent<EnemyBehaviour>()->Type(), EnemyType::Boss);
        EXPECT_TRUE(boss->GetComponent<EnemyBehaviour>()->HealthBar()->GetGameObject().ActiveSelf());
        boss->SetActive(false);
    }
    EXPECT_EQ(Spawner()->Data().BossEnemyName, ObjectName::Watermelon);
}

TEST_F(Spawning, ACappedFieldTakesNoMoreUntilSomeoneDies) {
    StartLevel();
    EnemySpawnerController* spawner = QuickSpawner({{ObjectName::Tomato, 1.0f}});
    spawner->SetMaxEnemies(5);
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    // The field grows 2, 4, 5: the third cycle has room for only one of its pair. The other three
    // cycles must add nothing.
    for (int i = 0; i < 6; ++i) Cycle(kQuickInterval);
    EXPECT_EQ(ActiveCount(ObjectName::Tomato), 5) << "two a cycle up to the cap";
    // Deactivating one enemy opens a single place, so the next cycle goes from 4 to 5 and not to
    // 6.
    Active(ObjectName::Tomato).front()->SetActive(false);
    Cycle(kQuickInterval);
    EXPECT_EQ(ActiveCount(ObjectName::Tomato), 5);
    // The boss is not held back by the cap.
    ASSERT_NE(spawner->SpawnBossEnemy(), nullptr);
    // This count covers every kind, the five tomatoes and the boss.
    EXPECT_EQ(EnemyBehaviour::ActiveCount(), 6);
}

TEST_F(Spawning, StopsOnceTheLevelIsFinished) {
    StartLevel();
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    Cycle();
    // Empties the field before the level ends, so any tomato found afterwards must have come from
    // a later cycle.
    ReturnAll();
    level->Finished = true;
    Cycle();
    Cycle();
    EXPECT_EQ(ActiveCount(ObjectName::Tomato), 0);
    EXPECT_FALSE(Spawner()->IsGenerating());
}

}  // namespace combattest
