// The passives' arithmetic on the hero's stats, and health regeneration's heals.
#include "SkillScene.h"

#include "game/skills/PassiveSkills.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Picks passives one level at a time and compares the hero's Stats with worked-out values. Levels
// builds the upgrade table: values[i] becomes the single property of level i + 1, and SetTable
// installs it before Start. Starting stats are written after Start, and the expected numbers are
// derived from them. Every pick changes the same hero, so the order of picks is part of each
// expectation. The regeneration tests also use the clock, the last heal and the damage texts in
// the pool.
std::vector<UpgradeDataClass> Levels(P type, std::vector<float> values) {
    std::vector<UpgradeDataClass> out;
    for (std::size_t i = 0; i < values.size(); ++i) out.push_back({static_cast<int>(i) + 1, {{type, values[i]}}});
    return out;
}

class PassiveSkillsTest : public SkillScene {};

TEST_F(PassiveSkillsTest, StatPassivesFollowTheirRules) {
    SetTable(S::SkillDamageBoostPassive, Levels(P::Damage, {10, 10, 15}));
    SetTable(S::SkillMovementSpeedPassive, Levels(P::MovementSpeed, {10, 10}));
    SetTable(S::SkillCollectionDistancePassive, Levels(P::CollectionDistance, {20, 50}));
    SetTable(S::SkillCooldownReductionPassive, Levels(P::CooldownReduction, {7.5f, 7.5f}));
    SetTable(S::SkillMaxHpBoostPassive, Levels(P::MaxHp, {15, 15}));
    SetTable(S::SkillDamageReductionPassive, Levels(P::DamageReduction, {8, 4.5f}));
    SetTable(S::SkillSpellEffectRadiusPassive, Levels(P::EffectRadius, {20, 35}));
    SetTable(S::SkillProjectileCountPassive, Levels(P::ProjectileCount, {1, 2.9f}));
    Start();
    // A reference to the live stats, so the readers below see what each pick has changed.
    Stats& s = stats->Stats;
    s.MovementSpeed = 5;
    s.BaseCollectDistance = 2;
    s.MaxHealth = 100;
    s.CurrentHealth = 60;

    struct Step {
        S skill;
        // A function rather than a value, because the stat must be read after the pick and not
        // when the list is built.
        std::function<float()> read;
        float expected;
    };
    // Repeated skills are successive levels, so the order must stay. Damage adds up: 10 + 10 + 15
    // = 35. Movement speed multiplies: 5 x 1.1 = 5.5, then 5.5 x 1.1 = 6.05. Cooldown reduction is
    // truncated before adding: 7.5 counts as 7 each time and gives 14, where truncating the sum
    // would give 15. Damage reduction keeps its fraction: 8 + 4.5 = 12.5.
    const Step steps[] = {
        {S::SkillDamageBoostPassive, [&] { return s.IncreasedDamagePercent; }, 10},
        {S::SkillDamageBoostPassive, [&] { return s.IncreasedDamagePercent; }, 20},
        {S::SkillDamageBoostPassive, [&] { return s.IncreasedDamagePercent; }, 35},
        {S::SkillMovementSpeedPassive, [&] { return s.MovementSpeed; }, 5.5f},
        {S::SkillMovementSpeedPassive, [&] { return s.MovementSpeed; }, 6.05f},   // raises compound
        {S::SkillCollectionDistancePassive, [&] { return s.CollectDistance; }, 2},  // trunc(2.4)
        {S::SkillCollectionDistancePassive, [&] { return s.CollectDistance; }, 3},  // from the base: trunc(3)
        {S::SkillCooldownReductionPassive, [&] { return s.CooldownReductionPercent; }, 7},
        {S::SkillCooldownReductionPassive, [&] { return s.CooldownReductionPercent; }, 14},
        {S::SkillMaxHpBoostPassive, [&] { return static_cast<float>(s.MaxHealth); }, 115},
        {S::SkillMaxHpBoostPassive, [&] { return static_cast<float>(s.MaxHealth); }, 132},  // trunc(132.25)
        {S::SkillDamageReductionPassive, [&] { return s.DamageReduction; }, 8},
        {S::SkillDamageReductionPassive, [&] { return s.DamageReduction; }, 12.5f},
        {S::SkillSpellEffectRadiusPassive, [&] { return s.IncreaseSpellEffectRadiusPercent; }, 20},
        {S::SkillSpellEffectRadiusPassive, [&] { return s.IncreaseSpellEffectRadiusPercent; }, 35},  // replaces
        {S::SkillProjectileCountPassive, [&] { return static_cast<float>(s.ProjectileCount); }, 1},
        {S::SkillProjectileCountPassive, [&] { return static_cast<float>(s.ProjectileCount); }, 2},  // trunc, replaces
    };
    for (const Step& step : steps) {
        Select(step.skill);
        // The small tolerance absorbs float rounding in values such as 6.05.
        EXPECT_NEAR(step.read(), step.expected, 1e-4f) << ToString(step.skill) << " at level " << Skill(step.skill)->SkillLevel();
    }
    // The maximum has risen from 100 to 132 by now, while current health stays where it was set.
    EXPECT_EQ(s.CurrentHealth, 60) << "a higher maximum does not heal";
}

TEST_F(PassiveSkillsTest, StatChangesAreAnnouncedWithTheirProperty) {
    // No table is set: the amounts do not matter here, just which property is announced and in
    // what order.
    Start();
    std::vector<P> heard;
    EventHandle handle = stats->StatChanged.Subscribe([&](P p) { heard.push_back(p); });
    Select(S::SkillDamageBoostPassive);
    Select(S::SkillProjectileCountPassive);
    Select(S::SkillSpellEffectRadiusPassive);
    // Comparing the whole list also catches a pick that announces itself twice or not at all.
    EXPECT_EQ(heard, (std::vector<P>{P::Damage, P::ProjectileCount, P::EffectRadius}));
    stats->StatChanged.Unsubscribe(handle);
}

TEST_F(PassiveSkillsTest, AnEntryWithoutTheSkillsPropertyChangesNothing) {
    // Level 2 carries a property this skill does not use, and level 3 carries its own property
    // twice.
    SetTable(S::SkillDamageBoostPassive, {{1, {{P::Damage, 10}}}, {2, {{P::Cooldown, 3}}}, {3, {{P::Damage, 5}, {P::Damage, 5}}}});
    Start();
    // Two picks reach level 2: the first adds 10 and the second adds nothing.
    Select(S::SkillDamageBoostPassive, 2);
    EXPECT_FLOAT_EQ(stats->Stats.IncreasedDamagePercent, 10);
    // Level 3 applies both of its entries: 10 + 5 + 5 = 20.
    Select(S::SkillDamageBoostPassive);
    EXPECT_FLOAT_EQ(stats->Stats.IncreasedDamagePercent, 20) << "an entry listing it twice applies it twice";
}

TEST_F(PassiveSkillsTest, HealthRegenerationHealsAShareOfTheMaximumEveryInterval) {
    SetTable(S::SkillHealthRegenerationPassive, {{1, {{P::HealthRegeneration, 3}, {P::Cooldown, 2}}}});
    Start();
    Resume();
    auto* regen = Skill<SkillHealthRegeneration>(S::SkillHealthRegenerationPassive);
    // Health is set before the pick because the first heal happens inside Select: 3 percent of 50
    // is 1.5, truncated to 1.
    stats->Stats.MaxHealth = 50;
    stats->Stats.CurrentHealth = 10;
    Select(S::SkillHealthRegenerationPassive);
    EXPECT_EQ(regen->LastHeal(), 1) << "trunc(1.5), at once";
    EXPECT_EQ(stats->Stats.CurrentHealth, 11);
    // The extra frame lets the heal due at exactly 2 s take place.
    Seconds(2 + kFrame);
    EXPECT_EQ(stats->Stats.CurrentHealth, 12);
    // Cooldown reduction shortens the heal interval too.
    stats->SetCooldownPercent(50);
    // The running countdown began before the reduction, so one heal comes in these 2 s. With a
    // halved interval there would be two, giving 14.
    Seconds(2);
    EXPECT_EQ(stats->Stats.CurrentHealth, 13) << "the heal already counting down keeps its 2 s";
    // The countdown started by that heal uses the reduction: 2 s less 50 percent is 1 s.
    Seconds(1);
    EXPECT_EQ(stats->Stats.CurrentHealth, 14) << "the next interval is halved";
    // Healing stops at the maximum.
    stats->Stats.CurrentHealth = 50;
    // Long enough for another heal to fall due, which would give 51 without the limit.
    Seconds(1 + kFrame);
    EXPECT_EQ(stats->Stats.CurrentHealth, 50);
}

TEST_F(PassiveSkillsTest, AHealOfNothingStillShowsItsNumber) {
    SetTable(S::SkillHealthRegenerationPassive, {{1, {{P::HealthRegeneration, 3}, {P::Cooldown, 2}}}});
    Start();
    // 3 percent of 20 is 0.6, which truncates to a heal of 0.
    stats->Stats.MaxHealth = 20;
    stats->Stats.CurrentHealth = 10;
    // The game is still paused, so the heal made by the pick is the only one and a single text is
    // expected.
    Select(S::SkillHealthRegenerationPassive);
    EXPECT_EQ(Skill<SkillHealthRegeneration>(S::SkillHealthRegenerationPassive)->LastHeal(), 0);
    EXPECT_EQ(stats->Stats.CurrentHealth, 10);
    int texts = 0;
    // Pooled objects that are switched off are not on screen, so the active ones are counted. The
    // null check comes first because a reference may be empty.
    for (auto& item : pool->Items())
        if (item.ObjectName == ObjectName::DamageText)
            for (auto& ref : item.PooledObjects) texts += ref.Get() && ref.Get()->ActiveSelf();
    EXPECT_EQ(texts, 1);
}

}  // namespace
}  // namespace skilltest
