// The pool across level changes in the game scene built from the shipped editor data: a
// kind that grew past its amount in one level comes back to it when the level ends, the
// copies it keeps are its first ones, and the copies a running level uses are left as
// they are by the trim.
#include "RunScene.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"

namespace runtest {

class ShippedPool : public RunScene {
protected:
    // Pumpkins: not among the first level's enemies, so only the test spawns them.
    static constexpr ObjectName kKind = ObjectName::Pumpkin;

    const ObjectPoolItem& Item(const ObjectPoolController& pool) const {
        for (const ObjectPoolItem& item : pool.Items())
            if (item.ObjectName == kKind) return item;
        throw std::logic_error("no pool item");
    }

    // `count` copies in use in the running level, far from the hero.
    std::vector<Ref<GameObject>> Crowd(ObjectPoolController& pool, std::size_t count) {
        LevelBehaviour* level = LevelBehaviour::Instance();
        std::vector<Ref<GameObject>> crowd;
        for (std::size_t i = 0; i < count; ++i)
            crowd.emplace_back(pool.SpawnObject(kKind, Vector3{40.0f, 0, -40.0f + 2.0f * static_cast<float>(i)},
                                                Quaternion{1, 0, 0, 0}, &level->GetTransform(), false));
        return crowd;
    }

    // The hero dies; the run settles and the same level is built again.
    LevelBehaviour* NextLevel() {
        LevelBehaviour* level = LevelBehaviour::Instance();
        Ref<LevelBehaviour> ending(level);
        level->Player->StatBehaviour()->ApplyCurrentHealth(-100000);
        Seconds(4.0);
        EXPECT_FALSE(ending) << "the level is gone";
        return LevelBehaviour::Instance();
    }

    PhysicsWorld physics{world};
};

TEST_F(ShippedPool, AKindGrownInALevelComesBackToItsAmountWhenTheLevelEnds) {
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    GameScene scene = BuildShipped();
    Seconds(1.5);
    ASSERT_NE(LevelBehaviour::Instance(), nullptr);
    ObjectPoolController& pool = *scene.Pool;
    const ObjectPoolItem& item = Item(pool);
    const auto amount = static_cast<std::size_t>(item.AmountToPool);
    ASSERT_GT(amount, 0u);

    const std::vector<Ref<GameObject>> crowd = Crowd(pool, amount + 10);
    ASSERT_EQ(item.PooledObjects.size(), amount + 10);
    LevelBehaviour* next = NextLevel();
    ASSERT_NE(next, nullptr);

    ASSERT_EQ(item.PooledObjects.size(), amount);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        if (i < amount) {
            ASSERT_TRUE(crowd[i]) << "copy " << i;
            EXPECT_TRUE(item.PooledObjects[i] == crowd[i]) << "the first copies stay, in order";
            EXPECT_FALSE(crowd[i]->ActiveSelf());
            EXPECT_EQ(crowd[i]->GetTransform().Parent(), &pool.GetTransform());
        } else {
            EXPECT_FALSE(crowd[i]) << "copy " << i << " past the amount was destroyed";
        }
    }
    // No kind keeps more than its amount into the new level.
    for (const ObjectPoolItem& each : pool.Items())
        EXPECT_LE(each.PooledObjects.size(), static_cast<std::size_t>(each.AmountToPool)) << ToString(each.ObjectName);

    // The new level grows the kind again: the kept copies first, then new ones.
    std::vector<Ref<GameObject>> again = Crowd(pool, amount + 4);
    for (std::size_t i = 0; i < amount; ++i) EXPECT_TRUE(again[i] == crowd[i]) << "copy " << i;
    ASSERT_EQ(item.PooledObjects.size(), amount + 4);
    // Trimmed while the level runs with five copies returned, so that one fewer than the
    // amount is in use: every copy in use is left where it is and goes on, the first
    // returned one fills the amount and the other returned ones are destroyed.
    const std::vector<std::size_t> returned = {1, 3, amount + 1, amount + 2, amount + 3};
    for (std::size_t i : returned) again[i]->SetActive(false);
    std::vector<Vector3> places;
    for (const Ref<GameObject>& copy : again) places.push_back(copy->GetTransform().Position());
    pool.TrimToAmounts();
    Frames(1);
    ASSERT_EQ(item.PooledObjects.size(), amount);
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE("copy " + std::to_string(i));
        if (std::find(returned.begin(), returned.end(), i) != returned.end()) {
            EXPECT_EQ(bool(again[i]), i == 1) << "only the first returned copy is kept";
            if (again[i]) {
                EXPECT_FALSE(again[i]->ActiveSelf());
            }
            continue;
        }
        ASSERT_TRUE(again[i]);
        EXPECT_TRUE(again[i]->ActiveInHierarchy());
        EXPECT_EQ(again[i]->GetTransform().Parent(), &next->GetTransform());
        EXPECT_TRUE(again[i]->GetComponent<EnemyBehaviour>()->IsActiveAndEnabled());
        EXPECT_NE(again[i]->GetTransform().Position(), places[i]) << "it goes on chasing the hero";
    }

    // And the next level change brings the kind back to its amount again.
    ASSERT_NE(NextLevel(), nullptr);
    EXPECT_EQ(item.PooledObjects.size(), amount);
    for (const Ref<GameObject>& copy : item.PooledObjects) {
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->ActiveSelf());
    }
}

}  // namespace runtest
