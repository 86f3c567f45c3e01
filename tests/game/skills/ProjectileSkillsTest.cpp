// Chef knives and homing ketchup: target order and launch gaps, the knife's hit limit,
// and where a blob bursts.
#include <cmath>

#include "SkillScene.h"

#include "game/skills/SkillChefKnives.h"
#include "game/skills/SkillHomingKetchup.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Throws knives and ketchup from one-level tables, then steps frames and reads the outcome from
// active pool copies, their headings and the damage enemies took. Knives or Ketchup writes the
// table before Start builds the run, Resume lifts the starter pause, and Select makes the first
// launch. Both tables use a cooldown of 30 s, longer than the time a test here simulates, so what
// is counted comes from one activation. This function reads the active flag, so a copy put away
// drops out of the count although its pool item may still hold it.
std::vector<GameObject*> ActiveOf(ObjectPoolController& pool, ObjectName name) {
    std::vector<GameObject*> out;
    for (auto& item : pool.Items())
        if (item.ObjectName == name)
            for (auto& ref : item.PooledObjects)
                if (GameObject* o = ref.Get(); o && o->ActiveSelf()) out.push_back(o);
    return out;
}

class ProjectileSkillsTest : public SkillScene {
protected:
    void Knives(float count) {
        SetTable(S::SkillChefKnivesActive, {{1, {{P::Cooldown, 30}, {P::ProjectileCount, count}, {P::Damage, 5}}}});
    }
    void Ketchup(float count) {
        SetTable(S::SkillHomingKetchupActive, {{1, {{P::Cooldown, 30}, {P::ProjectileCount, count}, {P::Damage, 9}}}});
    }
    // Heading on the ground from the hero to a point.
    static float Dot(GameObject* o, Vector3 toward) {
        // Height is dropped from both vectors before they are normalised, so the result is the
        // cosine of the ground angle: 1 means straight at the point. The limit 0.99 allows about 8
        // degrees, 0.95 about 18.
        Vector3 f = o->GetTransform().Forward();
        return glm::dot(math::Normalized(Vector3{f.x, 0, f.z}), math::Normalized(Vector3{toward.x, 0, toward.z}));
    }
};

TEST_F(ProjectileSkillsTest, KnivesGoToTheNearestEnemiesATenthOfASecondApart) {
    Knives(3);
    Start();
    Resume();
    Enemy({5, 0, 0});    // second nearest
    Enemy({0, 0, 3});    // nearest
    Enemy({0, 0, -8});   // out of reach
    Frames(2);
    Select(S::SkillChefKnivesActive);
    std::vector<GameObject*> knives = ActiveOf(*pool, ObjectName::ChefKnife);
    ASSERT_EQ(knives.size(), 1u) << "the first knife leaves with the pick";
    EXPECT_GT(Dot(knives[0], {0, 0, 1}), 0.99f);
    // A knife hangs under the level, so the hero's later moves do not drag it along; a bottle's
    // parent is the skill instead.
    EXPECT_EQ(knives[0]->GetTransform().Parent(), &level->GetTransform());
    // Stopping half a frame short of the 0.1 s gap keeps rounding out of the check; the next
    // single frame crosses it.
    Seconds(0.1 - kFrame / 2);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::ChefKnife).size(), 1u);
    Frames(1);
    knives = ActiveOf(*pool, ObjectName::ChefKnife);
    ASSERT_EQ(knives.size(), 2u);
    // Either entry may be the second knife, so the better of the two headings is taken instead of
    // relying on the pool's order.
    EXPECT_GT(std::max(Dot(knives[0], {1, 0, 0}), Dot(knives[1], {1, 0, 0})), 0.95f) << "the second toward the second nearest";
    // The third has no enemy left in reach: a random point, one frame later.
    Frames(1);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::ChefKnife).size(), 3u);
}

TEST_F(ProjectileSkillsTest, WithNoEnemyInReachKnivesLeaveInConsecutiveFrames) {
    Knives(3);
    Start();
    Resume();
    Select(S::SkillChefKnivesActive);
    // The count is read before the step: one knife at the pick, two after one frame, three after
    // two. Without targets the 0.1 s gap does not apply.
    for (std::size_t expected = 1; expected <= 3; ++expected) {
        EXPECT_EQ(ActiveOf(*pool, ObjectName::ChefKnife).size(), expected);
        Frames(1);
    }
}

TEST_F(ProjectileSkillsTest, ACountBelowOneStillThrowsOne) {
    Knives(0);  // only a table built in code can say so: the data files are checked
    Ketchup(0.5f);
    Start();
    Resume();
    Select(S::SkillChefKnivesActive);
    Select(S::SkillHomingKetchupActive);
    // With no enemies a second launch would follow a frame after the first, so three frames are
    // enough to expose one.
    Frames(3);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::ChefKnife).size(), 1u);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::KetchupBottle).size(), 1u);
}

TEST_F(ProjectileSkillsTest, AKnifeHitsAtMostFiveEnemies) {
    Knives(1);
    Start();
    Resume();
    std::vector<EnemyBehaviour*> line;
    // The enemies stand at z = 2.0, 3.1, 4.2 and so on to 8.6, so the fifth and last one hit is at
    // 6.4.
    for (int i = 0; i < 7; ++i) line.push_back(Enemy({0, 0, 2.0f + 1.1f * static_cast<float>(i)}));
    Frames(2);
    Select(S::SkillChefKnivesActive);
    // Still below the knife's 2.5 s lifetime, so an empty list afterwards must come from the hit
    // limit and not from age.
    Seconds(2.4);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(DamageTaken(line[static_cast<std::size_t>(i)]), i < 5 ? 5 : 0) << "enemy " << i;
    EXPECT_TRUE(ActiveOf(*pool, ObjectName::ChefKnife).empty()) << "removed at its fifth hit";
}

TEST_F(ProjectileSkillsTest, AKnifeIsGoneAfterTwoAndAHalfSeconds) {
    Knives(1);
    Start();
    Resume();
    Select(S::SkillChefKnivesActive);
    Seconds(2.4);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::ChefKnife).size(), 1u);
    Seconds(0.2);
    EXPECT_TRUE(ActiveOf(*pool, ObjectName::ChefKnife).empty());
}

TEST_F(ProjectileSkillsTest, ABlobAimedAtAnEnemyThatMovedBurstsAtTheAimPoint) {
    Ketchup(1);
    Start();
    Resume();
    EnemyBehaviour* target = Enemy({0, 0, 4});
    Frames(2);
    Select(S::SkillHomingKetchupActive);
    std::vector<GameObject*> bottles = ActiveOf(*pool, ObjectName::KetchupBottle);
    ASSERT_EQ(bottles.size(), 1u);
    EXPECT_EQ(bottles[0]->GetTransform().Parent(), &Skill(S::SkillHomingKetchupActive)->GetTransform()) << "it moves with the hero";
    // The target walks away; someone else stands by the aim point.
    target->GetTransform().SetPosition({12, 0, 12});
    // It stands 0.9 from the aim point (0, 0, 4), which stays put when the target leaves.
    EnemyBehaviour* bystander = Enemy({0.9f, 0, 4});
    Seconds(1.2);
    EXPECT_EQ(DamageTaken(target), 0);
    EXPECT_EQ(DamageTaken(bystander), 9) << "within 1.25 of the burst, hit once";
    EXPECT_TRUE(ActiveOf(*pool, ObjectName::KetchupLiquid).empty());
    EXPECT_TRUE(ActiveOf(*pool, ObjectName::KetchupBottle).empty()) << "the bottle puts itself away";
    EXPECT_NE(level->GetTransform().Find("KetchupBurst"), nullptr) << "the burst shows where it happened";
}

TEST_F(ProjectileSkillsTest, ABlobBurstsOnTheFirstEnemyItTouches) {
    Ketchup(1);
    Start();
    Resume();
    EnemyBehaviour* target = Enemy({0, 0, 6.5f});
    Frames(2);
    Select(S::SkillHomingKetchupActive);
    // Added after the pick on purpose: had it been there before, it would have been the nearest
    // enemy and so the aim itself. It stands 3.3 from the target, more than the burst's reach of
    // 1.25.
    EnemyBehaviour* inTheWay = Enemy({0, 0, 3.2f});
    Seconds(1.5);
    EXPECT_EQ(DamageTaken(inTheWay), 9);
    EXPECT_EQ(DamageTaken(target), 0) << "the burst came before, out of its reach";
}

TEST_F(ProjectileSkillsTest, BottlesGoToTheNearestEnemiesThenRandomPoints) {
    Ketchup(3);
    Start();
    Resume();
    Enemy({0, 0, 3});
    Enemy({-4, 0, 0});
    Frames(2);
    Select(S::SkillHomingKetchupActive);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::KetchupBottle).size(), 1u);
    Seconds(0.1 + kFrame / 2);
    EXPECT_EQ(ActiveOf(*pool, ObjectName::KetchupBottle).size(), 2u);
    Frames(1);
    std::vector<GameObject*> bottles = ActiveOf(*pool, ObjectName::KetchupBottle);
    ASSERT_EQ(bottles.size(), 3u);
    int towardFirst = 0, towardSecond = 0;
    for (GameObject* b : bottles) {
        Vector3 at = b->GetTransform().Position();
        // A bottle is offset from the hero toward its target, so its position tells its aim: z
        // near 1 for the enemy at (0, 0, 3), x near -1 for the one at (-4, 0, 0). Each comparison
        // adds 0 or 1, whatever the pool's order.
        towardFirst += at.z > 0.9f && std::fabs(at.x) < 0.1f;
        towardSecond += at.x < -0.9f && std::fabs(at.z) < 0.1f;
    }
    EXPECT_EQ(towardFirst, 1);
    EXPECT_EQ(towardSecond, 1);
}

}  // namespace
}  // namespace skilltest
