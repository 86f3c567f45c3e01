/*
 * Drives CharacterMover and PathAgent through whole physics steps and checks where they end up.
 * Movers are moved by direct Move calls or by a Walker in each fixed step; agents get a
 * destination or a target and steer themselves, while layers marked as separating push overlapping
 * agents apart. The expected numbers follow from a fixed step of 0.02 seconds and a body radius of
 * 0.5 unless a test sets another. Tests with several cases call LoadScene after each one, or place
 * the cases far apart in one scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestUtil.h"

using namespace engine;
using namespace physics_test;

namespace {

class MovementTest : public PhysicsTest {
protected:
    // Layer and position are set before the mover is added, so the component starts out with both
    // in place.
    CharacterMover* Hero(Vector3 position = {0, 0, 0}, int layer = 0) {
        GameObject* o = GameObject::Create("hero");
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<CharacterMover>();
    }

    PathAgent* Agent(Vector3 position, int layer = 0, float radius = 0.5f) {
        GameObject* o = GameObject::Create("agent");
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        auto* agent = o->AddComponent<PathAgent>();
        agent->SetRadius(radius);
        return agent;
    }

    // Compares the shapes the colliders have now, so it can be asked straight after a Move,
    // without a physics step.
    static bool Touches(const Collider& a, const Collider& b) { return Overlaps(a.WorldShape(), b.WorldShape()); }
};

// Moves its character mover by a fixed displacement in every fixed step, as the hero does.
class Walker : public Component {
public:
    explicit Walker(Vector3 perStep) : _perStep(perStep) {}
    // The result of GetComponent is used unchecked, so a Walker needs a CharacterMover on the same
    // object.
    void FixedUpdate() override { GetComponent<CharacterMover>()->Move(_perStep); }

private:
    Vector3 _perStep;
};

TEST_F(MovementTest, MoverSlidesAlongAWall) {
    BoxCollider* wall = Box("wall", {2, 1, 0}, {1, 2, 20});  // near face at x = 1.5
    CharacterMover* hero = Hero();
    hero->GetGameObject().AddComponent<Walker>(Vector3{0.1f, 0, 0.1f});
    // 40 steps of 0.1 would carry the hero to 4 on both axes. The wall holds x at 1.5 - 0.5 = 1.0,
    // while z gets its full 4.0 and stays well within the wall's half-length of 10.
    Step(40);

    const Vector3 p = hero->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f) << "stopped by the wall's face";
    EXPECT_NEAR(p.z, 4.0f, 1e-3f) << "the sideways part of the motion is kept";
    EXPECT_FALSE(Touches(*hero, *wall));
    EXPECT_TRUE(HasFlag(hero->LastCollisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(hero->LastCollisionFlags(), CollisionFlags::Below));
    // Velocity is the motion achieved, not the one asked for: z gives 0.1 / 0.02 = 5 units per
    // second, x gives nothing once the wall stops it.
    EXPECT_NEAR(hero->Velocity().z, 0.1f / Time::FixedDeltaTime(), 1e-2f);
    EXPECT_NEAR(hero->Velocity().x, 0.0f, 1e-2f);
}

TEST_F(MovementTest, MoverNeverEntersABoxEvenWithLongMoves) {
    BoxCollider* plank = Box("plank", {3, 1, 0}, {0.2f, 2, 40}, 30);
    CharacterMover* hero = Hero();
    for (int i = 0; i < 10; ++i) {
        // Each move is far longer than the plank is thick (1.5 against 0.2), so a mover that
        // tested only its end position could jump across without ever touching it.
        hero->Move({1.5f, 0, 0.2f});
        ASSERT_FALSE(Touches(*hero, *plank)) << "move " << i;
    }
    // Still on the near side of the plank's plane.
    const Vector2 normal = glm::normalize(Flat(plank->GetTransform().Right()));
    // Right() points across the thin side, away from the start, so the near side is negative. A
    // hero in contact is 0.5 + 0.1 = 0.6 from the middle plane, which leaves 0.1 of slack against
    // -0.5.
    EXPECT_LT(glm::dot(Flat(hero->GetTransform().Position()) - Vector2{3, 0}, normal), -0.5f);
}

TEST_F(MovementTest, WhatBlocksTheMover) {
    struct Case {
        const char* name;
        Vector3 center, size;
        int layer;
        bool trigger;
        bool blocks;
    };
    // Set once and in force for all the cases; only the last one puts its box on layer 12.
    physics.IgnoreLayerCollision(0, 12);
    const Case cases[] = {
        {"a wall", {2, 1, 0}, {1, 2, 4}, 0, false, true},
        {"a kerb lower than the step offset", {2, 0.1f, 0}, {1, 0.2f, 4}, 0, false, false},
        {"a beam above the head", {2, 3, 0}, {1, 1, 4}, 0, false, false},
        {"a ground slab", {0, -0.1f, 0}, {40, 0.2f, 40}, 0, false, false},
        {"a trigger volume", {2, 1, 0}, {1, 2, 4}, 0, true, false},
        {"a wall on an ignored layer", {2, 1, 0}, {1, 2, 4}, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* box = Box("box", c.center, c.size, 0, c.layer);
        box->SetIsTrigger(c.trigger);
        CharacterMover* hero = Hero();
        for (int i = 0; i < 10; ++i) hero->Move({0.4f, 0, 0});
        // Ten moves of 0.4 take an unhindered hero to x = 4. A box with its face at 1.5 holds him
        // at 1.0, so 1.01 tells the two outcomes apart.
        EXPECT_EQ(hero->GetTransform().Position().x < 1.01f, c.blocks) << hero->GetTransform().Position().x;
        world.LoadScene();
    }
}

TEST_F(MovementTest, MoverStaysOnTheGroundPlane) {
    CharacterMover* hero = Hero();
    hero->Move({0, -1, 0});
    // Compared exactly: the downward move must end on the plane itself, not a rounding error above
    // or below it.
    EXPECT_EQ(hero->GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(hero->IsGrounded());

    hero->GetTransform().SetPosition({0, 2, 0});
    hero->Move({0.1f, 0, 0});
    EXPECT_EQ(hero->GetTransform().Position().y, 2.0f) << "no gravity: a height set by the caller stays";
    EXPECT_FALSE(hero->IsGrounded());
    // From height 2 this would reach -1; the move is cut at the plane and the mover counts as
    // grounded again.
    hero->Move({0, -3, 0});
    EXPECT_EQ(hero->GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(hero->IsGrounded());
}

TEST_F(MovementTest, MoverIsAColliderThatTriggersSee) {
    Sphere("pickup", {.position = {2, 0.5f, 0}, .radius = 0.3f, .trigger = true, .isStatic = true});
    CharacterMover* hero = Hero();
    hero->GetGameObject().AddComponent<ContactLog>(log);
    hero->GetGameObject().AddComponent<Walker>(Vector3{0.3f, 0, 0});
    // Contact needs the centres closer than 0.5 + 0.3 = 0.8, so x beyond 1.2. Three steps reach
    // only 0.9; the next three reach 1.8, well inside.
    Step(3);
    EXPECT_TRUE(TakeLog().empty());
    Step(3);
    // The whole log must match, so a second enter while the overlap lasts would fail too. The
    // order of the two entries is left open.
    EXPECT_THAT(TakeLog(), ::testing::UnorderedElementsAre("pickup enter hero", "hero enter pickup"));
}

TEST_F(MovementTest, AgentStopsAtItsStoppingDistance) {
    for (float stopping : {0.0f, 1.5f, 3.0f}) {
        SCOPED_TRACE(stopping);
        PathAgent* agent = Agent({0, 0, 0});
        agent->SetStoppingDistance(stopping);
        agent->SetDestination({10, 0, 0});
        EXPECT_FALSE(agent->ReachedDestination());
        // The remaining distance runs to the destination itself and is not shortened by the
        // stopping distance, which is why it equals the stopping distance once the agent rests.
        EXPECT_FLOAT_EQ(agent->RemainingDistance(), 10.0f);

        float closest = 10;
        // The bound of 300 steps, 6 seconds, ends the loop if the agent never arrives; the check
        // after the loop then fails.
        for (int i = 0; i < 300 && !agent->ReachedDestination(); ++i) {
            Step();
            // Tracks the nearest approach over all steps, as an agent that ran past its stopping
            // point and came back would look right at the end.
            closest = std::min(closest, 10 - agent->GetTransform().Position().x);
        }
        EXPECT_TRUE(agent->ReachedDestination());
        EXPECT_NEAR(agent->RemainingDistance(), stopping, 2e-3f);
        EXPECT_GE(closest, stopping - 2e-3f) << "no overshoot";
        Step(10);
        EXPECT_NEAR(agent->GetTransform().Position().x, 10 - stopping, 2e-3f) << "stays put once there";
        EXPECT_NEAR(glm::length(agent->Velocity()), 0.0f, 1e-4f);
        // An unrotated agent looks along z, so a forward x of 1 means it has made a quarter turn
        // on the way.
        EXPECT_NEAR(agent->GetTransform().Forward().x, 1.0f, 1e-3f) << "faces the way it went";
        world.LoadScene();
    }
}

TEST_F(MovementTest, AgentKeepsItsSpeedAndTurnRate) {
    PathAgent* agent = Agent({0, 0, 0});
    agent->SetSpeed(2);
    // One step can add 1000 * 0.02 = 20 to the speed, so the agent is at its 2 units per second
    // from the first step and the distance is simply speed times time.
    agent->SetAcceleration(1000);
    agent->SetAngularSpeed(90);
    agent->SetDestination({0, 0, -20});  // straight behind it
    Step(25);                            // half a second
    // 25 steps at 2 units per second give 1 unit straight back, although the agent still faces
    // elsewhere: walking does not wait for the turn.
    EXPECT_NEAR(agent->GetTransform().Position().z, -1.0f, 0.05f);
    EXPECT_NEAR(glm::length(agent->Velocity()), 2.0f, 1e-3f);
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 45.0f, 0.5f) << "90 degrees per second, half way round";
}

// An agent remembers where it found no obstacle and stops searching there; a wall that
// appears, moves or grows in that area afterwards must still stop it. Each case lets the
// agent walk in the open first, then changes the level just ahead of it.
TEST_F(MovementTest, AgentMeetsAWallThatAppearedWhereItHadFoundTheWayClear) {
    struct Case {
        const char* name;
        int change;  // 0 a new wall, 1 a wall moved in from afar, 2 a wall switched on, 3 a thin wall widened
    };
    const Case cases[] = {{"a new wall", 0}, {"a wall moved in", 1}, {"a wall switched on", 2}, {"a wall widened", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathAgent* agent = Agent({0, 0, 0});
        agent->SetSpeed(1);
        agent->SetAcceleration(1000);
        agent->SetDestination({20, 0, 0});
        // The wall's face at x = 1.2: the agent (radius 0.5) must stop with its centre before x = 0.7.
        BoxCollider* wall = nullptr;
        // The walls of cases 1 to 3 exist before the walk begins, so that what the agent must
        // notice is a change to a known collider and not a new one.
        if (c.change == 1) wall = Box("wall", {40, 1, 0}, {1, 2, 6});
        if (c.change == 2) {
            wall = Box("wall", {1.7f, 1, 0}, {1, 2, 6});
            wall->SetEnabled(false);
        }
        // Centred at 2.2, its near face is at 2.195 now; widened to 2 units about the same centre,
        // the face comes forward to 1.2.
        if (c.change == 3) wall = Box("wall", {2.2f, 1, 0}, {0.01f, 2, 6});
        Step(10);  // 0.2 units walked in the clear
        ASSERT_LT(agent->GetTransform().Position().x, 0.5f);
        switch (c.change) {
            case 0: Box("wall", {1.7f, 1, 0}, {1, 2, 6}); break;
            case 1: wall->GetTransform().SetPosition({1.7f, 1, 0}); break;
            case 2: wall->SetEnabled(true); break;
            case 3: wall->SetSize({2, 2, 6}); break;
        }
        // 100 steps at speed 1 are 2 units. That is enough to cover the half unit to the wall, but
        // too little to get around its end 3 units to the side.
        Step(100);
        EXPECT_LT(agent->GetTransform().Position().x, 0.7f + 1e-3f) << "the agent went into the wall";
        EXPECT_GT(agent->GetTransform().Position().x, 0.6f) << "it walked up to the wall";
        world.LoadScene();
    }
}

// One step of an agent facing `from` (yaw, degrees) and walking toward `toward`: it turns
// the shorter way by at most its turn rate, or straight onto the heading when that is
// nearer; a heading exactly behind is taken turning clockwise.
TEST_F(MovementTest, AgentTurnsTheShorterWayByAtMostItsTurnRate) {
    struct Case {
        float from, toward, expected;
    };
    // With a step of 0.02 seconds this makes a turn rate of 1500 degrees per second.
    const float perStep = 30;  // degrees in one fixed step
    // The expected yaw is not wrapped: from 170 toward -170 the shorter way is 20 degrees up,
    // giving 190. From -120 toward 100 the way up is 220 and the way down 140, so the agent turns
    // 30 down to -150.
    const Case cases[] = {
        {0, 20, 20},      {0, 30, 30},    {0, 90, 30},      {0, -90, -30},   {90, 0, 60},
        {170, -170, 190}, {-170, 170, -190}, {0, 180, 30}, {-120, 100, -150}, {45, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " toward " << c.toward);
        PathAgent* agent = Agent({0, 0, 0});
        agent->GetTransform().SetRotation(math::Euler(0, c.from, 0));
        agent->SetAcceleration(1e6f);
        agent->SetAngularSpeed(perStep / Time::FixedDeltaTime());
        // Rounded, so that "behind" is exactly behind.
        const float toward = c.toward * math::kDeg2Rad;
        // The destination lies 10 units off. For 180 degrees the float sine is not quite zero;
        // times 1e4 it is still far below one half and rounds away, so no tiny sideways part
        // decides which way to turn.
        agent->SetDestination({std::round(1e4f * std::sin(toward)) * 1e-3f, 0, std::round(1e4f * std::cos(toward)) * 1e-3f});
        Step();
        const float expected = c.expected * math::kDeg2Rad;
        const Vector3 forward = agent->GetTransform().Forward();
        // Sine and cosine are compared instead of angles, so 190 and -170 count as the same
        // heading.
        EXPECT_NEAR(forward.x, std::sin(expected), 1e-4f);
        EXPECT_NEAR(forward.z, std::cos(expected), 1e-4f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
        world.LoadScene();
    }
}

TEST_F(MovementTest, AgentFollowsATargetAndCanBeStopped) {
    GameObject* target = GameObject::Create("target");
    target->GetTransform().SetPosition({5, 0, 0});
    PathAgent* agent = Agent({0, 0, 0});
    agent->SetStoppingDistance(1);
    agent->SetTarget(&target->GetTransform());
    Step(150);
    EXPECT_TRUE(agent->ReachedDestination());

    target->GetTransform().SetPosition({5, 0, 8});
    // A step is run after the target moves, so that the agent takes up the new position before it
    // is asked.
    Step();
    EXPECT_FALSE(agent->ReachedDestination()) << "the destination moves with the target";
    agent->SetIsStopped(true);
    const Vector3 held = agent->GetTransform().Position();
    Step(20);
    // The hold is immediate: no slowing down carries the agent further, so the position stays
    // equal to the bit over 20 steps.
    EXPECT_EQ(agent->GetTransform().Position(), held);
    // While stopped, the agent still measures to its target, now at (5, 8) on the ground; from
    // about (4, 0) that is roughly 8.06.
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), glm::length(Vector2{5, 8} - Flat(held)));
    agent->SetIsStopped(false);
    Step(200);
    EXPECT_TRUE(agent->ReachedDestination());

    // The target is destroyed: the agent keeps the last destination.
    GameObject::Destroy(target);
    Step(5);
    EXPECT_EQ(agent->Target(), nullptr);
    EXPECT_TRUE(agent->HasPath());

    agent->Warp({-20, 0, 0});
    // Asked without a step in between: the warp itself must make the old arrival invalid, since
    // the kept destination is now far away.
    EXPECT_FALSE(agent->ReachedDestination());
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    Step(5);
    // Steps are run after ResetPath to show that no leftover velocity or destination moves the
    // agent.
    EXPECT_EQ(agent->GetTransform().Position(), (Vector3{-20, 0, 0}));
}

TEST_F(MovementTest, AgentWalksAroundObstaclesInTheWay) {
    struct Case {
        const char* name;
        bool wall;  // a wall across the way, else a round pillar
    };
    for (const Case& c : {Case{"wall", true}, Case{"pillar", false}}) {
        SCOPED_TRACE(c.name);
        Collider* obstacle;
        if (c.wall) {
            // The wall reaches 3 units to either side of the straight line, and the agent starts
            // level with its middle, so neither way round is shorter.
            obstacle = Box("wall", {5, 1, 0}, {1, 2, 6});
        } else {
            GameObject* pillar = GameObject::Create("pillar");
            pillar->GetTransform().SetPosition({5, 0, 0});
            auto* capsule = pillar->AddComponent<CapsuleCollider>();
            capsule->SetRadius(1.5f);
            capsule->SetHeight(4);
            capsule->SetStatic(true);
            obstacle = capsule;
        }
        PathAgent* agent = Agent({0, 0, 0});
        agent->SetDestination({10, 0, 0});
        int steps = 0;
        for (; steps < 1000 && !agent->ReachedDestination(); ++steps) {
            Step();
            // The footprint is built from the transform and the agent's radius because these
            // agents have no collider of their own to ask for a shape.
            const GroundShape body = GroundShape::Circle(Flat(agent->GetTransform().Position()), agent->Radius(), 0, 2);
            ASSERT_FALSE(Overlaps(body, obstacle->WorldShape())) << "step " << steps;
        }
        // The loop also ends at 1000 steps, so this tells an arrival from an agent stuck against
        // the obstacle.
        EXPECT_TRUE(agent->ReachedDestination());
        world.LoadScene();
    }
}

// Compares every pair on the ground plane, ignoring height. With fewer than two agents there is no
// pair and the result stays 1e9, which passes any lower bound.
float SmallestGap(const std::vector<PathAgent*>& agents) {
    float smallest = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            smallest = std::min(smallest, glm::length(Flat(agents[i]->GetTransform().Position()) -
                                                      Flat(agents[j]->GetTransform().Position())));
    return smallest;
}

TEST_F(MovementTest, SeparationSpreadsAStackedCrowd) {
    constexpr int kEnemy = 8, kOther = 9;
    physics.SetLayerSeparating(kEnemy, true);
    std::vector<PathAgent*> crowd, bystanders;
    // All 30 share exactly one point, so there is no line between any two of them to push along;
    // separation has to find a direction by itself. They have no destination, so nothing else
    // moves them.
    for (int i = 0; i < 30; ++i) crowd.push_back(Agent({0, 0, 0}, kEnemy));
    for (int i = 0; i < 3; ++i) bystanders.push_back(Agent({20, 0, 0}, kOther));
    Step(100);
    // Agents that just touch are 1.0 apart; 0.9 allows for a little overlap that is still being
    // worked off.
    EXPECT_GT(SmallestGap(crowd), 0.9f) << "30 agents of radius 0.5 no longer stack";
    EXPECT_EQ(SmallestGap(bystanders), 0.0f) << "a layer that does not separate stays stacked";
}

// Two agents that overlap, far from everyone else, are pushed apart along the line
// between them by the separation strength's share of their overlap, half each;
// pairs in one cell, across cell edges and corners, and with agents wider than half
// a cell (the default cell is 2 units).
TEST_F(MovementTest, SeparationPartsEveryOverlappingPairByItsShare) {
    constexpr int kEnemy = 8, kBoss = 9, kGhost = 10, kCalm = 11;
    physics.SetLayerSeparating(kEnemy, true);
    physics.SetLayerSeparating(kBoss, true);
    physics.SetLayerSeparating(kGhost, true);
    physics.IgnoreLayerCollision(kEnemy, kGhost);
    struct Case {
        const char* name;
        Vector2 a, b;
        float radiusA, radiusB;
        int layerA, layerB;
        bool parts;
    };
    // With cells of 2 units, x = 1.8 and x = 2.4 lie in neighbouring cells. The last two cases
    // overlap as much as the first, so only their layers can keep them from parting.
    const Case cases[] = {
        {"one cell", {0.6f, 0.7f}, {1.2f, 1.1f}, 0.5f, 0.5f, kEnemy, kEnemy, true},
        {"across an edge east", {1.8f, 1.0f}, {2.4f, 1.0f}, 0.5f, 0.5f, kEnemy, kEnemy, true},
        {"across an edge north", {1.0f, 3.9f}, {1.1f, 4.3f}, 0.4f, 0.3f, kEnemy, kEnemy, true},
        {"across a corner north-east", {1.8f, 1.8f}, {2.2f, 2.3f}, 0.5f, 0.5f, kEnemy, kEnemy, true},
        {"across a corner north-west", {2.2f, 1.8f}, {1.8f, 2.2f}, 0.5f, 0.5f, kEnemy, kEnemy, true},
        {"below zero", {-0.2f, -4.1f}, {0.3f, -3.8f}, 0.5f, 0.5f, kEnemy, kEnemy, true},
        {"a wide one and a narrow one", {0.5f, 0.5f}, {2.9f, 1.1f}, 2.0f, 0.5f, kBoss, kEnemy, true},
        {"two wide ones", {0.0f, 0.0f}, {3.2f, 0.5f}, 2.0f, 1.5f, kBoss, kBoss, true},
        {"layers that ignore each other", {0.6f, 0.7f}, {1.2f, 1.1f}, 0.5f, 0.5f, kEnemy, kGhost, false},
        {"a layer that does not separate", {0.6f, 0.7f}, {1.2f, 1.1f}, 0.5f, 0.5f, kEnemy, kCalm, false},
    };
    std::vector<std::pair<PathAgent*, PathAgent*>> pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each pair 40 units from the next, so that nothing else reaches it.
        const Vector2 at{40.0f * static_cast<float>(i), 0.0f};
        const Case& c = cases[i];
        // C++ leaves open which of the two agents is created first, so the expected result must
        // not depend on it.
        pairs.emplace_back(Agent({at.x + c.a.x, 0, at.y + c.a.y}, c.layerA, c.radiusA),
                           Agent({at.x + c.b.x, 0, at.y + c.b.y}, c.layerB, c.radiusB));
    }
    // Just one step: a second would push again on the overlap that is left, and the formula below
    // would no longer hold.
    Step();
    const float k = physics.SeparationStrength();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Vector2 a = Flat(pairs[i].first->GetTransform().Position());
        const Vector2 b = Flat(pairs[i].second->GetTransform().Position());
        const float before = glm::length(c.b - c.a);
        const float overlap = c.radiusA + c.radiusB - before;
        ASSERT_GT(overlap, 0.0f);
        // For the pair across the east edge the distance is 0.6 and the overlap 0.4, so with
        // strength k it ends at 0.6 + 0.4 * k.
        EXPECT_NEAR(glm::length(b - a), c.parts ? before + k * overlap : before, 1e-4f);
        const Vector2 at{40.0f * static_cast<float>(i), 0.0f};
        // Equal and opposite pushes leave the midpoint where it was, so a shifted midpoint means
        // that one agent took more than its half.
        EXPECT_NEAR(glm::length((a + b) * 0.5f - (at + (c.a + c.b) * 0.5f)), 0.0f, 1e-4f) << "half each";
        if (c.parts) {
            EXPECT_NEAR(glm::dot(glm::normalize(b - a), glm::normalize(c.b - c.a)), 1.0f, 1e-4f) << "along their line";
        }
    }
}

// Moves its object by game code before every physics step.
class Drifter : public Component {
public:
    explicit Drifter(Vector3 perStep) : _perStep(perStep) {}
    // Writes the transform directly and not through the agent, so the physics side has to pick up
    // a change it did not make itself.
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + _perStep); }

private:
    Vector3 _perStep;
};

// The colliders of a crowd of agents, pushed by separation, steered, moved by game
// code and warped, are found where their transforms are after every step: probes just
// inside each one's footprint find it, probes just outside do not. Colliders join
// before and after their agents, and leave and come back.
TEST_F(MovementTest, CollidersOfPushedAndMovedAgentsStayWithTheirTransforms) {
    constexpr int kEnemy = 8;
    physics.SetLayerSeparating(kEnemy, true);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-3, 3);
    GameObject* goal = GameObject::Create("goal");
    goal->GetTransform().SetPosition({1, 0, -1});
    std::vector<PathAgent*> agents;
    std::vector<CapsuleCollider*> colliders;
    for (int i = 0; i < 48; ++i) {
        GameObject* o = GameObject::Create("crowd" + std::to_string(i));
        o->SetLayer(kEnemy);
        o->GetTransform().SetPosition({coord(rng), 0, coord(rng)});
        CapsuleCollider* collider = nullptr;
        // Even numbers get the collider before the agent, odd ones after it, except 7, 21 and 35,
        // which get none. That gives 45 colliders for 48 agents, so an index in colliders is not
        // always the same index in agents.
        if (i % 2 == 0) collider = o->AddComponent<CapsuleCollider>();
        auto* agent = o->AddComponent<PathAgent>();
        if (i % 2 == 1 && i % 7 != 0) collider = o->AddComponent<CapsuleCollider>();
        if (i % 3 == 0) agent->SetTarget(&goal->GetTransform());
        if (i % 5 == 0) o->AddComponent<Drifter>(Vector3{0.05f, 0, -0.03f});
        agents.push_back(agent);
        if (collider) colliders.push_back(collider);
    }
    for (int step = 0; step < 60; ++step) {
        // The changes come before Step, so the probes of the same round already see them. Agent 4
        // has neither target nor Drifter; agent 6 has a collider that stays enabled, and so stays
        // checked, while the agent is off.
        if (step == 10) agents[4]->Warp({2, 0, 2});
        if (step == 20) colliders[3]->SetEnabled(false);
        if (step == 30) colliders[3]->SetEnabled(true);
        if (step == 40) agents[6]->SetEnabled(false);
        if (step == 45) agents[6]->SetEnabled(true);
        Step();
        std::vector<Collider*> found;
        for (Collider* c : colliders) {
            if (!c->IsActiveAndEnabled()) continue;
            const GroundShape shape = c->WorldShape();
            for (int d = 0; d < 8; ++d) {
                const float angle = static_cast<float>(d) * 0.785398f;
                const Vector2 dir{std::cos(angle), std::sin(angle)};
                // The probe's own radius of 0.001 is much smaller than the 0.02 margin, so it
                // cannot reach across the edge from either side.
                for (const float reach : {shape.Radius() - 0.02f, shape.Radius() + 0.02f}) {
                    const Vector2 p = shape.center + dir * reach;
                    physics.OverlapSphere({p.x, 1, p.y}, 0.001f, Physics::kAllLayers, found);
                    // Neighbours may cover the same point, so the search is for this collider and
                    // not for an empty or filled result.
                    const bool inside = std::find(found.begin(), found.end(), c) != found.end();
                    ASSERT_EQ(inside, reach < shape.Radius())
                        << "step " << step << ", " << c->GetGameObject().Name() << ", direction " << d;
                }
            }
        }
    }
    EXPECT_GT(SmallestGap(agents), 0.3f) << "the crowd did part";
}

TEST_F(MovementTest, CrowdSurroundsTheHeroWithoutShovingHimOrCrossingWalls) {
    constexpr int kHero = 8, kEnemy = 9;
    physics.SetLayerSeparating(kHero, true);
    physics.SetLayerSeparating(kEnemy, true);
    // Just behind the hero, closer than an agent is wide: the crowd must not squeeze in there.
    BoxCollider* wall = Box("wall", {0, 1, -1.7f}, {20, 2, 1});
    CharacterMover* hero = Hero({0, 0, 0}, kHero);
    std::vector<PathAgent*> crowd;
    for (int i = 0; i < 24; ++i) {
        // The angles run from 0.2 to 2.96, short of half a turn, so every sine is positive and
        // each agent starts at z above 2.
        const float angle = 0.2f + static_cast<float>(i) * 0.12f;  // all in front of the wall
        PathAgent* a = Agent({6 * std::cos(angle), 0, 6 * std::sin(angle) + 2}, kEnemy);
        a->SetTarget(&hero->GetTransform());
        a->SetStoppingDistance(0.2f);  // closer than they fit: separation decides
        crowd.push_back(a);
    }
    Step(400);
    // The hero's layer separates as well and he overlaps the pressing crowd, yet his position must
    // not change by even a rounding error.
    EXPECT_EQ(hero->GetTransform().Position(), (Vector3{0, 0, 0})) << "the crowd gives way to the hero";
    const float wallFace = -1.2f;
    for (PathAgent* a : crowd) {
        const Vector3 p = a->GetTransform().Position();
        // Bodies that just touch are 1.0 apart; the limit of 0.85 allows for the crowd pressing in
        // from behind.
        EXPECT_GT(glm::length(Flat(p)), 0.85f) << "no agent sits inside the hero";
        // Needed besides the overlap check below, which would not notice an agent that had passed
        // right through and stood clear on the far side.
        EXPECT_GT(p.z, wallFace) << "no agent is pushed through the wall";
        EXPECT_FALSE(Overlaps(GroundShape::Circle(Flat(p), a->Radius(), 0, 2), wall->WorldShape()));
    }
    EXPECT_GT(SmallestGap(crowd), 0.8f) << "pressing in (their stopping distance is out of reach), they still keep apart";
}

}  // namespace
