// The hero's stat holder on the real scene: damage reduction, healing limits, death
// ending the run, experience with overflow levelling and the level bar, the reach buff
// and the change announcements.
#include "RunScene.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/run/ExperienceAndStageTimeHelper.h"
#include "game/run/InGamePanel.h"
#include "game/run/TopBarController.h"

namespace runtest {

// Shared set-up for the stat tests: a running level from the light scene, with a hero that has
// only a stat holder and a reach trigger. Each test calls StartRun first, because the pointers
// below are null until then.
class Stats : public RunScene {
protected:
    // A run in progress with a stat holder whose reach trigger starts at scale 2.
    void StartRun() {
        // With the services already marked ready, Build initialises the game by itself. The 0.75 s
        // that follow cover the load and both crossfade halves of 0.25 s, so a level exists to
        // parent the hero to.
        tavlo::TavGmControllerBase::SetIsInitialized(true);
        scene = Build();
        Seconds(0.75);
        ASSERT_NE(LevelBehaviour::Instance(), nullptr);
        GameObject* hero = GameObject::Create("Hero", &LevelBehaviour::Instance()->GetTransform());
        // The hero stays inactive while its parts are attached and is switched on once the trigger
        // has its scale and the holder its collector. The base reach of 2 comes from that scale,
        // so it has to be set before.
        hero->SetActive(false);
        GameObject* reach = GameObject::Create("Reach", &hero->GetTransform());
        reach->GetTransform().SetLocalScale(2.0f);
        collector = reach->AddComponent<PlayerCollisionBehaviour>();
        stats = hero->AddComponent<PlayerStatBehaviour>(100, 5, collector);
        hero->SetActive(true);
        // The requirement curve is static too; after this, level 1 needs 5 points again whichever
        // test ran before.
        ExperienceAndStageTimeHelper::ResetLevel();
    }
    // Looks the panel up on each call and dereferences it unchecked, so it may be used only once
    // the in-game panel exists, that is after StartRun.
    TopBarController* Bar() const { return InGamePanel::Find()->TopBars.Get(); }

    GameScene scene;
    PlayerCollisionBehaviour* collector = nullptr;
    PlayerStatBehaviour* stats = nullptr;
};

TEST_F(Stats, StartValuesComeFromTheHolderAndTheReachTrigger) {
    StartRun();
    EXPECT_EQ(stats->Stats.MaxHealth, 100);
    EXPECT_EQ(stats->Stats.CurrentHealth, 100);
    EXPECT_EQ(stats->Stats.MovementSpeed, 5.0f);
    EXPECT_EQ(stats->Stats.BaseCollectDistance, 2.0f);
    EXPECT_EQ(stats->Stats.CollectDistance, 2.0f);
    EXPECT_EQ(stats->Stats.Level, 1);
    EXPECT_EQ(stats->Stats.CurrentExp, 0);
}

TEST_F(Stats, DamageIsReducedByATruncatedShare) {
    StartRun();
    struct Row {
        int damage;
        float reduction;
        int removed;
    };
    // The share taken off is cut to a whole number before it is subtracted. 10 at 15% saves 1.5,
    // cut to 1, so 9 are removed; 7 at 50% saves 3.5, cut to 3, so 4 are removed; 1 at 99% saves
    // nothing. Only 100% brings the blow of 10 down to 0.
    const Row rows[] = {{10, 15, 9}, {1, 50, 1}, {1, 99, 1}, {10, 0, 10}, {7, 50, 4}, {10, 100, 0}, {40, 25, 30}};
    for (const Row& r : rows) {
        // Each row starts again from full health, so the loss can be read as the distance from
        // 100.
        stats->Stats.CurrentHealth = 100;
        stats->SetDamageReduction(r.reduction);
        stats->ApplyCurrentHealth(-r.damage);
        EXPECT_EQ(100 - stats->Stats.CurrentHealth, r.removed) << r.damage << " at " << r.reduction << "%";
    }
}

TEST_F(Stats, HealingStopsAtTheMaximum) {
    StartRun();
    stats->Stats.CurrentHealth = 90;
    int changed = 0;
    // 90 + 25 would be 115; the sum is capped at MaxHealth, and the callback still runs once for
    // the capped change.
    stats->ApplyCurrentHealth(25, [&] { ++changed; });
    EXPECT_EQ(stats->Stats.CurrentHealth, 100);
    EXPECT_EQ(changed, 1);
    EXPECT_FLOAT_EQ(stats->GetNormalizedHealth(), 1.0f);
    stats->Stats.CurrentHealth = 30;
    EXPECT_FLOAT_EQ(stats->GetNormalizedHealth(), 0.3f);
    // With no maximum there is nothing to divide by: the result must be 0 although 30 health is
    // left.
    stats->Stats.MaxHealth = 0;
    EXPECT_EQ(stats->GetNormalizedHealth(), 0.0f);
}

TEST_F(Stats, DeathEndsTheRunAfterTheDeathDelay) {
    StartRun();
    std::vector<bool> completed;
    LevelBehaviour::Completed.Subscribe([&](bool success) { completed.push_back(success); });
    // The first blow leaves 40 and the run goes on. The second would give -20, which is held at 0
    // and marks the level finished at once, while Completed follows only after the delay.
    stats->ApplyCurrentHealth(-60);
    EXPECT_FALSE(LevelBehaviour::Instance()->Finished);
    stats->ApplyCurrentHealth(-60);
    EXPECT_EQ(stats->Stats.CurrentHealth, 0);
    EXPECT_TRUE(LevelBehaviour::Instance()->Finished);
    stats->ApplyCurrentHealth(-5);  // a blow after death does not end the run twice
    // Nine frames end just short of the death delay and two more pass it. The list must then hold
    // exactly one false, which also shows that the blow after death raised nothing.
    Seconds(1.125);
    EXPECT_TRUE(completed.empty());
    Seconds(0.25);
    EXPECT_EQ(completed, std::vector<bool>{false});
    // Leaves room for the 1 s end-of-run wait, after which the results panel is opened with its
    // parameters.
    Seconds(3);
    ASSERT_NE(Results()->Last, nullptr);
    EXPECT_FALSE(Results()->Last->IsSuccess);
}

TEST_F(Stats, ExperienceFillsTheBarAndLevelsUp) {
    StartRun();
    // Level 1 needs 5 points, so 4 gain no level and the call returns false. The bar is read after
    // a few frames and shows 4 / 5 = 0.8.
    EXPECT_FALSE(stats->TryIncreaseLevelByAddExp(4));
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Bar()->GetLevelBarValue(), 0.8f);
    // The fifth point meets the requirement exactly, which is enough to level up and leaves 0
    // points over.
    EXPECT_TRUE(stats->TryIncreaseLevelByAddExp(1));
    EXPECT_EQ(stats->Stats.Level, 2);
    EXPECT_EQ(stats->Stats.CurrentExp, 0);
    EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(2), 10);
    EXPECT_EQ(Bar()->LevelText()->GetText(), "Level 2");
    EXPECT_EQ(PlayerData::Instance().CharacterLevel(), 2);
}

TEST_F(Stats, OverflowCarriesIntoFurtherLevels) {
    StartRun();
    int changed = 0;
    // 16 at level 1: 5 to level 2, 10 to level 3, 1 left over.
    EXPECT_TRUE(stats->TryIncreaseLevelByAddExp(16, [&] { ++changed; }));
    EXPECT_EQ(stats->Stats.Level, 3);
    EXPECT_EQ(stats->Stats.CurrentExp, 1);
    // The callback runs once for each level gained, not once for each call.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(PlayerData::Instance().CharacterLevel(), 3);
    Seconds(0.25);
    // The one point left over is measured against the requirement of the level reached: 1 of the
    // 20 needed at level 3.
    EXPECT_FLOAT_EQ(Bar()->GetLevelBarValue(), 1.0f / 20.0f);
    EXPECT_EQ(Bar()->LevelText()->GetText(), "Level 3");
    // Exactly the requirement levels up with nothing left.
    EXPECT_TRUE(stats->TryIncreaseLevelByAddExp(19));
    // The 1 point carried over and the 19 added make 20, the whole requirement of level 3.
    EXPECT_EQ(stats->Stats.Level, 4);
    EXPECT_EQ(stats->Stats.CurrentExp, 0);
}

TEST_F(Stats, SettersStoreRunTheCallbackAndAnnounceTheirProperty) {
    StartRun();
    std::vector<PropertyType> changes;
    // Subscribed after StartRun, so that announcements made during set-up do not get into the
    // list.
    stats->StatChanged.Subscribe([&](PropertyType p) { changes.push_back(p); });
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    stats->SetMaxHealth(150, count);
    stats->SetDamagePercent(20, count);
    stats->SetSpellEffectRadius(30, count);
    stats->SetProjectileCount(2, count);
    stats->SetCooldownPercent(15, count);
    stats->SetDamageReduction(10, count);
    stats->SetMovementSpeed(6.5f, count);
    stats->SetCollectDistance(3, count);
    const std::vector<PropertyType> expected = {
        PropertyType::MaxHp,          PropertyType::Damage,           PropertyType::EffectRadius,
        PropertyType::ProjectileCount, PropertyType::CooldownReduction, PropertyType::DamageReduction,
        PropertyType::MovementSpeed,  PropertyType::CollectionDistance};
    // Comparing the whole list checks the order as well, and that no setter announces twice or
    // under another property.
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(callbacks, 8);
    EXPECT_EQ(stats->Stats.MaxHealth, 150);
    EXPECT_EQ(stats->Stats.IncreasedDamagePercent, 20.0f);
    EXPECT_EQ(stats->Stats.IncreaseSpellEffectRadiusPercent, 30.0f);
    EXPECT_EQ(stats->Stats.ProjectileCount, 2);
    EXPECT_EQ(stats->Stats.CooldownReductionPercent, 15.0f);
    EXPECT_EQ(stats->Stats.DamageReduction, 10.0f);
    EXPECT_EQ(stats->Stats.MovementSpeed, 6.5f);
    // The reach is checked on the trigger itself: the setter has to rescale its transform, not
    // just store the number.
    EXPECT_EQ(collector->GetTransform().LocalScale().x, 3.0f);
}

TEST_F(Stats, AReachBuffLastsFifteenSecondsOfRealTime) {
    StartRun();
    std::vector<PropertyType> changes;
    stats->StatChanged.Subscribe([&](PropertyType p) { changes.push_back(p); });
    Time::SetTimeScale(0);  // the buff runs out even during the skill choice
    // The last argument makes the change temporary; the empty braces pass no callback.
    stats->SetCollectDistance(6, {}, true);
    EXPECT_EQ(stats->Stats.CollectDistance, 6.0f);
    EXPECT_EQ(collector->GetTransform().LocalScale(), (Vector3{6, 6, 6}));
    // 119 frames stop one frame short of 15 s, and the next two step past it, so the end is caught
    // between 14.875 s and 15.125 s.
    Seconds(14.875);
    EXPECT_EQ(stats->Stats.CollectDistance, 6.0f);
    Seconds(0.25);
    EXPECT_EQ(stats->Stats.CollectDistance, 2.0f);
    EXPECT_EQ(collector->GetTransform().LocalScale().x, 2.0f);
    // One announcement for the buff and one for its end, as restoring the old reach counts as a
    // change too.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Stats, ASecondBuffRemembersTheFirstBuffsReach) {
    StartRun();
    stats->SetCollectDistance(6, {}, true);
    Seconds(5);
    stats->SetCollectDistance(6, {}, true);
    // The two buffs run on separate timers. Now, at 15.25 s, the first has ended and put back 2;
    // the second began at 5 s, so it ends at 20 s, within the next wait.
    Seconds(10.25);
    EXPECT_EQ(stats->Stats.CollectDistance, 2.0f);
    Seconds(5);
    // The second buff restores what it replaced: the first buff's reach.
    EXPECT_EQ(stats->Stats.CollectDistance, 6.0f);
}

}  // namespace runtest
