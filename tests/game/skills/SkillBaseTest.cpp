// SkillBase in a run: selection and levels, values with the hero's passive stats, the
// property texts, whole-hit damage and the timed activation routine.
#include "SkillScene.h"

#include "game/skills/PassiveSkills.h"
#include "game/skills/SkillStove.h"
#include "game/skills/SkillUIElement.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Picks skills in a running scene and compares their levels, values, texts and activations with
// small tables. Tables and the skill list are changed before Start, which builds the skills from
// them and leaves the game paused at the starter choice; passive stats are set afterwards and act
// on the next read. In the timed tests the stove deals 1 damage to an enemy inside its radius, so
// the damage taken is a count of its bursts.
class SkillBaseTest : public SkillScene {};

TEST_F(SkillBaseTest, TheStarterChoicePausesTheGameAndOffersThreeSkills) {
    Start();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    auto offers = SkillController::AvailableOffers();
    ASSERT_EQ(offers.size(), 3u);
    for (SkillBase* s : offers) EXPECT_TRUE(s->SkillData().IsActiveSkill());
    EXPECT_EQ(controller->Skills().size(), 16u);
}

TEST_F(SkillBaseTest, ASkillNotOwnedReadsZeroAndShowsItsDescription) {
    Start();
    SkillBase* stove = Skill(S::SkillStoveActive);
    EXPECT_EQ(stove->SkillLevel(), 0);
    // The loop covers the properties the stove's table does not list too: at level 0 they read 0
    // as well.
    for (int p = 0; p < kPropertyTypeCount; ++p) EXPECT_EQ(stove->GetCurrentValue(static_cast<P>(p), false), 0.0f);
    EXPECT_EQ(stove->GetPropertyString(P::Damage, false), stove->SkillData().Description());
    EXPECT_EQ(stove->GetNextValue(P::Damage, true), 14.0f) << "a skill not owned yet shows its level-1 value";
    EXPECT_FALSE(stove->GetCurrentUpgradeValues());
}

TEST_F(SkillBaseTest, SelectionsRaiseOnlyTheirOwnSkill) {
    // Levels 2 and 3 list just what changes. A lookup falls back to the latest earlier level that
    // has the property, so level 3 reads Damage 15 from level 2 and Cooldown 2 from its own entry.
    SetTable(S::SkillStoveActive, {{1, {{P::Damage, 10}, {P::Cooldown, 3}, {P::EffectRadius, 6}}},
                                   {2, {{P::Damage, 15}}},
                                   {3, {{P::Cooldown, 2}}}});
    Start();
    SkillBase* stove = Skill(S::SkillStoveActive);
    SkillBase* knives = Skill(S::SkillChefKnivesActive);
    Select(S::SkillChefKnivesActive);
    EXPECT_EQ(stove->SkillLevel(), 0);
    EXPECT_FALSE(stove->SkillActivated());
    Select(S::SkillStoveActive, 2);
    EXPECT_EQ(stove->SkillLevel(), 2);
    EXPECT_EQ(knives->SkillLevel(), 1);
    EXPECT_EQ(stove->MaxLevel(), 3);
    EXPECT_EQ(stove->GetCurrentValue(P::Cooldown, true), 3.0f) << "inherited from level 1";
    EXPECT_EQ(stove->GetCurrentValue(P::Damage, true), 15.0f);
    // These are the entries of the current level alone: Damage from level 2, without the Cooldown
    // and EffectRadius inherited from level 1.
    auto values = stove->GetCurrentUpgradeValues();
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ((*values)[0].Type, P::Damage);
    Select(S::SkillStoveActive);
    EXPECT_EQ(stove->GetCurrentValue(P::Damage, true), 15.0f);
    EXPECT_EQ(stove->GetCurrentValue(P::Cooldown, true), 2.0f);
    // At the maximum level the next value is the current one: every green difference is 0.
    EXPECT_EQ(stove->GetPropertyString(P::Damage, false),
              "Damage:\n <color=#FFA500>+15</color> <color=#00FF00>+ 0</color>");
    // Cooldown carries minus signs where Damage carries plus signs, and the green part keeps its
    // sign even at 0.
    EXPECT_EQ(stove->GetPropertyString(P::Cooldown, false),
              "Cooldown:\n <color=#FFA500>-2</color> <color=#00FF00>- 0</color>");
}

TEST_F(SkillBaseTest, PassiveStatsAdjustValuesButNotTheTexts) {
    SetTable(S::SkillChefKnivesActive, {{1, {{P::Damage, 12.2f}, {P::Cooldown, 2}, {P::ProjectileCount, 2}}},
                                        {2, {{P::Damage, 15}}}});
    Start();
    auto* knives = Skill(S::SkillChefKnivesActive);
    Select(S::SkillChefKnivesActive);
    EXPECT_EQ(knives->GetTotalDamage(), 13) << "12.2 rounds up";
    // The percentages scale the table value and the projectile count is added: 12.2 * 1.10 =
    // 13.42, which rounds up to 14 whole damage; 2 * 0.75 = 1.5 s; 2 + 1 = 3 projectiles.
    stats->SetDamagePercent(10);
    stats->SetCooldownPercent(25);
    stats->SetProjectileCount(1);
    EXPECT_NEAR(knives->GetCurrentValue(P::Damage, false), 13.42f, 1e-4f);
    EXPECT_EQ(knives->GetTotalDamage(), 14);
    EXPECT_FLOAT_EQ(knives->GetCurrentValue(P::Cooldown, false), 1.5f);
    EXPECT_FLOAT_EQ(knives->GetCurrentValue(P::ProjectileCount, false), 3);
    // The text stays with the table: the orange part is 12.2 and not 13.42, and the green part is
    // 15 - 12.2 = 2.8.
    EXPECT_EQ(knives->GetPropertyString(P::Damage, false),
              "Damage:\n <color=#FFA500>+12.2</color> <color=#00FF00>+ 2.8</color>");
    EXPECT_EQ(controller->GetSpecificSkillValue(S::SkillChefKnivesActive, P::Cooldown), 1.5f);
    EXPECT_EQ(controller->GetSpecificSkillValue(S::SkillStoveActive, P::Damage), 0.0f) << "not owned";
}

TEST_F(SkillBaseTest, GetSpecificSkillValueOfAMissingSkillIsMinusOne) {
    // The entry has to go before Start, so that the controller has no stove at all. That case
    // answers -1, while a skill that exists but is not owned answers 0.
    skills.Skills.erase(std::remove_if(skills.Skills.begin(), skills.Skills.end(),
                                       [](auto& d) { return d->SkillType() == S::SkillStoveActive; }),
                        skills.Skills.end());
    Start();
    EXPECT_EQ(controller->GetSpecificSkillValue(S::SkillStoveActive, P::Damage), -1.0f);
}

TEST_F(SkillBaseTest, TheTimedRoutineActivatesAtOnceThenEveryCooldownOfGameTime) {
    SetTable(S::SkillStoveActive, {{1, {{P::Cooldown, 0.5f}, {P::EffectRadius, 2}, {P::Damage, 1}}},
                                   {2, {{P::Cooldown, 0.25f}}}});
    Start();
    auto* stove = Skill<SkillStove>(S::SkillStoveActive);
    EnemyBehaviour* enemy = Enemy({0.5f, 0, 0.5f});
    Frames(1);
    Select(S::SkillStoveActive);
    EXPECT_EQ(DamageTaken(enemy), 1) << "the first burst comes in the frame of the pick";
    EXPECT_TRUE(stove->ContinuousRoutineRunning());
    // Two seconds would hold four cooldowns of 0.5 s if the routine counted real time.
    Seconds(2);
    EXPECT_EQ(DamageTaken(enemy), 1) << "the countdown stands still while the game is paused";
    Resume();
    // Bursts fall at 0.5 s and 1.0 s; the extra half frame makes sure the second is included,
    // giving 1 + 2 = 3.
    Seconds(1.0 + kFrame / 2);
    EXPECT_EQ(DamageTaken(enemy), 3) << "then one burst every half second";
    // The gauge drains between bursts.
    SkillUIElement* slot = stove->RelatedElement();
    ASSERT_NE(slot, nullptr);
    // Read just after a burst, with most of the 0.5 s countdown ahead, so the four frames do not
    // reach the next refill.
    const float before = slot->FillAmount();
    Frames(4);
    EXPECT_LT(slot->FillAmount(), before);
    // A faster cooldown applies from the next burst on.
    Select(S::SkillStoveActive);
    EXPECT_EQ(DamageTaken(enemy), 3) << "a level-up does not fire on its own";
    // The countdown already running keeps its 0.5 s, then bursts come every 0.25 s: about five in
    // this time, six at most. The old pace would give three.
    Seconds(1.5);
    EXPECT_GE(DamageTaken(enemy), 3 + 5);
    EXPECT_LE(DamageTaken(enemy), 3 + 6);
}

TEST_F(SkillBaseTest, ACooldownReducedToNothingFiresAtTheFloorPace) {
    SetTable(S::SkillStoveActive, {{1, {{P::Cooldown, 1}, {P::EffectRadius, 2}, {P::Damage, 1}}}});
    // A reduction of 100 brings the cooldown of 1 s to zero and 150 takes it below zero; both must
    // end at the same floor.
    for (float reduction : {100.0f, 150.0f}) {
        SCOPED_TRACE(reduction);
        Start();
        Resume();
        EnemyBehaviour* enemy = Enemy({0.5f, 0, 0.5f});
        stats->SetCooldownPercent(static_cast<int>(reduction));
        Select(S::SkillStoveActive);
        EXPECT_EQ(DamageTaken(enemy), 1) << "one burst in the frame of the pick, not an endless loop";
        Seconds(1.0);
        // One burst from the pick plus one for each floor interval in the second; the tolerance of
        // one absorbs frame rounding.
        EXPECT_NEAR(DamageTaken(enemy), 1 + 1.0 / kMinimumCooldown, 1.0);
        // The next round calls Start again in the same world, so the level, navigation and pool of
        // this round go at once instead of at the end of a frame.
        world.DestroyImmediate(&level->GetGameObject());
        world.DestroyImmediate(&navigation.Navigation->GetGameObject());
        world.DestroyImmediate(&pool->GetGameObject());
    }
}

TEST_F(SkillBaseTest, TheRoutineEndsWithTheRun) {
    SetTable(S::SkillStoveActive, {{1, {{P::Cooldown, 0.25f}, {P::EffectRadius, 2}, {P::Damage, 1}}}});
    Start();
    Resume();
    EnemyBehaviour* enemy = Enemy({0.5f, 0, 0.5f});
    Select(S::SkillStoveActive);
    Seconds(0.5 + kFrame / 2);
    const int before = DamageTaken(enemy);
    level->Finished = true;
    // Long enough for four more bursts at 0.25 s, had the routine gone on.
    Seconds(1);
    EXPECT_EQ(DamageTaken(enemy), before);
}

}  // namespace
}  // namespace skilltest
