// Objects and components come from slabs whose slots, and from lists that the World
// keeps, are reused by the next objects made: what was destroyed must stay gone (its
// references read null, its components and children do not reappear), what lives must
// stay untouched, and (de)activation calls exactly the hooks each class defines.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/HeapPolicy.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Components of distinct sizes, so that each kind lands in a slab of its own; each
// carries a pattern that a slot handed out twice, or written while in use, would break.
template <std::size_t Words>
class Payload : public Component {
public:
    explicit Payload(std::uint32_t seed) {
        for (std::size_t i = 0; i < Words; ++i) _words[i] = seed * 2654435761u + static_cast<std::uint32_t>(i);
        _seed = seed;
    }
    bool Intact() const {
        for (std::size_t i = 0; i < Words; ++i)
            if (_words[i] != _seed * 2654435761u + static_cast<std::uint32_t>(i)) return false;
        return true;
    }
    std::uint32_t Seed() const { return _seed; }
    void Update() override { ++Updates; }
    int Updates = 0;

private:
    std::uint32_t _seed = 0;
    std::array<std::uint32_t, Words> _words{};
};

struct Made {
    GameObject* object;
    Component* component;
    Ref<Component> ref;
    std::uint32_t seed;
    bool alive = true;
};

template <std::size_t Words>
bool IntactAs(Component* c, std::uint32_t seed) {
    auto* p = dynamic_cast<Payload<Words>*>(c);
    return p && p->Seed() == seed && p->Intact();
}

// Makes `count` objects with a payload, destroys every `stride`-th, makes as many again
// and checks everything: run for several payload sizes.
template <std::size_t Words>
void ChurnAndCheck(int count, int stride) {
    World world;
    std::vector<Made> made;
    std::uint32_t seed = 1;
    auto make = [&] {
        GameObject* o = GameObject::Create("o" + std::to_string(seed));
        Component* c = o->AddComponent<Payload<Words>>(seed);
        made.push_back(Made{o, c, Ref<Component>(c), seed});
        ++seed;
    };
    for (int i = 0; i < count; ++i) make();
    std::vector<Component*> freedAddresses;
    for (int i = 0; i < count; i += stride) {
        GameObject::Destroy(made[i].object);
        made[i].alive = false;
        freedAddresses.push_back(made[i].component);
    }
    world.StepFrame(0.01);
    for (int i = 0; i < count; i += stride) make();
    world.StepFrame(0.01);

    int reusedSlots = 0;
    for (const Made& m : made) {
        if (!m.alive) {
            EXPECT_EQ(m.ref.Get(), nullptr) << "seed " << m.seed << ": a destroyed component reads as gone";
            continue;
        }
        ASSERT_NE(m.ref.Get(), nullptr) << "seed " << m.seed;
        EXPECT_TRUE(IntactAs<Words>(m.ref.Get(), m.seed)) << "seed " << m.seed << ": its fields are its own";
        EXPECT_EQ(static_cast<Payload<Words>*>(m.component)->Updates, m.seed > static_cast<std::uint32_t>(count) ? 1 : 2)
            << "seed " << m.seed;
        EXPECT_EQ(m.object->GetComponent<Payload<Words>>(), m.component);
        for (Component* freed : freedAddresses) reusedSlots += freed == m.component;
    }
    // Without address sanitizing, new components of a slab's size take the freed slots;
    // a destroyed component's reference must then still read null although its address
    // lives again.
    if (!kPlainHeap && sizeof(Payload<Words>) <= 2048) {
        EXPECT_GT(reusedSlots, 0) << "freed slots are handed out again";
    }
    std::vector<Payload<Words>*> found;
    world.FindObjectsOfType(found);
    EXPECT_EQ(found.size(), made.size() - freedAddresses.size());
}

}  // namespace

TEST(ObjectReuse, DestroyedComponentsStayGoneWhenTheirSlotsAreReused) {
    // (payload words, objects, every n-th destroyed): small and large kinds, sparse and dense churn
    ChurnAndCheck<1>(200, 3);
    ChurnAndCheck<7>(150, 2);
    ChurnAndCheck<30>(120, 5);
    ChurnAndCheck<200>(64, 1);  // 800 bytes: the coarse size classes
    ChurnAndCheck<700>(16, 2);  // beyond the slabs: the heap
}

TEST(ObjectReuse, SceneObjectsAndTheirTransformsStartOnCacheLinesOfTheirOwn) {
    // Objects made between components of other sizes, some destroyed and their slots
    // taken again: every object, and so its transform, starts a cache line.
    World world;
    std::vector<Ref<GameObject>> objects;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 150; ++i) {
            GameObject* o = GameObject::Create("o");
            if (i % 2) o->AddComponent<Payload<1>>(1);
            if (i % 3) o->AddComponent<Payload<7>>(2);
            objects.emplace_back(o);
        }
        for (std::size_t i = round; i < objects.size(); i += 4) GameObject::Destroy(objects[i].Get());
        world.StepFrame(0.01);
        std::erase_if(objects, [](const Ref<GameObject>& o) { return !o; });
        for (const Ref<GameObject>& ref : objects) {
            const GameObject* o = ref.Get();
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(o) % 64, 0u) << "round " << round;
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(&o->GetTransform()) % 64, 0u) << "round " << round;
        }
    }
}

// A level's worth of objects destroyed in one pass, in scattered order: the objects made
// next take the freed slots in address order, so that they lie together; a few objects
// destroyed leave the newest-first reuse alone.
TEST(ObjectReuse, ALargeDestroyPassHandsTheFreedSlotsOutInAddressOrder) {
    if (kPlainHeap) GTEST_SKIP() << "every object has its own heap block here";
    World world;
    std::vector<GameObject*> made;
    for (int i = 0; i < 1500; ++i) made.push_back(GameObject::Create("made"));
    // Destroyed in an order unrelated to their addresses.
    for (std::size_t i = 0; i < made.size(); ++i) GameObject::Destroy(made[(i * 7919) % made.size()]);
    world.StepFrames(1, 0.02);
    std::vector<std::uintptr_t> next;
    for (int i = 0; i < 50; ++i) next.push_back(reinterpret_cast<std::uintptr_t>(GameObject::Create("next")));
    for (std::size_t i = 1; i < next.size(); ++i) EXPECT_LT(next[i - 1], next[i]) << "object " << i;

    // A small pass: the slot freed last comes back first.
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    const auto lastFreed = reinterpret_cast<std::uintptr_t>(a);
    GameObject::Destroy(b);
    GameObject::Destroy(a);
    world.StepFrames(1, 0.02);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GameObject::Create("again")), lastFreed);
}

TEST(ObjectReuse, NewObjectsStartWithoutTheComponentsOrChildrenOfDestroyedOnes) {
    World world;
    for (int round = 0; round < 3; ++round) {
        GameObject* parent = GameObject::Create("parent");
        parent->AddComponent<Payload<2>>(1);
        parent->AddComponent<Payload<3>>(2);
        for (int i = 0; i < 6; ++i) GameObject::Create("child", &parent->GetTransform())->AddComponent<Payload<2>>(3);
        GameObject::Destroy(parent);
        world.StepFrame(0.01);

        GameObject* fresh = GameObject::Create("fresh");
        EXPECT_TRUE(fresh->Components().empty()) << "round " << round;
        EXPECT_EQ(fresh->GetTransform().ChildCount(), 0) << "round " << round;
        GameObject* child = GameObject::Create("only", &fresh->GetTransform());
        ASSERT_EQ(fresh->GetTransform().ChildCount(), 1);
        EXPECT_EQ(fresh->GetTransform().GetChild(0), &child->GetTransform());
        EXPECT_EQ(fresh->GetComponent<Payload<2>>(), nullptr);
        EXPECT_EQ(world.ObjectCount(), 2u);
        GameObject::Destroy(fresh);
        world.StepFrame(0.01);
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

TEST(ObjectReuse, ObjectsDestroyedOneByOneLeaveTheListsConsistent) {
    // The World drops the slots of destroyed objects in batches: objects destroyed
    // before and after a batch must all be found gone, the rest found in creation order.
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 64; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        objects.back()->AddComponent<Payload<1>>(static_cast<std::uint32_t>(i));
    }
    std::vector<bool> alive(objects.size(), true);
    // One at a time (below the batch share), then a wave (above it), then one at a time again.
    const std::vector<std::vector<int>> frames = {{5}, {9}, {40}, {0, 1, 2, 3, 4, 6, 7, 8, 10, 11}, {63}, {33}, {12}};
    for (const auto& frame : frames) {
        for (int i : frame) {
            GameObject::Destroy(objects[i]);
            alive[i] = false;
        }
        world.StepFrame(0.01);
        std::vector<Payload<1>*> found;
        world.FindObjectsOfType(found);
        std::vector<std::uint32_t> seeds, expected;
        for (Payload<1>* p : found) seeds.push_back(p->Seed());
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (alive[i]) expected.push_back(static_cast<std::uint32_t>(i));
        EXPECT_EQ(seeds, expected);
        EXPECT_EQ(world.ObjectCount(), expected.size());
        EXPECT_EQ(world.Find("o" + std::to_string(frame[0])), nullptr);
    }
}

namespace {

std::vector<std::string>* gCalls = nullptr;

void Note(const std::string& who, const char* what) {
    if (gCalls) gCalls->push_back(who + "." + what);
}

class Named : public Component {
public:
    explicit Named(std::string name) : Name(std::move(name)) {}
    std::string Name;
};
class EnableOnly : public Named {
public:
    using Named::Named;
    void OnEnable() override { Note(Name, "OnEnable"); }
};
class DisableOnly : public Named {
public:
    using Named::Named;
    void OnDisable() override { Note(Name, "OnDisable"); }
};
class StartOnly : public Named {
public:
    using Named::Named;
    void Start() override { Note(Name, "Start"); }
};
// The hooks come from its base: they must still be called.
class InheritsEnable : public EnableOnly {
public:
    using EnableOnly::EnableOnly;
};
class LateOnly : public Named {
public:
    using Named::Named;
    void LateUpdate() override { Note(Name, "LateUpdate"); }
};
// Adds a component with only a LateUpdate to another object during its first Update.
class Adder : public Named {
public:
    using Named::Named;
    void Update() override {
        if (Target && !_done) {
            _done = true;
            Target->AddComponent<LateOnly>("late");
        }
    }
    GameObject* Target = nullptr;

private:
    bool _done = false;
};

}  // namespace

TEST(ObjectReuse, ActivationCallsTheHooksEachClassDefinesInHierarchyOrder) {
    World world;
    std::vector<std::string> calls;
    gCalls = &calls;
    // A pooled character in miniature: root, body under it, a part under the body.
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    GameObject* body = GameObject::Create("body", &root->GetTransform());
    GameObject* part = GameObject::Create("part", &body->GetTransform());
    root->AddComponent<DisableOnly>("r1");
    root->AddComponent<EnableOnly>("r2");
    body->AddComponent<Named>("b1");
    body->AddComponent<InheritsEnable>("b2");
    body->AddComponent<StartOnly>("b3");
    part->AddComponent<DisableOnly>("p1");
    part->AddComponent<EnableOnly>("p2");

    struct Step {
        bool active;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {true, {"r2.OnEnable", "b2.OnEnable", "p2.OnEnable", "b3.Start"}},
        {false, {"r1.OnDisable", "p1.OnDisable"}},
        {true, {"r2.OnEnable", "b2.OnEnable", "p2.OnEnable"}},  // Start ran once
        {false, {"r1.OnDisable", "p1.OnDisable"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        root->SetActive(steps[i].active);
        world.StepFrame(0.01);
        EXPECT_EQ(calls, steps[i].expected) << "step " << i;
        calls.clear();
    }

    // A component with a per-frame hook made during a frame still waits for its Start
    // pass (the next frame) before its first LateUpdate, whether or not it defines Start.
    GameObject* holder = GameObject::Create("holder");
    GameObject* target = GameObject::Create("target");
    holder->AddComponent<Adder>("adder")->Target = target;
    world.StepFrame(0.01);  // the adder starts and adds "late" in its Update
    EXPECT_TRUE(calls.empty());
    world.StepFrame(0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.LateUpdate"}));
    gCalls = nullptr;
}
