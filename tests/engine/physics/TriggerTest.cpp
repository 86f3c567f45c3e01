/*
 * Steps a small world and compares the logged trigger callbacks with the contacts that should
 * begin or end. The fixture tests place objects, step, take the log, change something and step
 * again; taking the log empties it, so the next check sees just the newer lines. Two tests build
 * their own World and PhysicsWorld, because they depend on when the physics world appears or on
 * the order of components. Each side of a contact is told separately, so two logged objects give
 * two lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using namespace engine;
using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

using TriggerTest = PhysicsTest;

// Radii 1 and 0.5 meet below a distance of 1.5, so the ball overlaps at 1.2 and no longer does at
// 1.5.
TEST_F(TriggerTest, SensorReportsEnterOnceThenExitToBothObjects) {
    Sphere("sensor", {.radius = 1, .trigger = true, .isStatic = true});
    SphereCollider* ball = Sphere("ball", {.position = {5, 0, 0}});
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());

    ball->GetTransform().SetPosition({1.2f, 0, 0});
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("sensor enter ball", "ball enter sensor"));
    EXPECT_EQ(physics.ContactCount(), 1u);

    Step(3);
    EXPECT_THAT(TakeLog(), IsEmpty()) << "a lasting contact is entered once";

    ball->GetTransform().SetPosition({1.5f, 0, 0});  // exactly touching is not overlapping
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("sensor exit ball", "ball exit sensor"));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

// One row of the contact rule: contact is expected when at least one side is a trigger and at
// least one side is not static.
struct PairCase {
    const char* name;
    bool triggerA, staticA, triggerB, staticB;
    bool contact;
};

TEST_F(TriggerTest, ContactNeedsATriggerAndSomethingThatMoves) {
    const PairCase cases[] = {
        {"two moving solids", false, false, false, false, false},
        {"moving trigger and moving solid", true, false, false, false, true},
        {"two moving triggers", true, false, true, false, true},
        {"static trigger and moving solid", true, true, false, false, true},
        {"static trigger and moving trigger", true, true, true, false, true},
        {"moving trigger and static solid", true, false, false, true, true},
        {"static trigger and static solid", true, true, false, true, false},
        {"two static triggers", true, true, true, true, false},
    };
    float z = 0;
    for (const PairCase& c : cases) {
        Sphere(std::string(c.name) + " A", {.position = {0, 0, z}, .trigger = c.triggerA, .isStatic = c.staticA});
        Sphere(std::string(c.name) + " B", {.position = {0.5f, 0, z}, .trigger = c.triggerB, .isStatic = c.staticB});
        // Rows lie 10 apart and the spheres have radius 0.5, so objects of different rows cannot
        // meet and add lines.
        z += 10;
    }
    Step();
    std::vector<std::string> lines = TakeLog();
    for (const PairCase& c : cases) {
        // A's line stands for the whole contact here; rows without contact expect it to be absent.
        const std::string enter = std::string(c.name) + " A enter " + c.name + " B";
        const bool found = std::find(lines.begin(), lines.end(), enter) != lines.end();
        EXPECT_EQ(found, c.contact) << c.name;
    }
}

// A reach on a layer of its own sweeps over a field of pickups (moving triggers of
// a layer with many members): every pickup it covers is entered once and left once,
// and the lower slot of each contact hears first, whichever side joined first.
TEST_F(TriggerTest, ReachAmongManyPickupsMeetsEachOnceInSlotOrder) {
    constexpr int kReach = 5, kPickup = 6, kOther = 7;
    // Leaves one pairing on for these two layers, reach with pickup. A false third argument turns
    // a pair on, which happens for layer 6 in the first call and layer 5 in the second. Pickups
    // therefore ignore each other and the third layer's triggers lying on top of some of them.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        physics.IgnoreLayerCollision(kReach, layer, layer != kPickup);
        physics.IgnoreLayerCollision(kPickup, layer, layer != kReach);
    }
    // Joining order decides the slots, so the same scene runs once with the reach in the lowest
    // slot and once in the highest.
    for (const bool reachFirst : {true, false}) {
        SCOPED_TRACE(reachFirst ? "reach joins first" : "reach joins last");
        SphereCollider* reach = nullptr;
        auto makeReach = [&] {
            reach = Sphere("reach", {.position = {-20, 0, 0}, .radius = 2, .trigger = true, .layer = kReach});
        };
        if (reachFirst) makeReach();
        for (int i = 0; i < 12; ++i)
            Sphere("p" + std::to_string(i), {.position = {1.5f * static_cast<float>(i), 0, 0}, .radius = 0.3f,
                                              .trigger = true, .layer = kPickup});
        // Triggers of a third layer among the pickups, which the reach does not meet.
        for (int i = 0; i < 3; ++i)
            Sphere("o" + std::to_string(i), {.position = {3.0f * static_cast<float>(i), 0, 0.2f}, .radius = 0.3f,
                                              .trigger = true, .layer = kOther});
        if (!reachFirst) makeReach();
        Step();
        ASSERT_THAT(TakeLog(), IsEmpty());

        reach->GetTransform().SetPosition({0, 0, 0});  // covers p0 and p1 (2 + 0.3 > 1.5)
        Step();
        // The order is compared exactly: contacts follow the pickups' slots, and within a contact
        // the lower slot is told first, which is the reach just when it joined first.
        const std::vector<std::string> first = reachFirst
            ? std::vector<std::string>{"reach enter p0", "p0 enter reach", "reach enter p1", "p1 enter reach"}
            : std::vector<std::string>{"p0 enter reach", "reach enter p0", "p1 enter reach", "reach enter p1"};
        EXPECT_EQ(TakeLog(), first);
        EXPECT_EQ(physics.ContactCount(), 2u);

        // The distances to p2, p3 and p4 are 1.5, 0 and 1.5, below 2 + 0.3; p1 and p5 are 3 away.
        // Exits and enters come in the same step, and the check leaves their order open.
        reach->GetTransform().SetPosition({4.5f, 0, 0});  // p2, p3 and p4 now; p0 and p1 left
        Step();
        std::vector<std::string> lines = TakeLog();
        EXPECT_THAT(lines, UnorderedElementsAre("reach exit p0", "p0 exit reach", "reach exit p1", "p1 exit reach",
                                                "reach enter p2", "p2 enter reach", "reach enter p3",
                                                "p3 enter reach", "reach enter p4", "p4 enter reach"));
        EXPECT_EQ(physics.ContactCount(), 3u);
        // The next round reuses the names and counts from zero, so no object of this round may
        // remain. The layer matrix is set once before the loop and has to outlast the scene
        // change.
        world.LoadScene();
        log.clear();
    }
}

TEST_F(TriggerTest, LayersThatIgnoreEachOtherMakeNoContact) {
    constexpr int kPickup = 8, kHero = 9;
    physics.IgnoreLayerCollision(kPickup, kHero);
    // Set in one order and read in the other; the same rule then shows as a bit missing from the
    // hero's mask.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kHero, kPickup)) << "the matrix is symmetric";
    EXPECT_EQ(physics.CollisionMask(kHero) & LayerMask::MaskOf(kPickup), 0);

    Sphere("pickup", {.trigger = true, .isStatic = true, .layer = kPickup});
    SphereCollider* hero = Sphere("hero", {.position = {0.5f, 0, 0}, .layer = kHero});
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());

    // Neither object moves. They are 0.5 apart with radii adding up to 1, so turning the pair back
    // on is enough for an enter at the next step.
    physics.IgnoreLayerCollision(kPickup, kHero, false);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("pickup enter hero", "hero enter pickup"));

    // Moving the hero to a layer the pickup ignores ends the contact like leaving it.
    physics.IgnoreLayerCollision(kPickup, 10);
    // The overlap stays as it was, so the step has to notice that the pair is no longer allowed
    // and end the contact.
    hero->GetGameObject().SetLayer(10);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("pickup exit hero", "hero exit pickup"));
}

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsHearsTheContact) {
    std::vector<std::string> second;
    SphereCollider* sensor = Sphere("sensor", {.radius = 1, .trigger = true, .isStatic = true});
    // Two more listeners on the sensor share a second list and one is disabled, so a single line
    // there shows that a further component of the same type is called and the disabled one is not.
    sensor->GetGameObject().AddComponent<ContactLog>(second);
    auto* muted = sensor->GetGameObject().AddComponent<ContactLog>(second);
    muted->SetEnabled(false);
    Sphere("ball", {.position = {0.5f, 0, 0}});
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("sensor enter ball", "ball enter sensor"));
    EXPECT_THAT(second, ElementsAre("sensor enter ball")) << "the disabled component is skipped";
}

TEST_F(TriggerTest, LeavingTheWorldEndsContactsWithoutExit) {
    Sphere("sensor", {.radius = 1, .trigger = true, .isStatic = true});
    SphereCollider* ball = Sphere("ball", {.position = {0.5f, 0, 0}});
    Step();
    // Drops the enter lines, so an unwanted exit would stand alone in the next check.
    TakeLog();

    // Deactivating the object: no exit on either side.
    ball->GetGameObject().SetActive(false);
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(physics.ContactCount(), 0u);

    // Back while still overlapping: a fresh contact.
    ball->GetGameObject().SetActive(true);
    // The contact was forgotten while the ball was inactive, so the unchanged overlap counts as
    // new.
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("sensor enter ball", "ball enter sensor"));

    // Disabling just the collider behaves the same.
    ball->SetEnabled(false);
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    ball->SetEnabled(true);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("sensor enter ball", "ball enter sensor"));

    // Destroying the collider alone, then the object: the survivor hears nothing, and nothing dangles.
    GameObject& ballObject = ball->GetGameObject();
    // The object outlives its collider, so its reference is taken beforehand and ball is not used
    // again. Running two steps also catches an exit sent one frame late.
    Component::Destroy(ball);
    Step(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(physics.ColliderCount(), 1u);
    // The log component stayed on the object, so with a new collider both sides are heard again.
    ballObject.AddComponent<SphereCollider>();
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("sensor enter ball", "ball enter sensor"));
    GameObject::Destroy(&ballObject);
    Step(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

// Colliders are created before the physics world, so its constructor has to pick them up from the
// World. Its destructor has to unregister them, since they live on after it.
TEST(PhysicsWorldLifetime, AdoptsEarlierCollidersAndReleasesThemWhenGone) {
    World world;
    std::vector<std::string> log;
    GameObject* sensor = GameObject::Create("sensor");
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    sensor->AddComponent<ContactLog>(log);
    GameObject* ball = GameObject::Create("ball");
    auto* collider = ball->AddComponent<SphereCollider>();
    EXPECT_FALSE(collider->IsRegistered()) << "no physics world yet";
    {
        PhysicsWorld physics{world};
        EXPECT_TRUE(collider->IsRegistered());
        EXPECT_EQ(physics.ColliderCount(), 2u);
        world.StepFrame(Time::FixedDeltaTime());
        // The ball carries no log, so one contact gives one line.
        EXPECT_EQ(log, (std::vector<std::string>{"sensor enter ball"}));
    }
    EXPECT_FALSE(collider->IsRegistered());
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    world.StepFrames(2, Time::FixedDeltaTime());  // the World no longer drives it
    // Removing a collider after its physics world is gone must not reach back into that world. The
    // log staying at one line also shows that no exit was sent.
    GameObject::Destroy(ball);
    world.StepFrame(Time::FixedDeltaTime());
    EXPECT_EQ(log.size(), 1u);
}

// Acts on the contact with the object named "ball".
class OnEnter : public Component {
public:
    // The Now actions remove an object inside the callback, while DestroyOtherLater leaves it in
    // place until the frame ends.
    enum class Action { DeactivateOther, DestroyOtherNow, DestroyOtherLater, DestroySelfNow, DeactivateSelf };
    explicit OnEnter(Action action) : _action(action) {}
    void OnTriggerEnter(Collider& other) override {
        GameObject& o = other.GetGameObject();
        // Contacts with other objects pass untouched, so the bystander shows whether the rest of
        // the step is still delivered.
        if (o.Name() != "ball") return;
        switch (_action) {
            case Action::DeactivateOther: o.SetActive(false); break;
            case Action::DestroyOtherNow: o.GetWorld().DestroyImmediate(&o); break;
            case Action::DestroyOtherLater: GameObject::Destroy(&o); break;
            // Destroys the owner of this component during its own callback, so no member may be
            // read after the call.
            case Action::DestroySelfNow: GetGameObject().GetWorld().DestroyImmediate(&GetGameObject()); break;
            case Action::DeactivateSelf: GetGameObject().SetActive(false); break;
        }
    }

private:
    Action _action;
};

TEST(TriggerCallbacks, MayDeactivateOrDestroyEitherSide) {
    using Action = OnEnter::Action;
    struct Case {
        const char* name;
        Action action;
        std::vector<std::string> heard;
        bool ballExists;
    };
    // When the ball goes at once, its contact is dropped for the listeners not yet told, the
    // wall's log and the ball's, while the bystander's contact is still delivered. When the wall
    // goes, neither contact is logged. A destroy at frame end silences nobody in this step.
    const Case cases[] = {
        {"deactivate other", Action::DeactivateOther, {"wall enter bystander", "bystander enter wall"}, true},
        {"destroy other now", Action::DestroyOtherNow, {"wall enter bystander", "bystander enter wall"}, false},
        {"destroy other at frame end",
         Action::DestroyOtherLater,
         {"wall enter ball", "ball enter wall", "wall enter bystander", "bystander enter wall"},
         false},
        {"destroy self now", Action::DestroySelfNow, {}, true},
        {"deactivate self", Action::DeactivateSelf, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        PhysicsWorld physics{world};
        std::vector<std::string> log;
        // The wall joins the physics world first, so it hears each of its contacts first.
        GameObject* wall = GameObject::Create("wall");
        auto* sensor = wall->AddComponent<SphereCollider>();
        sensor->SetIsTrigger(true);
        sensor->SetStatic(true);
        // Must stay ahead of the log: the expected lists rely on the action running before the
        // wall's log hears of the ball.
        wall->AddComponent<OnEnter>(c.action);
        wall->AddComponent<ContactLog>(log);
        GameObject* ball = GameObject::Create("ball");
        ball->GetTransform().SetPosition({0.5f, 0, 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<ContactLog>(log);
        // Turns false once the object is destroyed, so it can be asked after the step, when the
        // raw pointer may dangle.
        Ref<GameObject> ballRef = ball;
        GameObject* bystander = GameObject::Create("bystander");
        bystander->GetTransform().SetPosition({-0.5f, 0, 0});
        // Ball and bystander are both solid, so they make no contact with each other, whatever
        // their distance.
        bystander->AddComponent<SphereCollider>();
        bystander->AddComponent<ContactLog>(log);

        world.StepFrame(Time::FixedDeltaTime());
        EXPECT_EQ(log, c.heard);
        EXPECT_EQ(static_cast<bool>(ballRef), c.ballExists);

        log.clear();
        world.StepFrames(2, Time::FixedDeltaTime());
        EXPECT_THAT(log, IsEmpty()) << "no exits and no repeated enters";
    }
}

TEST_F(TriggerTest, FallingObjectMeetsTheGroundOnlyAtGroundLevel) {
    // A slab whose top is y = 0, as levels lay their ground.
    GameObject* ground = GameObject::Create("ground");
    ground->GetTransform().SetPosition({0, -0.1f, 0});
    auto* slab = ground->AddComponent<BoxCollider>();
    slab->SetSize({40, 0.2f, 40});
    slab->SetStatic(true);
    ground->AddComponent<ContactLog>(log);

    SphereCollider* meteor = Sphere("meteor", {.position = {3, 4, 3}, .radius = 0.5f, .trigger = true});
    // Nor does a trigger standing on the slab.
    GameObject* enemy = GameObject::Create("enemy");
    auto* capsule = enemy->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    capsule->SetIsTrigger(true);
    enemy->AddComponent<ContactLog>(log);

    int stepsToImpact = 0;
    // The log is taken before each drop, so the first contact of whatever kind ends the loop. An
    // enemy touching the slab would end it after one step, so a count of 15 also shows that pair
    // stays silent. The limit of 100 stops the loop if nothing is ever hit.
    while (TakeLog().empty() && stepsToImpact < 100) {
        Vector3 p = meteor->GetTransform().Position();
        // Multiples of 0.25 are exact in binary floating point. After 14 drops the sphere's bottom
        // is at exactly 0, which is touching and not yet overlapping.
        meteor->GetTransform().SetPosition(p - Vector3{0, 0.25f, 0});
        Step();
        ++stepsToImpact;
    }
    // 4.0 -> 3.75 ... the sphere's bottom first dips below 0 at y = 0.25, the 15th drop.
    EXPECT_EQ(stepsToImpact, 15);
}

}  // namespace
