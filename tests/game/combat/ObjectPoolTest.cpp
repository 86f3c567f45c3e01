// The object pool: up-front copies, reuse of the first inactive copy, growth by one,
// placement on spawn, return on despawn, the trim back to the amounts, and the pool's
// editor data.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/ObjectPoolData.h"
#include "game/data/AssetLoader.h"

namespace {

using namespace engine;
using namespace chef;

// Registered under "Test/Marker", the name the fixture's items give as their prefab. It hands the
// parent straight on, so a copy hangs wherever its maker asks.
GameObject* BuildMarker(Transform* parent) { return GameObject::Create("Marker", parent); }

// Shared setup: a pool with two Apple copies and one DamageText copy. Other kinds have no item,
// which the tests use for the case of an unknown kind.
class ObjectPool : public ::testing::Test {
protected:
    // The prefab is registered before the component is added, because the pool makes its start
    // copies from that name as it starts up.
    ObjectPool() {
        Resources::Register("Test/Marker", BuildMarker);
        std::vector<ObjectPoolItem> items;
        items.push_back({.ObjectName = ObjectName::Apple, .ObjectToPool = "Test/Marker", .AmountToPool = 2});
        items.push_back({.ObjectName = ObjectName::DamageText, .ObjectToPool = "Test/Marker", .AmountToPool = 1});
        pool = GameObject::Create("Pool")->AddComponent<ObjectPoolController>(std::move(items));
    }

    // Returns -1 for a kind without an item, so that a missing item can't be mistaken for an item
    // whose list is empty.
    int CopiesOf(ObjectName name) const {
        for (auto& item : pool->Items())
            if (item.ObjectName == name) return static_cast<int>(item.PooledObjects.size());
        return -1;
    }

    // Declared ahead of the pool pointer and built before the constructor body runs, so the world
    // already exists when the pool object is created.
    World world;
    ObjectPoolController* pool = nullptr;
};

TEST_F(ObjectPool, MakesTheStartCopiesInactiveUnderThePool) {
    EXPECT_EQ(ObjectPoolController::Instance(), pool);
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 2);
    EXPECT_EQ(CopiesOf(ObjectName::DamageText), 1);
    for (auto& item : pool->Items())
        for (auto& copy : item.PooledObjects) {
            // The pool tells free from used by a copy's own active flag, so a start copy that was
            // left on would count as handed out.
            EXPECT_FALSE(copy->ActiveSelf());
            EXPECT_EQ(copy->GetTransform().Parent(), &pool->GetTransform());
        }
}

// With an amount of 2, the first two spawns use up the start copies and the third makes the list 3
// long. Switching b off then frees exactly one copy, so the next spawn must return b and leave the
// count at 3.
TEST_F(ObjectPool, ReusesTheFirstInactiveCopyAndGrowsByOneWhenAllAreInUse) {
    GameObject* a = pool->SpawnObject(ObjectName::Apple);
    GameObject* b = pool->SpawnObject(ObjectName::Apple);
    ASSERT_NE(a, b);
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 2);

    GameObject* c = pool->SpawnObject(ObjectName::Apple);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 3);

    // Returning a copy takes no call to the pool: switching it off is enough.
    b->SetActive(false);
    EXPECT_EQ(pool->SpawnObject(ObjectName::Apple), b);
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 3);
}

// Reserve takes a total, not a number to add: from 2 copies, Reserve(5) makes three more, and a
// later Reserve(3) finds 5 and changes nothing.
TEST_F(ObjectPool, ReserveGrowsAnItemToTheCountWithInactiveCopiesAndNeverShrinksIt) {
    pool->Reserve(ObjectName::Apple, 5);
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 5);
    for (auto& item : pool->Items())
        for (auto& copy : item.PooledObjects) EXPECT_FALSE(copy->ActiveSelf());
    pool->Reserve(ObjectName::Apple, 3);
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 5);
    // Every reserved copy is handed out before the item grows again.
    for (int i = 0; i < 5; ++i) pool->SpawnObject(ObjectName::Apple);
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 5);
    pool->Reserve(ObjectName::Watermelon, 4);  // no item: nothing happens
    EXPECT_EQ(CopiesOf(ObjectName::Watermelon), -1);
}

// A kind that no item lists gives null from both calls instead of a new item, so callers have to
// be ready for null.
TEST_F(ObjectPool, AKindWithoutAnItemYieldsNothing) {
    EXPECT_EQ(pool->GetPooledObject(ObjectName::Watermelon), nullptr);
    EXPECT_EQ(pool->SpawnObject(ObjectName::Watermelon), nullptr);
}

// DamageText has a single copy. As long as it is switched off before each spawn, every call hands
// out the same d, which is why the later calls can drop the result and look at d instead.
TEST_F(ObjectPool, SpawnPlacesTheCopy) {
    GameObject* parentA = GameObject::Create("A");
    parentA->GetTransform().SetPosition({3, 0, 4});
    GameObject* parentB = GameObject::Create("B");
    parentB->GetTransform().SetPosition({-2, 1, 7});
    // A quarter turn about the y axis takes forward from +z to +x, the direction checked after the
    // spawn under B.
    parentB->GetTransform().SetRotation(math::Euler(0, 90, 0));

    GameObject* d = pool->SpawnObject(ObjectName::DamageText, parentA->GetTransform());
    EXPECT_EQ(d->GetTransform().Parent(), &parentA->GetTransform());
    d->SetActive(false);
    // The same copy, last used under A, moves to B at B's placement.
    ASSERT_EQ(pool->SpawnObject(ObjectName::DamageText, parentB->GetTransform()), d);
    EXPECT_EQ(d->GetTransform().Parent(), &parentB->GetTransform());
    EXPECT_NEAR(glm::length(d->GetTransform().Position() - Vector3{-2, 1, 7}), 0.0f, 1e-5f);
    EXPECT_NEAR(math::Angle(d->GetTransform().Forward(), Vector3{1, 0, 0}), 0.0f, 1e-3f);
    d->SetActive(false);

    // World and local placement of the full form.
    pool->SpawnObject(ObjectName::DamageText, {1, 0, 1}, math::Euler(0, 0, 0), &parentA->GetTransform(), true);
    // With the last argument true the position is local to the parent: A stands at (3, 0, 4), so
    // (1, 0, 1) ends up at (4, 0, 5) in the world.
    EXPECT_NEAR(glm::length(d->GetTransform().Position() - Vector3{4, 0, 5}), 0.0f, 1e-5f);
    d->SetActive(false);
    pool->SpawnObject(ObjectName::DamageText, {1, 0, 1}, math::Euler(0, 0, 0), &parentA->GetTransform(), false);
    // With false the same numbers are a world position, and A's offset is not added.
    EXPECT_NEAR(glm::length(d->GetTransform().Position() - Vector3{1, 0, 1}), 0.0f, 1e-5f);

    // The short form keeps the parent and goes to world zero.
    d->SetActive(false);
    pool->SpawnObject(ObjectName::DamageText);
    EXPECT_EQ(d->GetTransform().Parent(), &parentA->GetTransform());
    // A is still the parent and stands at (3, 0, 4), so a spawn that zeroed the local position
    // instead would fail here.
    EXPECT_NEAR(glm::length(d->GetTransform().Position()), 0.0f, 1e-5f);
}

// Three Apples are in use under the level, one more than the amount. Despawning has to come before
// the level is destroyed: it moves the copies back under the pool, and otherwise they would go
// down with their parent.
TEST_F(ObjectPool, DespawnReturnsEveryCopyAndTheySurviveTheirLevelTrimmedToTheirAmount) {
    GameObject* level = GameObject::Create("Level");
    GameObject* a = pool->SpawnObject(ObjectName::Apple, level->GetTransform());
    GameObject* b = pool->SpawnObject(ObjectName::Apple, level->GetTransform());
    // Held by Ref because this copy is expected to be destroyed: the Ref then tests false, while a
    // plain pointer would dangle. The other two survive, so plain pointers do for them.
    Ref<GameObject> third(pool->SpawnObject(ObjectName::Apple, level->GetTransform()));
    pool->DeSpawnAllPooledObjects();
    GameObject::Destroy(level);
    world.StepFrame();
    EXPECT_EQ(CopiesOf(ObjectName::Apple), 2);
    EXPECT_FALSE(third) << "the copy past the amount was destroyed";
    for (auto& item : pool->Items())
        for (auto& copy : item.PooledObjects) {
            ASSERT_TRUE(copy);
            EXPECT_FALSE(copy->ActiveSelf());
            EXPECT_EQ(copy->GetTransform().Parent(), &pool->GetTransform());
        }
    // The survivors keep their list order, so the first one spawned comes out first again.
    EXPECT_EQ(pool->SpawnObject(ObjectName::Apple), a);
    EXPECT_EQ(pool->SpawnObject(ObjectName::Apple), b);
}

// Six Apple copies (the amount is two), some of them in use when the pool is trimmed.
TEST(ObjectPoolTrim, KeepsTheCopiesInUseAndTheFirstFreeOnesUpToTheAmount) {
    // What is done to a copy before the trim. Gone is already destroyed and leaves an empty entry
    // in the list, while GoingWithItsParent still exists but hangs under an object marked for
    // destruction.
    enum class State { InUse, Free, InUseUnderAnInactiveParent, Gone, GoingWithItsParent };
    using enum State;
    struct Case {
        const char* what;
        std::vector<State> states;  // of the six copies, in list order
        std::vector<int> kept;      // the copies left, in order
    };
    // Copies in use always stay and count toward the amount of 2; free ones fill what is left from
    // the front. With only copy 5 in use there is room for one free copy, giving 0 and 5. With 1,
    // 3 and 4 in use the amount is already passed, so no free copy stays.
    const Case cases[] = {
        {"all free", {Free, Free, Free, Free, Free, Free}, {0, 1}},
        {"one in use at the end", {Free, Free, Free, Free, Free, InUse}, {0, 5}},
        {"one in use first", {InUse, Free, Free, Free, Free, Free}, {0, 1}},
        {"more in use than the amount", {Free, InUse, Free, InUse, InUse, Free}, {1, 3, 4}},
        {"in use under a switched-off parent", {Free, Free, InUseUnderAnInactiveParent, Free, Free, Free}, {0, 2}},
        {"gone and going copies leave", {Gone, GoingWithItsParent, Free, Free, Free, InUse}, {2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so its pool does not meet the one from the case before; a
        // second pool in the same world would destroy itself.
        World caseWorld;
        Resources::Register("Test/Marker", BuildMarker);
        std::vector<ObjectPoolItem> items;
        items.push_back({.ObjectName = ObjectName::Apple, .ObjectToPool = "Test/Marker", .AmountToPool = 2});
        auto* p = GameObject::Create("Pool")->AddComponent<ObjectPoolController>(std::move(items));
        GameObject* holder = GameObject::Create("Holder");
        std::vector<Ref<GameObject>> copies;
        // No copy is returned in between, so the first two spawns take the start copies and the
        // other four grow the list: copy i sits at index i. Its world x is also i, which shows
        // later whether the trim moved it.
        for (int i = 0; i < 6; ++i)
            copies.emplace_back(p->SpawnObject(ObjectName::Apple, Vector3{float(i), 0, 0}, Quaternion{1, 0, 0, 0},
                                               &holder->GetTransform(), false));
        GameObject* offParent = GameObject::Create("Off");
        GameObject* goingParent = GameObject::Create("Going");
        for (std::size_t i = 0; i < 6; ++i) {
            GameObject* copy = copies[i].Get();
            switch (c.states[i]) {
                case InUse: break;
                case Free: copy->SetActive(false); break;
                case InUseUnderAnInactiveParent: copy->GetTransform().SetParent(&offParent->GetTransform()); break;
                // Destroyed at once rather than at the end of a frame, so the trim meets the empty
                // entry.
                case Gone: caseWorld.DestroyImmediate(copy); break;
                case GoingWithItsParent:
                    // Switched off first, so that only the doomed parent keeps it from being
                    // chosen. In the last case it is the first free copy still existing, yet the
                    // trim must pass over it and keep copy 2.
                    copy->SetActive(false);
                    copy->GetTransform().SetParent(&goingParent->GetTransform());
                    break;
            }
        }
        // This turns off only the parent. The copy's own flag stays on, so it still counts as in
        // use.
        offParent->SetActive(false);
        // Only marks the object; it goes with the next StepFrame. The trim therefore runs while
        // the parent and its copy still exist.
        GameObject::Destroy(goingParent);

        p->TrimToAmounts();
        // A reference to the pool's own list, not a snapshot, so it also shows the copy added
        // further down.
        const auto& left = p->Items()[0].PooledObjects;
        // Stops the test on a wrong size, since the loop below indexes the list by the expected
        // count.
        ASSERT_EQ(left.size(), c.kept.size());
        for (std::size_t k = 0; k < c.kept.size(); ++k) EXPECT_TRUE(left[k] == copies[c.kept[k]]) << "kept " << k;
        // The copies in use are as they were: switched on, where they were put.
        for (std::size_t i = 0; i < 6; ++i) {
            if (c.states[i] != InUse && c.states[i] != InUseUnderAnInactiveParent) continue;
            ASSERT_TRUE(copies[i]);
            EXPECT_TRUE(copies[i]->ActiveSelf());
            EXPECT_FALSE(copies[i]->IsPendingDestroy());
            EXPECT_EQ(copies[i]->GetTransform().Position().x, float(i));
        }
        // Copies cut by the trim are gone after this frame, so the Refs are tested only now.
        caseWorld.StepFrame();
        for (std::size_t i = 0; i < 6; ++i) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), int(i)) != c.kept.end();
            EXPECT_EQ(bool(copies[i]), kept) << "copy " << i << (kept ? " is kept" : " is destroyed");
        }

        // The kept copies are handed out from their new places in the list: every free one
        // in order, then a new copy; a copy in use returned later comes back too.
        std::vector<GameObject*> free;
        for (int k : c.kept)
            if (c.states[k] == Free) free.push_back(copies[k].Get());
        // When no free copy was kept this loop does nothing, and the spawn after it has to grow
        // the list straight away.
        for (GameObject* expected : free) EXPECT_EQ(p->SpawnObject(ObjectName::Apple), expected);
        GameObject* grown = p->SpawnObject(ObjectName::Apple);
        EXPECT_EQ(left.back().Get(), grown);
        for (int k : c.kept)
            if (c.states[k] == InUse) {
                // Every other copy is on by now, so this one is the only possible answer. It is
                // switched on again afterwards so that the next round also has a single free copy.
                copies[k]->SetActive(false);
                EXPECT_EQ(p->GetPooledObject(ObjectName::Apple), copies[k].Get()) << "copy " << k;
                copies[k]->SetActive(true);
            }
    }
}

// The first pool stays the instance, and the newcomer's whole game object is gone after a frame,
// not just its component.
TEST_F(ObjectPool, ASecondPoolDestroysItself) {
    GameObject* second = GameObject::Create("Pool2");
    second->AddComponent<ObjectPoolController>();
    world.StepFrame();
    EXPECT_EQ(ObjectPoolController::Instance(), pool);
    EXPECT_EQ(world.Find("Pool2"), nullptr);
}

std::string PoolJson(const std::string& items) { return "{\"items\": [" + items + "]}"; }

// Builds one entry per kind in the order of kObjectNames. A skipped kind lets a test leave it
// missing or add its own entry for it without listing it twice.
std::string EveryKind(int count, const std::string& skip = {}) {
    std::string out;
    for (auto name : kObjectNames) {
        if (name == skip) continue;
        // Looks at the text so far rather than at a position, so skipping the very first kind
        // leaves no leading comma.
        if (!out.empty()) out += ",";
        out += "{\"name\": \"" + std::string(name) + "\", \"prefab\": \"Test/Marker\", \"count\": " +
               std::to_string(count) + "}";
    }
    return out;
}

TEST(ObjectPoolData, ListsEveryKindWithItsPrefabAndCount) {
    World world;
    Resources::Register("Test/Marker", BuildMarker);
    auto items = ParseObjectPoolItems(AssetDocument::Parse(PoolJson(EveryKind(3)), "assets/pool.json"));
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kObjectNameCount));
    EXPECT_EQ(items[17].ObjectName, ObjectName::DamageText);
    EXPECT_EQ(items[17].ObjectToPool, "Test/Marker");
    EXPECT_EQ(items[17].AmountToPool, 3);
    EXPECT_FALSE(items[17].RestartParticles) << "off unless the data asks";
    const std::string burst = "{\"name\": \"KetchupBurst\", \"prefab\": \"Test/Marker\", \"count\": 1, \"restartParticles\": true}";
    // The general KetchupBurst entry is skipped because a kind listed twice is refused. The
    // special one is added last, so it is read from the back.
    items = ParseObjectPoolItems(AssetDocument::Parse(PoolJson(EveryKind(3, "KetchupBurst") + "," + burst), "assets/pool.json"));
    EXPECT_EQ(items.back().ObjectName, ObjectName::KetchupBurst);
    EXPECT_TRUE(items.back().RestartParticles);
}

// The cases also fix the order of the checks: faults in an entry are reported before missing
// kinds, which is why a list with just two Apples complains of the duplicate. An entry with
// neither count nor prefab is reported for its count.
TEST(ObjectPoolData, BadDataStopsTheLoadNamingTheField) {
    // Without this the entries meant to be valid would fail on their prefab and hide the error
    // under test.
    Resources::Register("Test/Marker", BuildMarker);
    struct Case {
        std::string json;
        std::string error;
    };
    const std::string apple = "{\"name\": \"Apple\", \"prefab\": \"Test/Marker\", \"count\": 1}";
    const Case cases[] = {
        {"{\"items\": 3}", "assets/pool.json: items: must be an array"},
        {PoolJson(EveryKind(-1)), "assets/pool.json: items[0].count: must be >= 0"},
        {PoolJson("{\"name\": \"Melon\", \"count\": 1}"), "assets/pool.json: items[0].name: unknown value \"Melon\""},
        {PoolJson(apple + "," + apple), "assets/pool.json: items[1].name: \"Apple\" is listed twice"},
        {PoolJson(EveryKind(1, "ChefKnife")), "assets/pool.json: items: kind \"ChefKnife\" is missing"},
        {PoolJson("{\"name\": \"Apple\", \"prefab\": \"Nowhere/Apple\", \"count\": 1}"),
         "assets/pool.json: items[0].prefab: no prefab registered under \"Nowhere/Apple\""},
        {PoolJson("{\"name\": \"Apple\"}"), "assets/pool.json: items[0].count: is missing"},
        {PoolJson("{\"name\": \"Apple\", \"prefab\": \"Test/Marker\", \"count\": 1, \"restartParticles\": 1}"),
         "assets/pool.json: items[0].restartParticles: must be true or false"},
    };
    for (const Case& c : cases) {
        try {
            ParseObjectPoolItems(AssetDocument::Parse(c.json, "assets/pool.json"));
            // Reached only if the parser did not throw, so data that is wrongly accepted fails the
            // test too.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Walks the numbers from 0 up to the count, so the enum has to stay without gaps and each value
// needs a name of its own.
TEST(ObjectPoolData, NamesRoundTrip) {
    for (int i = 0; i < kObjectNameCount; ++i) {
        auto name = static_cast<ObjectName>(i);
        EXPECT_EQ(ObjectNameFromString(ToString(name)), name);
    }
    EXPECT_EQ(ObjectNameFromString("BaseballBat"), std::nullopt);
    EXPECT_EQ(ToString(ObjectName::BaseballBit), "BaseballBit");
    // Pins the number itself. The round trip would still pass if the enum and its names were
    // shifted together.
    EXPECT_EQ(static_cast<int>(ObjectName::ChefKnife), 36);
}

}  // namespace
