// Pickups on a real level: the hop, the flight and the shrink of experience, the health
// pop, the reach buff, kinds that are never collected, the per-frame spin, and the
// scatter spawners.
#include <cmath>

#include "CombatScene.h"
#include "engine/physics/Collider.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/CollectibleDistanceBuffSpawnerController.h"
#include "game/combat/CollectibleHealthSpawnerController.h"

namespace combattest {

class Pickups : public CombatScene {
protected:
    // StartLevel also runs one frame and lifts the starter pause, so each test begins on a live
    // Kitchen level with game time running.
    void SetUp() override { StartLevel(); }
    // Borrows a copy from the pool and parents it where the enemies' drops go too. A collected
    // pickup is deactivated, not destroyed, so the pointer can still be read afterwards.
    CollectibleBase* Place(ObjectName kind, Vector3 at) {
        GameObject* o = pool->SpawnObject(kind, at, Quaternion{1, 0, 0, 0}, level->CollectibleExperienceParent(), false);
        return o->GetComponent<CollectibleBase>();
    }
    int Exp() const { return Stats()->Stats.CurrentExp; }
};

TEST_F(Pickups, ExperienceHopsThenGrantsThenFliesAndShrinks) {
    CollectibleBase* gem = Place(ObjectName::IntermediateExperienceLevel, {1.5f, 1, 0});
    // The table is indexed by experience level: 0 is the low gem, 1 the intermediate one placed
    // here.
    const int income = data.Pickups.ExpIncome[1];
    Steps(2);
    ASSERT_TRUE(gem->IsMoveAnimationPlayed()) << "inside the reach";
    const float startY = 1.0f;
    // 0.25 s is 12.5 frames and rounds to 13, so with the 2 above the gem is checked 0.3 s in,
    // still hopping. The next 15 frames bring it to 0.6 s, past the grant.
    Seconds(0.25);
    EXPECT_EQ(Exp(), 0);
    EXPECT_GT(gem->GetTransform().Position().y, startY + 1.0f);
    Seconds(0.3);
    EXPECT_EQ(Exp(), income) << "granted when the hop ends, before the flight";
    EXPECT_TRUE(gem->Collected);
    EXPECT_TRUE(gem->IsFollowing());
    Seconds(1.0);
    EXPECT_FALSE(gem->IsFollowing()) << "arrived above the hero";
    Seconds(0.5);
    EXPECT_FALSE(gem->GetGameObject().ActiveSelf());
    // Checked again after the flight and the shrink, because a second grant on arrival would show
    // here as twice the income.
    EXPECT_EQ(Exp(), income) << "one grant per pickup";
}

TEST_F(Pickups, HealthPopsThenHealsHalfASecondAfterTheTouch) {
    // Full health is 100 on this level, so 50 leaves room for the heal to show.
    Stats()->Stats.CurrentHealth = 50;
    CollectibleBase* box = Place(ObjectName::CollectibleHealth, {0, 0.75f, 1.5f});
    Steps(2);
    Seconds(0.12);
    EXPECT_GT(box->GetTransform().LocalScale().x, 1.1f) << "it grows first";
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 50);
    // These 21 frames follow 2 and 6, which makes 0.58 s since the box was placed: just past the
    // half second, while the check above at 0.16 s still sees the old health.
    Seconds(0.42);
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 50 + data.Pickups.HealthIncreaseAmount);
    EXPECT_FALSE(box->GetGameObject().ActiveSelf());
    bool green = false;
    // Alpha is forced to 1 before comparing, so a number that is partly faded still counts as
    // green. One match among the active texts is enough.
    for (GameObject* t : Active(ObjectName::DamageText))
        green = green || (t->GetComponent<WorldText>()->Text == std::to_string(data.Pickups.HealthIncreaseAmount) &&
                          t->GetComponent<WorldText>()->TextColor.WithAlpha(1) == Color(0, 1, 0, 1));
    EXPECT_TRUE(green) << "the heal shows as a green number";
}

TEST_F(Pickups, TheReachBuffSetsTheReach) {
    CollectibleBase* magnet = Place(ObjectName::CollectibleDistanceBuff, {1.5f, 0.75f, 0});
    Seconds(0.6);
    // The amount replaces the old reach rather than adding to it, hence a comparison with the bare
    // amount.
    EXPECT_FLOAT_EQ(Stats()->Stats.CollectDistance, data.Pickups.DistanceIncreaseAmount);
    EXPECT_TRUE(magnet->IsFollowing());
    // The wider reach now collects what lies farther away.
    CollectibleBase* far = Place(ObjectName::LowExperienceLevel, {data.Pickups.DistanceIncreaseAmount - 2, 1, 0});
    // The gem lies 2 units inside the new reach: an amount of 9 would put it at x = 7.
    Steps(2);
    EXPECT_TRUE(far->IsMoveAnimationPlayed());
}

// Both animations must be running when the hero leaves and returns. The return is over after 8
// frames, or 0.16 s, well before the hop or the pop ends at about half a second.
TEST_F(Pickups, TouchingAgainWhileHoppingOrPoppingDoesNothing) {
    Stats()->Stats.CurrentHealth = 10;
    CollectibleBase* gem = Place(ObjectName::LowExperienceLevel, {1.5f, 1, 0});
    CollectibleBase* box = Place(ObjectName::CollectibleHealth, {-1.5f, 0.75f, 0});
    Steps(2);
    // The hero steps out of reach and back while both animations run.
    Hero()->GetTransform().SetPosition({20, 0, 0});
    // The physics needs frames at the far position to see the contact end; moving there and back
    // within one frame would not make a second touch.
    Steps(3);
    Hero()->GetTransform().SetPosition({0, 0, 0});
    Steps(3);
    Seconds(0.6);
    EXPECT_EQ(Exp(), data.Pickups.ExpIncome[0]);
    // A second heal would give 10 plus twice the amount, so equality proves that only one was
    // started.
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 10 + data.Pickups.HealthIncreaseAmount);
    EXPECT_FALSE(box->GetGameObject().ActiveSelf());
    EXPECT_TRUE(gem->IsMoveAnimationPlayed());
}

TEST_F(Pickups, KindsTheHeroDoesNotCollectStayPut) {
    for (Collectible kind : {Collectible::MaxHealth, Collectible::MovementSpeed}) {
        GameObject* o = GameObject::Create("Odd", &level->GetTransform());
        // Tag, layer and trigger collider match a real pickup, which leaves the kind as the only
        // reason for the hero to ignore it.
        o->SetTag(CollectibleBase::kTag);
        o->SetLayer(CollectibleBase::kLayer);
        // Closer than the 1.5 units at which the other tests' pickups are taken within two frames.
        o->GetTransform().SetPosition({1, 1, 0});
        o->AddComponent<SphereCollider>()->SetIsTrigger(true);
        auto* odd = o->AddComponent<CollectibleBase>(kind);
        Seconds(1);
        EXPECT_FALSE(odd->IsMoveAnimationPlayed());
        EXPECT_TRUE(o->ActiveSelf());
        EXPECT_EQ(o->GetTransform().Position(), Vector3(1, 1, 0));
    }
}

TEST_F(Pickups, ExperienceAfterDeathIsNotCounted) {
    Place(ObjectName::LowExperienceLevel, {1.5f, 1, 0});
    // The hop has to be under way before the hero dies: the test is about a grant that falls due
    // after death, not about a touch by a dead hero.
    Steps(2);
    Hero()->Die();
    Seconds(0.6);
    EXPECT_EQ(Exp(), 0);
}

TEST_F(Pickups, SpinIsPerFrameNotPerSecond) {
    struct Row {
        ObjectName kind;
        float degreesPerFrame;
    };
    const Row rows[] = {{ObjectName::LowExperienceLevel, 10}, {ObjectName::CollectibleDistanceBuff, 5}};
    for (const Row& r : rows) {
        // Far outside the hero's reach, so nothing but the spin moves it.
        CollectibleBase* c = Place(r.kind, {30, 1, 30});
        c->GetTransform().SetRotation(Quaternion{1, 0, 0, 0});
        // Three frames at 10 degrees give 30, whether they last 0.03 s here or 0.3 s below. A spin
        // scaled by time would differ tenfold between the two.
        world.StepFrames(3, 0.01);  // short frames
        EXPECT_NEAR(c->GetTransform().EulerAngles().y, 3 * r.degreesPerFrame, 0.01f);
        c->GetTransform().SetRotation(Quaternion{1, 0, 0, 0});
        world.StepFrames(3, 0.1);  // long frames turn it just as far
        EXPECT_NEAR(c->GetTransform().EulerAngles().y, 3 * r.degreesPerFrame, 0.01f);
    }
}

TEST_F(Pickups, TheFirstSkillScattersFiftyOfEachOverTheSquare) {
    // The setter reaches the spawners at once. No frame runs before the count, so no pickup can be
    // collected in between.
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    const float radius = Settings("Kitchen").HealthSpawnerRadius;
    for (ObjectName kind : {ObjectName::CollectibleHealth, ObjectName::CollectibleDistanceBuff}) {
        const auto scattered = Active(kind);
        // The pool starts with two copies of each kind, so this also makes it grow on demand.
        EXPECT_EQ(scattered.size(), 50u) << ToString(kind);
        for (GameObject* o : scattered) {
            const Vector3 p = o->GetTransform().Position();
            // Each axis is bounded on its own, which allows the corners of the square: a pickup
            // there lies about 1.41 radii from the centre.
            EXPECT_LE(std::fabs(p.x), radius + 1e-3f);
            EXPECT_LE(std::fabs(p.z), radius + 1e-3f);
            EXPECT_FLOAT_EQ(p.y, 0.75f);
        }
    }
    // The stat changes once per run: later choices scatter nothing.
    PlayerData::Instance().SetIsFirstSkillSelected(true);
    EXPECT_EQ(ActiveCount(ObjectName::CollectibleHealth), 50);
    level->CollectibleHealthSpawner->SpawnCollectibleHealth(10);
    // A count of 0 is valid and adds nothing, so this kind stays at 50 while health goes from 50
    // to 60.
    level->CollectibleDistanceBuffSpawner->SpawnCollectibleDistanceBuff(0);
    EXPECT_EQ(ActiveCount(ObjectName::CollectibleHealth), 60);
    EXPECT_EQ(ActiveCount(ObjectName::CollectibleDistanceBuff), 50);
}

}  // namespace combattest
