/*
 * Pins down when the World calls component hooks, what object lookups return, and how frame time
 * turns into fixed steps. Most tests use a fixture whose Tracer components append "name.Hook" to a
 * shared trace; a test changes the scene or steps a frame, then takes the trace and compares it
 * with the exact expected order. The pooling test records ids instead and compares them with a
 * simple model of the activation order. The FixedStep tests make their own World and read counters
 * and the static Time values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Where tracers write; null outside a running fixture test, which makes them silent.
std::vector<std::string>* gTrace = nullptr;

// Overrides the hooks under test and records each call, so a missing, extra or misplaced call
// changes the trace.
class Tracer : public Component {
public:
    explicit Tracer(std::string name) : _name(std::move(name)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) {
        if (gTrace) gTrace->push_back(_name + "." + what);
    }
    std::string _name;
};

// Has no hooks of its own; serves as a target for lookups and references.
class Plain : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    // Must run before the members go: trace is declared after world and so is destroyed first, and
    // a hook called while the world is torn down would otherwise write into a dead vector.
    void TearDown() override { gTrace = nullptr; }
    // Empties the trace as well, so each expectation covers only what happened since the previous
    // call.
    std::vector<std::string> Take() {
        auto t = trace;
        trace.clear();
        return t;
    }
    World world;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    auto* o = GameObject::Create("o");
    o->AddComponent<Tracer>("a");
    // Awake and OnEnable run inside AddComponent on an active object; Start waits for the next
    // frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    // 1/50 s with a 0.02 s fixed interval: exactly one fixed step before Update.
    world.StepFrame(0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    GameObject::Destroy(o);
    EXPECT_TRUE(Take().empty()) << "destruction is deferred to the end of the frame";
    // 0.01 s is half a fixed interval, so no FixedUpdate appears. The object still gets its full
    // frame before it is destroyed.
    world.StepFrame(0.01);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays on; only the parent's state keeps it inactive.
    EXPECT_TRUE(child->ActiveSelf());
    child->AddComponent<Tracer>("c");
    world.StepFrame();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(true);
    // Too short for a fixed step to fall due. Start comes only now because the first activation
    // ended before any frame ran, and Awake is not repeated.
    world.StepFrame(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* o = GameObject::Create("o");
    o->AddComponent<Tracer>("t");
    Take();
    // The object's own flag is untouched: moving it under an inactive parent is enough to disable
    // it, at once and without a frame. Moving it back to the root enables it again.
    o->GetTransform().SetParent(&off->GetTransform());
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnDisable"}));
    o->GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    auto* o = GameObject::Create("o");
    auto* t = o->AddComponent<Tracer>("t");
    t->SetEnabled(false);
    // Discards the hooks from adding and disabling, so the next check sees only the frame.
    Take();
    world.StepFrame(0.01);
    EXPECT_TRUE(Take().empty());
    t->SetEnabled(true);
    world.StepFrame(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndRefsGoNull) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->GetTransform());
    auto* comp = child->AddComponent<Plain>();
    Ref<GameObject> childRef(child);
    Ref<Plain> compRef(comp);
    // Only the parent is destroyed explicitly; the child and its component must go with it.
    GameObject::Destroy(parent);
    EXPECT_TRUE(childRef) << "still alive until the end of the frame";
    world.StepFrame();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, FindsComponentsThroughTheHierarchy) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", &root->GetTransform());
    auto* leaf = GameObject::Create("leaf", &mid->GetTransform());
    auto* plain = leaf->AddComponent<Plain>();
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), plain);
    EXPECT_EQ(leaf->GetComponentInParent<Plain>(), plain);
    // GetComponent looks at the object itself, not at its descendants.
    EXPECT_EQ(root->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Plain>(), plain);
    // Hides the leaf although its own flag is still on. Searches skip it unless the argument asks
    // for inactive objects too.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Plain>(true), plain);
    EXPECT_EQ(world.FindObjectOfType<Plain>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Plain>(true), plain);
    // Finding a child by name still works while that child is inactive.
    EXPECT_EQ(root->GetTransform().Find("mid"), &mid->GetTransform());
}

TEST_F(LifecycleTest, LoadSceneKeepsPersistentObjects) {
    auto* keep = GameObject::Create("keep");
    keep->DontDestroyOnLoad();
    // Never marked itself: it survives the load because its parent is persistent.
    auto* child = GameObject::Create("keepChild", &keep->GetTransform());
    GameObject::Create("drop");
    world.LoadScene();
    EXPECT_EQ(world.ObjectCount(), 2u);
    EXPECT_EQ(world.Find("keepChild"), child);
    EXPECT_EQ(world.Find("drop"), nullptr);
}

TEST_F(LifecycleTest, DestroyingInsideUpdateIsSafe) {
    struct SelfDestruct : Component {
        void Update() override { GameObject::Destroy(&GetGameObject()); }
    };
    // Ten objects, so the update pass must carry on correctly after each one asks for its own
    // destruction.
    for (int i = 0; i < 10; ++i) GameObject::Create("x")->AddComponent<SelfDestruct>();
    world.StepFrame();
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, HooksFollowActivationOrderThroughWavesOfPooling) {
    // Pooled objects switched off and on in waves, as a crowd dies and respawns: every
    // pass calls the hooks of the active objects once each, in the order they were
    // (re)activated, however the World drops the holes the waves leave in its lists.
    struct Ordered : Component {
        int id = 0;
        // Points at three lists, one per hook: 0 fixed, 1 update, 2 late.
        std::vector<int>* seen = nullptr;
        void FixedUpdate() override { seen[0].push_back(id); }
        void Update() override { seen[1].push_back(id); }
        void LateUpdate() override { seen[2].push_back(id); }
    };
    constexpr int kCount = 40;
    std::vector<int> seen[3];
    std::vector<GameObject*> objects;
    std::vector<int> order;
    for (int i = 0; i < kCount; ++i) {
        objects.push_back(GameObject::Create("pooled"));
        auto* c = objects.back()->AddComponent<Ordered>();
        // Setting the fields after AddComponent is early enough, since the hooks defined here
        // first run in a frame.
        c->id = i;
        c->seen = seen;
        order.push_back(i);
    }
    struct Wave {
        std::vector<int> off;  // switched off, in this order
        std::vector<int> on;   // then switched back on, in this order
    };
    const Wave waves[] = {
        {{3}, {}},                                            // one hole: no compaction
        {{0, 1, 2, 4, 5, 6, 7, 8}, {3}},                      // over an eighth: compacted after the pass
        {{}, {8, 0}},
        {{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}, {}},  // over half: at once
        {{29, 30}, {12, 28, 1, 2}},
        {{}, {4, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30}},
    };
    int wave = 0;
    for (const Wave& w : waves) {
        for (int i : w.off) {
            objects[static_cast<std::size_t>(i)]->SetActive(false);
            // The model of the expected order: switching off removes the id and keeps the rest in
            // sequence, switching on appends it. After the second wave it reads 9 to 39, then 3;
            // the third appends 8 and 0.
            std::erase(order, i);
        }
        for (int i : w.on) {
            objects[static_cast<std::size_t>(i)]->SetActive(true);
            order.push_back(i);
        }
        // Two frames: the first pass leaves the list compacted for the second.
        for (int frame = 0; frame < 2; ++frame) {
            for (auto& s : seen) s.clear();
            // Exactly one fixed interval, so FixedUpdate runs once per frame like the other two
            // hooks and all three lists can be compared with the same order.
            world.StepFrame(0.02);
            for (int list = 0; list < 3; ++list)
                EXPECT_EQ(seen[list], order) << "wave " << wave << ", frame " << frame << ", list " << list;
        }
        ++wave;
    }
    // The last wave switches the remaining 24 objects back on, so all 40 are counted again, with
    // no holes included.
    EXPECT_EQ(world.UpdatingCount(), static_cast<std::size_t>(kCount));
}

struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

// Expected steps are frames * frame seconds * time scale / 0.02. At half speed, 60 frames of 1/60
// s give 0.5 s of game time and so 25 steps; ten frames of 0.1 s run five steps each.
TEST(FixedStep, AccumulatorFollowsScaledTime) {
    struct Row {
        float timeScale;
        int frames;
        double frameSeconds;
        int expectedFixedSteps;
    };
    const Row rows[] = {
        {1.0f, 60, 1.0 / 60.0, 50},  // one second of frames at 60 Hz: 50 steps of 0.02 s
        {0.0f, 60, 1.0 / 60.0, 0},   // paused: no fixed steps at all
        {0.5f, 60, 1.0 / 60.0, 25},
        {1.0f, 10, 0.1, 50},         // long frames run several steps each
    };
    for (const Row& r : rows) {
        World world;
        Time::SetTimeScale(r.timeScale);
        auto* c = GameObject::Create("c")->AddComponent<Counter>();
        world.StepFrames(r.frames, r.frameSeconds);
        EXPECT_EQ(c->fixed, r.expectedFixedSteps) << "time scale " << r.timeScale;
    }
}

TEST(FixedStep, TimesAreScaledAndUnscaled) {
    World world;
    Time::SetTimeScale(0.0f);
    world.StepFrames(30, 1.0 / 60.0);
    // 30 frames of 1/60 s make 0.5 s of real time, while game time stands still at scale 0.
    EXPECT_NEAR(Time::UnscaledTime(), 0.5, 1e-9);
    EXPECT_NEAR(Time::GameTime(), 0.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    Time::SetTimeScale(2.0f);
    world.StepFrames(30, 1.0 / 60.0);
    // The paused half added nothing; the second half adds 0.5 s * 2. Frames are counted even while
    // paused, hence 60.
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 60);
}
