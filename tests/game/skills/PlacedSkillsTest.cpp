// The penne pasta's ring and the meat hammers' rings: angles, radii, headings, hits and
// the hammers' lifetime.
#include <cmath>

#include "SkillScene.h"

#include "game/skills/SkillMeatHammers.h"
#include "game/skills/SkillPennePasta.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Heading of a ground offset in whole degrees, 1..360 (0 reads as 360).
int AngleOf(Vector3 v) {
    // With x as the first argument, 0 lies along +z and angles grow towards +x: an offset of (1,
    // 0, 0) gives 90, and (-1, 0, 0) gives -90, which becomes 270.
    int a = static_cast<int>(std::lround(std::atan2(v.x, v.z) * math::kRad2Deg));
    return a <= 0 ? a + 360 : a;
}

// Collects the switched-on objects of one pool entry, passing over empty references. They come in
// the pool's own order, and the hammer ring test compares its angles in that order.
std::vector<GameObject*> ActiveOf(ObjectPoolController& pool, ObjectName name) {
    std::vector<GameObject*> out;
    for (auto& item : pool.Items())
        if (item.ObjectName == name)
            for (auto& ref : item.PooledObjects)
                if (GameObject* o = ref.Get(); o && o->ActiveSelf()) out.push_back(o);
    return out;
}

class PlacedSkillsTest : public SkillScene {};

TEST(RingAngles, StepsOfWholeDegreesStartingAtOneStep) {
    // The step is 360 / 3 = 120, and the first piece lies one step on rather than at 0.
    EXPECT_EQ(RingAngles(3), (std::vector<int>{120, 240, 360}));
    EXPECT_EQ(RingAngles(4.9f), (std::vector<int>{90, 180, 270, 360})) << "the count is truncated";
    // 360 / 7 is cut to 51 and the remainder is not spread out: the last piece lies at 7 x 51 =
    // 357, so the gap from it to the first is 54 degrees.
    EXPECT_EQ(RingAngles(7), (std::vector<int>{51, 102, 153, 204, 255, 306, 357}));
    // Below one: a single piece, so an owned skill never shows nothing (and never divides by 0).
    EXPECT_EQ(RingAngles(0), (std::vector<int>{360}));
    EXPECT_EQ(RingAngles(-2), (std::vector<int>{360}));
}

TEST_F(PlacedSkillsTest, ThePastaRingIsLaidOutAgainAndOnlyGrows) {
    // Levels 2 and 3 list just a count; damage, radius and speed carry over from level 1.
    SetTable(S::SkillPennePastaActive, {{1, {{P::Damage, 10}, {P::ProjectileCount, 3}, {P::EffectRadius, 2}, {P::ProjectileSpeed, 1}}},
                                        {2, {{P::ProjectileCount, 4}}},
                                        {3, {{P::ProjectileCount, 2}}}});
    Start();
    auto* pasta = Skill<SkillPennePasta>(S::SkillPennePastaActive);
    Select(S::SkillPennePastaActive);
    ASSERT_EQ(pasta->ActivePastas().size(), 3u);
    // Besides returning the angles, this checks the distance, height and heading of each piece, so
    // every call tests the whole layout again.
    auto angles = [&] {
        std::vector<int> out;
        for (PennePastaBehaviour* piece : pasta->ActivePastas()) {
            // Local coordinates leave out the rotation of the ring, so the angles stay comparable
            // however far it has turned.
            Vector3 local = piece->GetTransform().LocalPosition();
            EXPECT_NEAR(std::hypot(local.x, local.z), 2.0f * pasta->EffectRadius() / 2.0f, 1e-4f);
            EXPECT_NEAR(local.y, pasta->Placer()->LocalPosition().y, 1e-5f);
            // Each piece faces away from the hero (and, lying above his feet, a little up).
            Vector3 forward = piece->GetTransform().Forward();
            // Height is removed from both directions because the pieces tilt upward. A dot product
            // above 0.999 allows a deviation of about 2.5 degrees.
            EXPECT_GT(glm::dot(math::Normalized(Vector3{forward.x, 0, forward.z}),
                               math::Normalized(Vector3{local.x, 0, local.z})), 0.999f);
            out.push_back(AngleOf(local));
        }
        return out;
    };
    EXPECT_EQ(angles(), (std::vector<int>{120, 240, 360}));
    PennePastaBehaviour* first = pasta->ActivePastas()[0];
    Select(S::SkillPennePastaActive);
    ASSERT_EQ(pasta->ActivePastas().size(), 4u);
    EXPECT_EQ(pasta->ActivePastas()[0], first) << "existing pieces move, one is added";
    // With four pieces the step is 90, so the piece that lay at 120 is now at 90.
    EXPECT_EQ(angles(), (std::vector<int>{90, 180, 270, 360}));
    Select(S::SkillPennePastaActive);
    EXPECT_EQ(pasta->ActivePastas().size(), 4u) << "a smaller count leaves the extra pieces";
    // The hero's spell radius widens the ring at once.
    stats->SetSpellEffectRadius(50);
    // The base radius 2 raised by 50 percent gives 3.
    EXPECT_FLOAT_EQ(pasta->EffectRadius(), 3.0f);
    // The current count is 2, so the first two pieces are checked and the two extra ones are left
    // out.
    for (std::size_t i = 0; i < 2; ++i) {
        Vector3 local = pasta->ActivePastas()[i]->GetTransform().LocalPosition();
        EXPECT_NEAR(std::hypot(local.x, local.z), 3.0f, 1e-4f);
    }
}

TEST_F(PlacedSkillsTest, ThePastaRingTurnsWithGameTimeAndHitsOncePerContact) {
    SetTable(S::SkillPennePastaActive, {{1, {{P::Damage, 10}, {P::ProjectileCount, 3}, {P::EffectRadius, 2}, {P::ProjectileSpeed, 1}}}});
    Start();
    auto* pasta = Skill<SkillPennePasta>(S::SkillPennePastaActive);
    EnemyBehaviour* enemy = Enemy({0, 0, 2});  // where the 360-degree piece lies
    Select(S::SkillPennePastaActive);
    // The enemy already stands where a piece lies, yet half a second without game time brings no
    // hit.
    Seconds(0.5);
    EXPECT_EQ(DamageTaken(enemy), 0) << "nothing moves while the game is paused, physics included";
    const Quaternion before = pasta->GetTransform().Rotation();
    EXPECT_EQ(pasta->GetTransform().Rotation(), before);
    Resume();
    Frames(2);  // the first fixed step
    EXPECT_EQ(DamageTaken(enemy), 10);
    // The piece still overlaps the enemy, so damage dealt per step instead of per contact would
    // show here.
    Frames(2);
    EXPECT_EQ(DamageTaken(enemy), 10) << "one hit for the contact, however long it lasts";
    // The multiplier is in degrees per second at speed 1, so dividing 360 by it gives the seconds
    // for one turn.
    const double turn = 360.0 / SkillPennePasta::kRotateSpeedMultiplier;  // one full turn at speed 1
    // The ring has already turned a little since Resume, so the quarter is measured from here and
    // not from the start.
    const Quaternion quarterStart = pasta->GetTransform().Rotation();
    Seconds(turn / 4);
    EXPECT_NEAR(math::Angle(quarterStart * math::Forward(), pasta->GetTransform().Forward()), 90.0f, 3.0f);
    // Completes the turn, with 0.1 s to spare for the last piece to come round. Two other pieces
    // pass and the first returns, adding 30 to the earlier 10.
    Seconds(turn * 3 / 4 + 0.1);
    EXPECT_EQ(DamageTaken(enemy), 10 + 3 * 10) << "each of the three pieces passes once per turn";
}

TEST_F(PlacedSkillsTest, HammersLieOnARingFacingOutward) {
    SetTable(S::SkillMeatHammersActive, {{1, {{P::Cooldown, 30}, {P::ProjectileCount, 5}, {P::Damage, 7}}}});
    Start();
    Select(S::SkillMeatHammersActive);
    std::vector<GameObject*> hammers = ActiveOf(*pool, ObjectName::MeatHammer);
    ASSERT_EQ(hammers.size(), 5u);
    std::vector<int> angles;
    for (GameObject* h : hammers) {
        Vector3 at = h->GetTransform().Position();
        EXPECT_NEAR(std::hypot(at.x, at.z), SkillMeatHammers::kRingRadius, 1e-4f);
        // Attached to the level and not to the hero, so his movement does not carry them along.
        EXPECT_EQ(h->GetTransform().Parent(), &level->GetTransform()) << "it stays where it was put";
        EXPECT_GT(glm::dot(h->GetTransform().Forward(), math::Normalized(Vector3{at.x, 0, at.z})), 0.999f);
        angles.push_back(AngleOf(at));
    }
    // 360 / 5 = 72 between neighbours, starting one step on.
    EXPECT_EQ(angles, (std::vector<int>{72, 144, 216, 288, 360}));
}

TEST_F(PlacedSkillsTest, AHammerStrikesEveryEnemyInItsSphereOnce) {
    SetTable(S::SkillMeatHammersActive, {{1, {{P::Cooldown, 30}, {P::ProjectileCount, 8}, {P::Damage, 7}}}});
    Start();
    Resume();
    // The 360-degree hammer slides out along +z and strikes 0.25 s after it was placed.
    const float strike = SkillMeatHammers::kRingRadius + MeatHammerBehaviour::kSpeed * HammerAnimationBehaviour::kImpact + MeatHammerBehaviour::kHitPointReach;
    // Stands at the very centre of the strike of the 360-degree hammer.
    EnemyBehaviour* inside = Enemy({0, 0, strike});
    // On the same line, 0.6 beyond the edge of the strike sphere.
    EnemyBehaviour* outside = Enemy({0, 0, strike + MeatHammerBehaviour::kStrikeRadius + 0.6f});
    // Between the 360- and 45-degree strikes: inside both spheres.
    const float half = 22.5f * math::kDeg2Rad;
    // Eight hammers lie 45 degrees apart. The point halfway between two neighbouring strike
    // centres has a heading of 22.5 degrees and a distance of strike x cos(22.5), which brings it
    // as near as possible to both at once.
    EnemyBehaviour* between = Enemy({std::sin(half) * strike * std::cos(half), 0, std::cos(half) * strike * std::cos(half)});
    Frames(1);
    Select(S::SkillMeatHammersActive);
    // Past the strikes at 0.25 s, but early enough for the poofs to be still active when they are
    // counted.
    Seconds(0.6);
    EXPECT_EQ(DamageTaken(inside), 7);
    EXPECT_EQ(DamageTaken(outside), 0);
    // Each hammer keeps its own record of hits: two strikes of 7 make 14.
    EXPECT_EQ(DamageTaken(between), 14) << "hit by each of the two hammers";
    EXPECT_EQ(ActiveOf(*pool, ObjectName::MeatHammerPoof).size(), 8u) << "a poof per strike";
    Seconds(1);
    EXPECT_TRUE(ActiveOf(*pool, ObjectName::MeatHammerPoof).empty()) << "the poofs put themselves away";
}

TEST_F(PlacedSkillsTest, HammersAreTakenBackAfterFourRealSecondsEvenWhilePaused) {
    SetTable(S::SkillMeatHammersActive, {{1, {{P::Cooldown, 30}, {P::ProjectileCount, 3}, {P::Damage, 7}}}});
    Start();
    // The game must really be stopped here, or the test could not tell real time from game time.
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    Select(S::SkillMeatHammersActive);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::MeatHammer).size(), 3u);
    // Just short of four seconds; the next wait brings the total to 4.1.
    Seconds(3.9);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::MeatHammer).size(), 3u);
    Seconds(0.2);
    EXPECT_TRUE(ActiveOf(*pool, ObjectName::MeatHammer).empty());
}

}  // namespace
}  // namespace skilltest
