// Enemies on a real level: the weapon in the hand, the attack cadence, damage numbers,
// death with its experience drop, reuse from the pool, the boss, the freeze when the
// run is over, and the destroyer wall.
#include "CombatScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PathAgent.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/EnemyAnimationController.h"
#include "game/combat/EnemyDestroyerWallBehaviour.h"
#include "game/combat/HealthBarBehaviour.h"
#include "game/combat/PlayerAnimationController.h"

namespace combattest {

class Enemies : public CombatScene {
protected:
    void SetUp() override { StartLevel(); }
    // An enemy close enough to the hero to attack at once.
    EnemyBehaviour* NextToHero(ObjectName kind = ObjectName::Tomato) { return SpawnEnemy(kind, {0, 0, 1.0f}); }
    int Health() const { return Stats()->Stats.CurrentHealth; }
};

TEST_F(Enemies, CarryTheirWeaponInTheRightHand) {
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Tomato, {10, 0, 10});
    GameObject* weapon = enemy->Weapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Name(), "Knife01");
    EXPECT_TRUE(weapon->ActiveSelf());
    EXPECT_EQ(weapon->GetTransform().Parent()->GetGameObject().Name(), "Thumb");
    EXPECT_NEAR(glm::length(weapon->GetTransform().LocalPosition()), 0.0f, 1e-6f);
    enemy->GetGameObject().SetActive(false);
    EXPECT_FALSE(weapon->ActiveSelf()) << "the weapon goes back to the pool with its enemy";
}

TEST_F(Enemies, HitOnArrivalThenOncePerSecondOfGameTime) {
    EnemyBehaviour* enemy = NextToHero();
    const int damage = enemy->Damage();
    Steps(2);
    EXPECT_EQ(Health(), 100 - damage) << "the first hit lands on arrival";
    EXPECT_FALSE(enemy->IsRunning());
    Seconds(0.9);
    EXPECT_EQ(Health(), 100 - damage);
    Seconds(0.2);
    EXPECT_EQ(Health(), 100 - 2 * damage);
    Seconds(2.0);
    EXPECT_EQ(Health(), 100 - 4 * damage);
    // While the game is paused no time passes for the cooldown.
    Time::SetTimeScale(0);
    world.StepFrames(200, kStep);
    EXPECT_EQ(Health(), 100 - 4 * damage);
}

TEST_F(Enemies, OnlyAnEnemyInItsCooldownIsUpdatedEveryFrame) {
    const std::size_t before = world.UpdatingCount();
    for (float x : {-12.0f, -6.0f, 6.0f, 12.0f}) SpawnEnemy(ObjectName::Tomato, {x, 0, 14});
    Steps(2);
    EXPECT_EQ(world.UpdatingCount(), before) << "enemies on their way have nothing to count";
    EnemyBehaviour* enemy = NextToHero();
    Steps(2);
    ASSERT_TRUE(enemy->CooldownRunning());
    EXPECT_EQ(world.UpdatingCount(), before + 1);
    // Moved away before the cooldown is over: it still runs out, and then stops counting.
    enemy->GetTransform().SetPosition({0, 0, 14});
    Seconds(1.1);
    EXPECT_FALSE(enemy->CooldownRunning());
    EXPECT_EQ(world.UpdatingCount(), before);
}

TEST_F(Enemies, ChaseTheHeroUntilTheyReachHim) {
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Tomato, {0, 0, 12});
    Steps(2);
    EXPECT_TRUE(enemy->IsRunning());
    Seconds(5);
    EXPECT_FALSE(enemy->IsRunning());
    EXPECT_TRUE(enemy->Agent()->ReachedDestination());
    EXPECT_LT(Health(), 100);
    // The model turns toward the hero.
    const Transform& model = enemy->Model()->GetTransform();
    EXPECT_GT(glm::dot(model.Forward(), math::Normalized(-model.Position() * Vector3(1, 0, 1))), 0.98f);
}

// Made after the enemies, so its fixed step comes right after theirs and before the
// physics step moves anyone: it measures how far each model's heading is from the hero.
class HeadingProbe final : public Component {
public:
    std::vector<EnemyBehaviour*> Enemies;
    PlayerBehaviour* Hero = nullptr;
    float Worst = 0;  // degrees
    int Measured = 0;
    void FixedUpdate() override {
        const Vector3 hero = Hero->GetTransform().Position() * Vector3(1, 0, 1);
        for (EnemyBehaviour* enemy : Enemies) {
            const Vector3 toHero = hero - enemy->GetTransform().Position() * Vector3(1, 0, 1);
            if (glm::length(toHero) < 0.1f) continue;
            const Vector3 forward = enemy->Model()->GetTransform().Forward() * Vector3(1, 0, 1);
            Worst = std::max(Worst, math::Angle(forward, toHero));
            ++Measured;
        }
    }
};

TEST_F(Enemies, FaceTheHeroFromEverySideAndKeepFacingHimAsHeWalks) {
    // Every quarter and the two straight lines, exactly ahead of and behind the model's rest heading.
    const Vector3 offsets[] = {{0, 0, 10}, {0, 0, -10}, {10, 0, 0}, {-10, 0, 0}, {7, 0, 7}, {-7, 0, -7},
                               {3, 0, -9}, {-9, 0, 2}, {0.01f, 0, -10}};
    std::vector<EnemyBehaviour*> enemies;
    for (const Vector3& at : offsets) enemies.push_back(SpawnEnemy(ObjectName::Apple, at));
    auto* probe = GameObject::Create("HeadingProbe")->AddComponent<HeadingProbe>();
    probe->Hero = Hero();
    probe->Enemies = enemies;
    Steps(1);
    // Within what the angle's arc cosine resolves.
    EXPECT_LT(probe->Worst, 0.05f) << "the first step turns each model all the way";
    // The hero walks a quarter circle and more while they close in and crowd him: each
    // step leaves every model within the turning tolerance of half a degree.
    for (int k = 0; k < 150; ++k) {
        const float a = 0.0157f * static_cast<float>(k);
        Steer({std::cos(a), std::sin(a)});
        Steps(1);
    }
    EXPECT_GE(probe->Measured, 151 * static_cast<int>(std::size(offsets)));
    EXPECT_LT(probe->Worst, 0.51f);
    EXPECT_GT(probe->Worst, 0.0f);
}

TEST_F(Enemies, AnimationFollowsRunAndAttackAlsoInAReusedBody) {
    struct Case {
        const char* name;
        Vector3 first, second;  // where the body is handed out, and where it stands the second time
        ProceduralAnimator::State firstState, secondState;
    };
    const Case cases[] = {
        {"run, then run again", {0, 0, 12}, {0, 0, -12}, ProceduralAnimator::State::Run, ProceduralAnimator::State::Run},
        {"attack, then attack again", {0, 0, 1}, {1, 0, 0}, ProceduralAnimator::State::Attack,
         ProceduralAnimator::State::Attack},
        {"run, then attack", {0, 0, 12}, {0, 0, 1}, ProceduralAnimator::State::Run, ProceduralAnimator::State::Attack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Tomato, c.first);
        ProceduralAnimator* animator = enemy->GetComponent<EnemyAnimationController>()->Animator();
        Steps(2);
        EXPECT_EQ(animator->CurrentState(), c.firstState);
        // Moved off (or up to the hero) in the middle of its life: the animation changes with it.
        enemy->GetTransform().SetPosition(c.firstState == ProceduralAnimator::State::Run ? Vector3{0, 0, 1}
                                                                                          : Vector3{0, 0, 12});
        Steps(2);
        EXPECT_NE(animator->CurrentState(), c.firstState);
        // Back in the pool and out again: the reused body starts idle and takes up its animation.
        enemy->GetGameObject().SetActive(false);
        EnemyBehaviour* again = SpawnEnemy(ObjectName::Tomato, c.second);
        ASSERT_EQ(again, enemy);
        Steps(2);
        EXPECT_EQ(animator->CurrentState(), c.secondState);
        again->GetGameObject().SetActive(false);
        Steps(1);
    }
}

TEST_F(Enemies, RunLeansTheBodyAndAnAttackLungesAndSquashesIt) {
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Tomato, {0, 0, 14});
    ProceduralAnimator* animator = enemy->GetComponent<EnemyAnimationController>()->Animator();
    const Transform& body = animator->GetTransform();
    const Vector3 restScale = body.LocalScale();
    // Forward lean in degrees: a pitch about +X tips the body's forward axis down.
    auto lean = [&] { return -std::asin((body.LocalRotation() * math::Forward()).y) * math::kRad2Deg; };
    const float runLean = animator->GetSettings().LeanDegrees;
    Steps(5);
    ASSERT_EQ(animator->CurrentState(), ProceduralAnimator::State::Run);
    EXPECT_NEAR(lean(), runLean, 1e-3f);
    EXPECT_EQ(body.LocalScale(), restScale);

    // At the hero: over one attack cycle the body lunges deeper than the run's lean and squashes.
    enemy->GetTransform().SetPosition({0, 0, 1});
    Steps(2);
    ASSERT_EQ(animator->CurrentState(), ProceduralAnimator::State::Attack);
    float deepest = 0;
    float flattest = restScale.y;
    for (int k = 0; k < 50; ++k) {
        Steps(1);
        deepest = std::max(deepest, lean());
        flattest = std::min(flattest, body.LocalScale().y);
    }
    EXPECT_GT(deepest, runLean + 5.0f);
    EXPECT_LT(flattest, restScale.y * 0.95f);

    // Running again: the run's lean and the rest scale come back.
    enemy->GetTransform().SetPosition({0, 0, 14});
    Steps(3);
    ASSERT_EQ(animator->CurrentState(), ProceduralAnimator::State::Run);
    EXPECT_NEAR(lean(), runLean, 1e-3f);
    EXPECT_EQ(body.LocalScale(), restScale);
}

TEST_F(Enemies, DeathDropsTheirExperienceAndReturnsThemToThePool) {
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Carrot, {8, 0, 0});
    Steps(1);
    int deaths = 0;
    EnemyBehaviour::Died.Subscribe([&](EnemyBehaviour&) { ++deaths; });
    const Vector3 at = enemy->GetTransform().Position();
    enemy->GetDamage(enemy->MaxHealth() - 1, false);
    EXPECT_FALSE(enemy->IsDied);
    enemy->GetDamage(1, false);  // exactly 0 health
    EXPECT_TRUE(enemy->IsDied);
    EXPECT_FALSE(enemy->GetGameObject().ActiveSelf());
    EXPECT_EQ(deaths, 1);
    auto drops = Active(ObjectName::IntermediateExperienceLevel);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->GetTransform().Parent(), level->CollectibleExperienceParent());
    EXPECT_NEAR(math::Distance(drops[0]->GetTransform().Position(), at + Vector3{0, 1, 0}), 0.0f, 1e-4f);
    EXPECT_EQ(ActiveCount(ObjectName::BloodSplash), 1);
    EXPECT_EQ(ActiveCount(ObjectName::DamageText), 2);
    // A hit on the dead body runs its death again, drop included.
    enemy->GetDamage(5, false);
    EXPECT_EQ(ActiveCount(ObjectName::IntermediateExperienceLevel), 2);
    EXPECT_EQ(deaths, 2);
    // The splash is gone after half a second of real time, even while paused.
    Time::SetTimeScale(0);
    world.AdvanceRealtime(0.6);
    EXPECT_EQ(ActiveCount(ObjectName::BloodSplash), 0);
}

TEST_F(Enemies, DamageNumbersShowTheHitInItsColour) {
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Broccoli, {8, 0, 0});
    const auto& colors = data.Enemies[static_cast<std::size_t>(ObjectName::Broccoli)].DamageColors;
    const std::pair<int, std::size_t> rows[] = {{10, 0}, {11, 1}, {25, 3}, {26, 4}};
    for (auto [damage, index] : rows) {
        enemy->GetDamage(damage, false);
        std::vector<GameObject*> texts = Active(ObjectName::DamageText);
        ASSERT_FALSE(texts.empty());
        GameObject* newest = nullptr;
        for (GameObject* t : texts)
            if (t->GetComponent<WorldText>()->Text == std::to_string(damage)) newest = t;
        ASSERT_NE(newest, nullptr) << damage;
        EXPECT_EQ(newest->GetComponent<WorldText>()->TextColor, colors[index]) << damage;
        EXPECT_NEAR(newest->GetTransform().Position().y, 1.5f, 1e-4f);
        enemy->GetDamage(-damage, true);  // heal back without a number
    }
}

TEST_F(Enemies, AReusedEnemyStartsWholeWithNoCooldown) {
    EnemyBehaviour* enemy = NextToHero();
    Steps(2);
    ASSERT_TRUE(enemy->CooldownRunning());
    enemy->GetDamage(3, false);
    enemy->GetGameObject().SetActive(false);
    EnemyBehaviour* again = NextToHero();
    ASSERT_EQ(again, enemy) << "the pool hands out the copy that was returned first";
    EXPECT_EQ(again->Health(), again->MaxHealth());
    EXPECT_FALSE(again->CooldownRunning());
    EXPECT_FALSE(again->IsDied);
    const int before = Health();
    Steps(2);
    EXPECT_EQ(Health(), before - again->Damage()) << "it can hit at once";
}

TEST_F(Enemies, KillingTheBossKillsEveryoneAndWinsAfterASecond) {
    std::vector<EnemyBehaviour*> others = {SpawnEnemy(ObjectName::Tomato, {10, 0, 0}),
                                           SpawnEnemy(ObjectName::Apple, {-10, 0, 0}),
                                           SpawnEnemy(ObjectName::Tomato, {0, 0, -10})};
    EnemyBehaviour* boss = Spawner()->SpawnBossEnemy()->GetComponent<EnemyBehaviour>();
    Steps(1);
    std::vector<bool> outcomes;
    LevelBehaviour::Completed.Subscribe([&](bool success) { outcomes.push_back(success); });
    const int textsBefore = ActiveCount(ObjectName::DamageText);
    boss->GetDamage(boss->MaxHealth() / 2, false);
    Steps(10);
    EXPECT_NEAR(boss->HealthBar()->Image()->FillAmount(), 0.5f, 0.01f);
    boss->GetDamage(boss->MaxHealth(), false);
    EXPECT_TRUE(boss->IsDied);
    for (EnemyBehaviour* e : others) EXPECT_TRUE(e->IsDied);
    EXPECT_EQ(ActiveCount(ObjectName::LowExperienceLevel), 3) << "each of the others drops its experience";
    EXPECT_EQ(ActiveCount(ObjectName::DamageText), textsBefore + 2) << "only the boss's two hits show numbers";
    EXPECT_TRUE(level->Finished);
    EXPECT_FALSE(Hero()->Joystick()->GetGameObject().ActiveSelf()) << "the joystick canvas closes";
    world.AdvanceRealtime(0.9);
    EXPECT_TRUE(outcomes.empty());
    world.AdvanceRealtime(0.2);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(Hero()->Finished());
}

TEST_F(Enemies, FreezeWhereTheyStandOnceTheHeroIsFinished) {
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Tomato, {0, 0, 15});
    Seconds(0.5);
    Hero()->Die();
    Steps(2);
    const Vector3 at = enemy->GetTransform().Position();
    Seconds(1);
    EXPECT_EQ(enemy->GetTransform().Position(), at);
    EXPECT_TRUE(enemy->Agent()->IsStopped());
    EXPECT_FALSE(enemy->GetComponent<EnemyAnimationController>()->Animator()->Enabled());
}

TEST_F(Enemies, EachKeepsToTheHeroItWasSentAfter) {
    // A second hero on the field, and the level's new one: enemies sent out before and
    // after the change share none of their heroes. Each group faces its own, and when the
    // first is finished only his enemies freeze.
    PlayerBehaviour* first = Hero();
    GameObject* secondObject = BuildHero(data.Hero, &level->GetTransform());
    secondObject->GetTransform().SetPosition({-30, 0, -30});
    secondObject->SetActive(true);
    PlayerBehaviour* second = secondObject->GetComponent<PlayerBehaviour>();
    ASSERT_NE(second, nullptr);
    const std::vector<EnemyBehaviour*> firsts = {SpawnEnemy(ObjectName::Tomato, {0, 0, 12}),
                                                 SpawnEnemy(ObjectName::Apple, {12, 0, 0})};
    Steps(1);
    level->Player.Reset(second);
    const std::vector<EnemyBehaviour*> seconds = {SpawnEnemy(ObjectName::Tomato, {-30, 0, -18}),
                                                  SpawnEnemy(ObjectName::Carrot, {-18, 0, -30})};
    Steps(2);
    // Measured after the physics step, which turns each enemy toward its motion by up to
    // 10.8 degrees after its model was turned toward its hero.
    auto faces = [](EnemyBehaviour* enemy, PlayerBehaviour* hero) {
        const Vector3 toHero = (hero->GetTransform().Position() - enemy->GetTransform().Position()) * Vector3(1, 0, 1);
        const Vector3 forward = enemy->Model()->GetTransform().Forward() * Vector3(1, 0, 1);
        return math::Angle(forward, toHero) < 12.0f;
    };
    for (EnemyBehaviour* e : firsts) EXPECT_TRUE(faces(e, first));
    for (EnemyBehaviour* e : seconds) EXPECT_TRUE(faces(e, second));

    first->Die();
    Steps(2);
    for (EnemyBehaviour* e : firsts) {
        EXPECT_TRUE(e->Agent()->IsStopped());
        EXPECT_FALSE(e->GetComponent<EnemyAnimationController>()->Animator()->Enabled());
    }
    for (EnemyBehaviour* e : seconds) {
        EXPECT_FALSE(e->Agent()->IsStopped()) << "still on their way to the second hero";
        EXPECT_TRUE(e->GetComponent<EnemyAnimationController>()->Animator()->Enabled());
        EXPECT_TRUE(faces(e, second));
    }
}

TEST_F(Enemies, TheDestroyerWallTakesThemBackWithoutReward) {
    GameObject* wall = GameObject::Create("Wall", &level->GetTransform());
    wall->SetLayer(EnemyDestroyerWallBehaviour::kLayer);
    wall->GetTransform().SetPosition({0, 1, 6});
    wall->GetTransform().SetLocalScale(Vector3{10, 2, 1});
    auto* box = wall->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetStatic(true);
    wall->AddComponent<EnemyDestroyerWallBehaviour>();
    EnemyBehaviour* enemy = SpawnEnemy(ObjectName::Tomato, {0, 0, 12});
    Seconds(3);
    EXPECT_FALSE(enemy->GetGameObject().ActiveSelf());
    EXPECT_FALSE(enemy->IsDied);
    EXPECT_EQ(ActiveCount(ObjectName::LowExperienceLevel), 0);
    EXPECT_EQ(Health(), 100);
}

}  // namespace combattest
