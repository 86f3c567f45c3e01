// Stove, fire breath and meateor: the burst radius, the five ticks of a breath, and the
// crowded point a meteor falls on.
#include <cmath>

#include "SkillScene.h"

#include "engine/graphics/Graphics.h"
#include "game/skills/SkillFireBreath.h"
#include "game/skills/SkillMeateor.h"
#include "game/skills/SkillStove.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Exercises three area skills against enemies placed at chosen spots around the hero. A test
// installs a one-level table with SetTable before Start, places its enemies, picks the skill with
// Select and reads the hits back through DamageTaken. The clock stands still until Resume: the
// stove test stays paused on purpose, while the breath tests resume first because their later
// ticks need game time. The crowd tests call GetCrowdedPoint directly, and the first of them then
// lets a real meteor fall to compare the damage with the point found.
class AreaSkillsTest : public SkillScene {};

TEST_F(AreaSkillsTest, TheStoveBurnsEveryoneWithinHalfItsEffectRadius) {
    // Half of the effect radius 6 is 3, so enemies at distances 2 and 2.2 burn. The one at 4 is
    // inside the full radius and would be hit if the value were not halved.
    SetTable(S::SkillStoveActive, {{1, {{P::Cooldown, 30}, {P::EffectRadius, 6}, {P::Damage, 11}}}});
    Start();
    auto* stove = Skill<SkillStove>(S::SkillStoveActive);
    EnemyBehaviour* near = Enemy({2, 0, 0});
    EnemyBehaviour* nearToo = Enemy({0, 0, -2.2f});
    EnemyBehaviour* far = Enemy({0, 0, 4});
    Select(S::SkillStoveActive);
    EXPECT_EQ(DamageTaken(near), 11);
    EXPECT_EQ(DamageTaken(nearToo), 11);
    EXPECT_EQ(DamageTaken(far), 0);
    EXPECT_EQ(stove->ParticleParent()->LocalScale(), (Vector3{3, 3, 3})) << "the flames are scaled to the radius";
    std::vector<ParticleEmitter*> flames;
    stove->GetGameObject().GetComponentsInChildren<ParticleEmitter>(flames);
    ASSERT_FALSE(flames.empty());
    EXPECT_TRUE(flames[0]->System.IsPlaying());
    // The flames die down after 0.45 real seconds, paused or not.
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // Game time is stopped here, so this wait passes real time alone, just over the 0.45 s.
    Seconds(0.5);
    for (ParticleEmitter* f : flames) EXPECT_FALSE(f->System.IsPlaying());
}

TEST_F(AreaSkillsTest, ABreathHitsFiveTimesThenTheFlameStops) {
    SetTable(S::SkillFireBreathActive, {{1, {{P::Cooldown, 30}, {P::EffectRadius, 1}, {P::Damage, 3}}}});
    Start();
    Resume();
    auto* breath = Skill<SkillFireBreath>(S::SkillFireBreathActive);
    EnemyBehaviour* ahead = Enemy({0, 0, 2.2f});
    EnemyBehaviour* behind = Enemy({0, 0, -2.2f});
    // The cone's list fills while frames run. The first tick lands inside Select, so the enemy
    // must be listed before the pick.
    Frames(3);
    ASSERT_EQ(breath->Enemies().size(), 1u) << "the cone points where the hero faces";
    Select(S::SkillFireBreathActive);
    EXPECT_EQ(DamageTaken(ahead), 3) << "the first tick at once";
    // Three intervals reach 0.45 s, and the extra frame lets the tick due at that moment land:
    // four ticks of 3 make 12.
    Seconds(0.15 * 3 + kFrame);
    EXPECT_EQ(DamageTaken(ahead), 12) << "at 0, 0.15, 0.30 and 0.45 s";
    // This passes 0.60 s, the fifth tick, and also 0.75 s, where a sixth would already raise the
    // total to 18.
    Seconds(0.15 * 2);
    EXPECT_EQ(DamageTaken(ahead), 15);
    Seconds(0.5);
    EXPECT_EQ(DamageTaken(ahead), 15) << "five ticks and no more";
    EXPECT_EQ(DamageTaken(behind), 0);
    ParticleEmitter* flame = breath->GetGameObject().GetComponentInChildren<ParticleEmitter>();
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->System.IsPlaying());
}

TEST_F(AreaSkillsTest, AnEnemyLeavingTheConeAfterTwoTicksIsHitTwice) {
    SetTable(S::SkillFireBreathActive, {{1, {{P::Cooldown, 30}, {P::EffectRadius, 1}, {P::Damage, 3}}}});
    Start();
    Resume();
    EnemyBehaviour* enemy = Enemy({0.5f, 0, 2.0f});
    Frames(3);
    Select(S::SkillFireBreathActive);
    // Covers the ticks at 0 and 0.15 s but stops before the one at 0.30 s, so the damage is 2 x 3
    // = 6.
    Seconds(0.2);
    EXPECT_EQ(DamageTaken(enemy), 6);
    // Behind the hero and far away before the third tick; the second that follows outlasts the
    // rest of the breath.
    enemy->GetTransform().SetPosition({0.5f, 0, -8});
    Seconds(1);
    EXPECT_EQ(DamageTaken(enemy), 6);
}

TEST_F(AreaSkillsTest, AnEnemyKilledByTheFirstTickIsSkippedThenDropped) {
    SetTable(S::SkillFireBreathActive, {{1, {{P::Cooldown, 30}, {P::EffectRadius, 1}, {P::Damage, 3}}}});
    Start();
    Resume();
    auto* breath = Skill<SkillFireBreath>(S::SkillFireBreathActive);
    EnemyBehaviour* fragile = Enemy({0, 0, 2.0f}, kFragile);
    int deaths = 0;
    // The comparison by address counts this enemy's death alone. Died is shared by all enemies and
    // the handler refers to a local counter, so it is unsubscribed before the test returns.
    EventHandle died = EnemyBehaviour::Died.Subscribe([&](EnemyBehaviour& e) { deaths += &e == fragile; });
    Frames(3);
    Select(S::SkillFireBreathActive);
    EXPECT_TRUE(fragile->IsDied);
    EXPECT_EQ(deaths, 1);
    // Ends before the last tick at 0.60 s, so the breath is still running and the dead enemy is
    // still listed.
    Seconds(0.5);
    EXPECT_EQ(deaths, 1) << "the later ticks skip it";
    EXPECT_EQ(breath->Enemies().size(), 1u) << "kept until the breath ends";
    Seconds(0.3);
    EXPECT_TRUE(breath->Enemies().empty());
    EnemyBehaviour::Died.Unsubscribe(died);
}

TEST_F(AreaSkillsTest, TheMeteorFallsOnTheLargestCrowd) {
    SetTable(S::SkillMeateorActive, {{1, {{P::Cooldown, 30}, {P::Damage, 25}}}});
    Start();
    auto* meteor = Skill<SkillMeateor>(S::SkillMeateorActive);
    std::vector<EnemyBehaviour*> four, six;
    for (int i = 0; i < 4; ++i) {
        // Quarter turns on a circle of radius 1 around (5, 0, 0).
        const float a = static_cast<float>(i) * 1.5708f;
        four.push_back(Enemy({5 + std::cos(a), 0, std::sin(a)}));
    }
    for (int i = 0; i < 6; ++i) {
        // Sixths of a turn on a circle of radius 1.1 around (-5, 0, 0), which puts neighbours 1.1
        // apart.
        const float a = static_cast<float>(i) * 1.0472f;
        six.push_back(Enemy({-5 + 1.1f * std::cos(a), 0, 1.1f * std::sin(a)}));
    }
    const Vector3 p = meteor->GetCrowdedPoint();
    EXPECT_FLOAT_EQ(p.y, 7.5f);
    // GetCrowdedPoint returns where the fall begins, so the drop offset is taken off to get the
    // spot on the ground.
    const Vector3 spot{p.x - SkillMeateor::kDropOffset.x, 0, p.z - SkillMeateor::kDropOffset.z};
    bool onAMember = false;
    // Which of the six is chosen is left open; the spot just has to coincide with one of them.
    for (EnemyBehaviour* e : six) onAMember = onAMember || math::Distance(e->GetTransform().Position(), spot) < 1e-4f;
    EXPECT_TRUE(onAMember) << "a member of the group of six";

    // The drop: it flies down onto the spot and hits the crowd around it.
    Resume();
    Select(S::SkillMeateorActive);
    Seconds(0.5);
    Transform* falling = level->GetTransform().Find("Meateor");
    ASSERT_NE(falling, nullptr);
    EXPECT_LT(falling->Position().y, 7.5f);
    Seconds(1.0);
    EXPECT_FALSE(falling->GetGameObject().ActiveSelf()) << "put away at the impact";
    EXPECT_NE(level->GetTransform().Find("MeateorImpact"), nullptr);
    // The impact is centred on one member. Its two neighbours are 1.1 away and the others about
    // 1.9 and 2.2, so three hits are the least to expect.
    int hit = 0;
    for (EnemyBehaviour* e : six) hit += DamageTaken(e) == 25;
    EXPECT_GE(hit, 3);
    for (EnemyBehaviour* e : four) EXPECT_EQ(DamageTaken(e), 0);
}

TEST_F(AreaSkillsTest, WithNobodyInReachTheMeteorLandsNearTheHero) {
    SetTable(S::SkillMeateorActive, {{1, {{P::Cooldown, 30}, {P::Damage, 25}}}});
    Start();
    auto* meteor = Skill<SkillMeateor>(S::SkillMeateorActive);
    Enemy({0, 0, 11});  // out of reach
    // The landing point is random here, so the limit is checked over many draws.
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = meteor->GetCrowdedPoint();
        // Ground distance from the hero at the origin: the spread limits the distance itself, not
        // x and z separately.
        const float off = std::hypot(p.x - SkillMeateor::kDropOffset.x, p.z - SkillMeateor::kDropOffset.z);
        ASSERT_LE(off, SkillMeateor::kRandomSpread + 1e-4f);
    }
}

}  // namespace
}  // namespace skilltest
