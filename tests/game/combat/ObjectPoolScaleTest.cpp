// The pool with a crowd's worth of copies in use: it still hands out the first
// inactive copy in list order, never a copy that is inactive only through its parent,
// and replaces a copy destroyed with someone else's hierarchy where it stood.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/ObjectPoolController.h"

namespace {

using namespace engine;
using namespace chef;

GameObject* BuildCopy(Transform* parent) { return GameObject::Create("Copy", parent); }

class ObjectPoolScale : public ::testing::Test {
protected:
    ObjectPoolScale() {
        Resources::Register("Test/Copy", BuildCopy);
        std::vector<ObjectPoolItem> items;
        items.push_back({.ObjectName = ObjectName::Tomato, .ObjectToPool = "Test/Copy", .AmountToPool = 200});
        pool = GameObject::Create("Pool")->AddComponent<ObjectPoolController>(std::move(items));
        for (int i = 0; i < 200; ++i) inUse.push_back(pool->SpawnObject(ObjectName::Tomato));
    }
    std::size_t Copies() const { return pool->Items()[0].PooledObjects.size(); }

    World world;
    ObjectPoolController* pool = nullptr;
    std::vector<GameObject*> inUse;
};

TEST_F(ObjectPoolScale, TheFirstInactiveCopyInListOrderComesBack) {
    ASSERT_EQ(Copies(), 200u);
    inUse[150]->SetActive(false);
    inUse[40]->SetActive(false);
    inUse[170]->SetActive(false);
    EXPECT_EQ(pool->SpawnObject(ObjectName::Tomato), inUse[40]);
    EXPECT_EQ(pool->SpawnObject(ObjectName::Tomato), inUse[150]);
    EXPECT_EQ(pool->SpawnObject(ObjectName::Tomato), inUse[170]);
    GameObject* grown = pool->SpawnObject(ObjectName::Tomato);
    EXPECT_EQ(Copies(), 201u);
    EXPECT_EQ(pool->Items()[0].PooledObjects.back().Get(), grown);
    // Handed out and returned again before any spawn.
    inUse[3]->SetActive(false);
    inUse[3]->SetActive(true);
    inUse[3]->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(ObjectName::Tomato), inUse[3]);
}

TEST_F(ObjectPoolScale, ACopyInactiveThroughItsParentIsStillInUse) {
    GameObject* holder = GameObject::Create("Holder");
    inUse[10]->GetTransform().SetParent(&holder->GetTransform());
    holder->SetActive(false);
    EXPECT_FALSE(inUse[10]->ActiveInHierarchy());
    EXPECT_NE(pool->SpawnObject(ObjectName::Tomato), inUse[10]);
    EXPECT_EQ(Copies(), 201u);
    // Returned while its parent is off: from then on it can be handed out.
    inUse[10]->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(ObjectName::Tomato), inUse[10]);
}

TEST_F(ObjectPoolScale, ACopyDestroyedWithAnotherHierarchyIsReplacedInPlace) {
    GameObject* level = GameObject::Create("Level");
    inUse[7]->GetTransform().SetParent(&level->GetTransform());
    GameObject::Destroy(level);
    world.StepFrame();
    GameObject* replacement = pool->SpawnObject(ObjectName::Tomato);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(pool->Items()[0].PooledObjects[7].Get(), replacement);
    EXPECT_EQ(Copies(), 200u);
    // The replacement is tracked like the others.
    replacement->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(ObjectName::Tomato), replacement);
}

}  // namespace
