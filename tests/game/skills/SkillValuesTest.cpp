// The value rules of skills: table lookups with inheritance, the passive adjustment,
// whole-hit damage, the number format and the two-colour property texts.
#include <gtest/gtest.h>

#include "game/skills/SkillKinds.h"
#include "game/skills/SkillValues.h"

namespace chef {
namespace {

using P = PropertyType;

// Checks the value rules as plain functions, mostly with tables of inputs and expected results, so
// no world or fixture is needed and the tests can run in any order. A raw value is looked up in a
// level table, adjusted by the passive stats, rounded up to whole damage, or turned into text. The
// table built here is sparse on purpose: level 2 leaves out the cooldown and level 3 the damage,
// so a lookup has to fall back to an earlier entry. The last test pins the enum numbers and names.
std::vector<UpgradeDataClass> ExampleTable() {
    return {{1, {{P::Damage, 10}, {P::Cooldown, 3}}}, {2, {{P::Damage, 15}}}, {3, {{P::Cooldown, 2}}}};
}

TEST(SkillValues, LaterLevelsInheritWhatTheyDoNotList) {
    const auto table = ExampleTable();
    struct Row {
        int level;
        P type;
        float value;
    };
    // Damage at level 3 shows the fallback: entry 3 lists only the cooldown, so the value comes
    // from entry 2 and is 15, not the 10 of entry 1.
    const Row rows[] = {
        {1, P::Damage, 10}, {1, P::Cooldown, 3}, {2, P::Damage, 15}, {2, P::Cooldown, 3},
        {3, P::Damage, 15}, {3, P::Cooldown, 2}, {4, P::Cooldown, 2},  // past the last entry: the last values
        {0, P::Damage, 0},                                              // nothing at or below level 0
        {3, P::EffectRadius, 0},                                        // never listed: reads 0
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(LookupValue(table, r.level, r.type), r.value) << "level " << r.level << " " << ToString(r.type);
}

TEST(SkillValues, FirstItemOfATypeWinsWithinAnEntry) {
    const std::vector<UpgradeDataClass> table = {{1, {{P::Damage, 4}, {P::Damage, 9}}}};
    EXPECT_FLOAT_EQ(LookupValue(table, 1, P::Damage), 4);
}

TEST(SkillValues, PassiveStatsAdjustTheFourProperties) {
    // Each stat has a different size, so a property adjusted by the wrong one gives a wrong
    // number. The three percentages scale a value, while the projectile count is added to it.
    const PassiveStats stats{.IncreasedDamagePercent = 10,
                             .CooldownReductionPercent = 25,
                             .IncreaseSpellEffectRadiusPercent = 50,
                             .ProjectileCount = 1};
    struct Row {
        SkillType skill;
        P type;
        float table;
        float adjusted;
    };
    // Worked through: 12.2 * 1.10 = 13.42, 2 * (1 - 0.25) = 1.5, 6 * 1.5 = 9 and 2 + 1 = 3.
    // Projectile speed has no matching stat and stays at 1.5. The last row shows that the
    // exception depends on the skill and not just on its own property: even a damage value stays
    // as it is for the movement speed passive.
    const Row rows[] = {
        {SkillType::SkillChefKnivesActive, P::Damage, 12.2f, 13.42f},
        {SkillType::SkillMeatHammersActive, P::Cooldown, 2, 1.5f},
        {SkillType::SkillStoveActive, P::EffectRadius, 6, 9},
        {SkillType::SkillPennePastaActive, P::ProjectileCount, 2, 3},
        {SkillType::SkillPennePastaActive, P::ProjectileSpeed, 1.5f, 1.5f},
        // The heal interval is a cooldown like any other.
        {SkillType::SkillHealthRegenerationPassive, P::Cooldown, 4, 3},
        {SkillType::SkillHealthRegenerationPassive, P::HealthRegeneration, 3, 3},
        // The passives that feed these stats never raise their own values.
        {SkillType::SkillDamageBoostPassive, P::Damage, 10, 10},
        {SkillType::SkillProjectileCountPassive, P::ProjectileCount, 2, 2},
        {SkillType::SkillSpellEffectRadiusPassive, P::EffectRadius, 20, 20},
        {SkillType::SkillCooldownReductionPassive, P::Cooldown, 2, 2},
        {SkillType::SkillMovementSpeedPassive, P::Damage, 5, 5},
    };
    // A tolerance is needed because values such as 12.2 and 1.10 have no exact float form.
    for (const Row& r : rows)
        EXPECT_NEAR(AdjustByPassives(r.skill, r.type, r.table, stats), r.adjusted, 1e-4f)
            << ToString(r.skill) << " " << ToString(r.type);
}

TEST(SkillValues, DamageIsRoundedUpToWholeHitPoints) {
    // A fraction counts as a full point, so 0.01 still hits for 1, while whole values stay as they
    // are and 0 remains 0.
    const std::pair<float, int> rows[] = {{12.2f, 13}, {13.42f, 14}, {10.0f, 10}, {0.0f, 0}, {0.01f, 1}, {99.999f, 100}};
    for (auto [damage, hit] : rows) EXPECT_EQ(WholeHitDamage(damage), hit) << damage;
}

TEST(SkillValues, GeneralNumberFormat) {
    // At most seven significant digits are kept: 2.8000002 loses its float noise, 1234567 just
    // fits, and 12345678 has eight digits and turns into an exponent with a rounded last digit.
    // Negative zero must lose its sign, or a text could read "-0".
    const std::pair<float, const char*> rows[] = {
        {3, "3"}, {0.5f, "0.5"}, {13.42f, "13.42"}, {-0.0f, "0"}, {2.8000002f, "2.8"},
        {1234567, "1234567"}, {12345678, "1.234568E+07"}, {-3, "-3"}, {0.0001f, "0.0001"},
    };
    for (auto [value, text] : rows) EXPECT_EQ(FormatGeneral(value), text) << value;
}

TEST(SkillValues, PropertyTexts) {
    // The sign depends on the property: a cooldown gets a minus on both parts because lower is
    // better, and the change is shown as 0.5, not as -0.5 after another minus.
    EXPECT_EQ(FormatPropertyText(P::Cooldown, 3, 2.5f, false),
              "Cooldown:\n <color=#FFA500>-3</color> <color=#00FF00>- 0.5</color>");
    EXPECT_EQ(FormatPropertyText(P::EffectRadius, 6, 7, false),
              "Effect Radius:\n <color=#FFA500>+6</color> <color=#00FF00>+ 1</color>");
    // The percent sign goes on both parts, and the change is in points: 35 - 20 = 15.
    EXPECT_EQ(FormatPropertyText(P::Damage, 20, 35, true),
              "Damage:\n <color=#FFA500>+20%</color> <color=#00FF00>+ 15%</color>");
    // At the maximum level next equals current: the green difference is 0.
    EXPECT_EQ(FormatPropertyText(P::ProjectileCount, 5, 5, false),
              "Projectile Count:\n <color=#FFA500>+5</color> <color=#00FF00>+ 0</color>");
    // A first pick has no earlier value to compare with, so there is one number and no colour
    // tags. The sign rule is the same as above.
    EXPECT_EQ(FormatInitialPassiveText(P::Damage, 10, true), "Damage:\n +10%");
    EXPECT_EQ(FormatInitialPassiveText(P::Cooldown, 5, false), "Cooldown:\n -5");
}

TEST(SkillKinds, NumberingNamesAndDisplayNames) {
    // The numbers matter beyond this test: passives end at 8 and actives start at 9, and the loop
    // below relies on that border. A kind inserted in the middle would shift those after it.
    EXPECT_EQ(static_cast<int>(SkillType::SkillProjectileCountPassive), 8);
    EXPECT_EQ(static_cast<int>(SkillType::SkillPennePastaActive), 9);
    EXPECT_EQ(static_cast<int>(SkillType::SkillFireBreathActive), 15);
    EXPECT_EQ(static_cast<int>(P::JumpCount), 9);
    EXPECT_EQ(static_cast<int>(P::DamageReduction), 12);
    for (int t = 0; t < kSkillTypeCount; ++t) {
        auto type = static_cast<SkillType>(t);
        EXPECT_EQ(IsActiveKind(type), t >= 9);
        // Names must survive the round trip for each kind, so a new kind needs an entry in both
        // directions.
        EXPECT_EQ(SkillTypeFromString(ToString(type)), type);
    }
    const std::pair<P, const char*> rows[] = {
        {P::None, "None"}, {P::Damage, "Damage"}, {P::EffectRadius, "Effect Radius"},
        {P::HealthRegeneration, "Health Regeneration"}, {P::CollectionDistance, "Collection Distance"},
        {P::ProjectileCount, "Projectile Count"}, {P::MaxHp, "Max Hp"}, {P::ProjectileSpeed, "Projectile Speed"},
        {P::JumpCount, "Jump Count"}, {P::MovementSpeed, "Movement Speed"}, {P::CooldownReduction, "Cooldown Reduction"},
        {P::DamageReduction, "Damage Reduction"}, {P::Cooldown, "Cooldown"},
    };
    for (auto [type, name] : rows) {
        EXPECT_EQ(PropertyDisplayName(type), name);
        // The round trip uses the ToString name, not the display name with spaces checked above.
        EXPECT_EQ(PropertyTypeFromString(ToString(type)), type);
    }
    // An unknown name gives an empty result instead of some default kind, so callers have to test
    // it before use.
    EXPECT_FALSE(SkillTypeFromString("SkillUnknown"));
    // Timed and active are separate questions: health regeneration is a passive yet timed, and the
    // pasta is active but not timed.
    EXPECT_TRUE(IsTimedSkill(SkillType::SkillHealthRegenerationPassive));
    EXPECT_FALSE(IsTimedSkill(SkillType::SkillPennePastaActive));
    EXPECT_FALSE(IsTimedSkill(SkillType::SkillDamageBoostPassive));
    EXPECT_TRUE(IsTimedSkill(SkillType::SkillMeateorActive));
}

}  // namespace
}  // namespace chef
