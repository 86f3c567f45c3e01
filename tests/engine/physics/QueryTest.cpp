/*
 * Checks layer masks, overlap queries, contact counts and the flat shape tests. The small cases
 * place a few colliders by hand and compare names or counts with worked answers. The large case
 * moves hundreds of colliders through the grid and recomputes each answer with plain loops over
 * Overlaps, so it relies on Overlaps being right, which the last test pins down with numbers.
 * Layer names are set through static calls, so tests using custom names set them first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "PhysicsTestUtil.h"

using namespace engine;
using namespace physics_test;
using ::testing::UnorderedElementsAre;

namespace {

using QueryTest = PhysicsTest;

// Keeps repeats, so a collider reported twice appears as a second name and fails an
// UnorderedElementsAre check.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->GetGameObject().Name());
    return names;
}

TEST(LayerMaskNames, NamesMapToLayersAndMasks) {
    LayerMask::SetLayerName(8, "Enemy");
    LayerMask::SetLayerName(9, "Collectible");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Collectible");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name must add no bit: its layer is -1, and a shift by -1 would be undefined.
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "Collectible", "Nobody"}), (1 << 8) | (1 << 9));
    // Bit 31 is the sign bit of a 32-bit int, so the expected mask is written unsigned and then
    // cast. Layer 32 has no bit and gives 0.
    EXPECT_EQ(LayerMask::MaskOf(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(LayerMask::MaskOf(32), 0);
}

TEST_F(QueryTest, OverlapSphereFiltersByLayerAndTriggers) {
    LayerMask::SetLayerName(8, "Enemy");
    LayerMask::SetLayerName(9, "Collectible");
    const int enemy = LayerMask::NameToLayer("Enemy");
    const int pickup = LayerMask::NameToLayer("Collectible");
    Sphere("near enemy", {.position = {1, 0, 0}, .layer = enemy}, false);
    // The centre lies outside the query radius but the body reaches in: 3.4 is less than 3 + 0.5.
    // The far enemy at 5 misses.
    Sphere("edge enemy", {.position = {0, 0, 3.4f}, .radius = 0.5f, .layer = enemy}, false);
    Sphere("far enemy", {.position = {5, 0, 0}, .layer = enemy}, false);
    Sphere("pickup", {.position = {-1, 0, 0}, .trigger = true, .isStatic = true, .layer = pickup}, false);
    Step();

    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::GetMask({"Enemy"}), found), 2);
    EXPECT_THAT(Names(found), UnorderedElementsAre("near enemy", "edge enemy"));

    // found still holds two entries here, so the query has to replace the old contents rather than
    // append.
    Physics::OverlapSphere({0, 0, 0}, 3, Physics::kAllLayers, found);
    EXPECT_THAT(Names(found), UnorderedElementsAre("near enemy", "edge enemy", "pickup"));

    Physics::OverlapSphere({0, 0, 0}, 3, Physics::kAllLayers, found, QueryTriggers::Ignore);
    EXPECT_THAT(Names(found), UnorderedElementsAre("near enemy", "edge enemy"));

    // The sphere's vertical range counts: high above the ground nothing is met.
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 0}, 3, Physics::kAllLayers, found), 0);

    // A radius of 10 reaches the four colliders, so the result of 2 comes from the buffer's size.
    std::array<Collider*, 2> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, Physics::kAllLayers), 2)
        << "no more than the buffer holds";
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, std::span<Collider*>{}, Physics::kAllLayers), 0);
}

TEST_F(QueryTest, RotatedBoxCoversItsOwnRectangleOnly) {
    Box("plank", {0, 0.5f, 0}, {6, 1, 1}, 45);
    std::vector<Collider*> found;
    struct Probe {
        Vector3 point;
        bool inside;
    };
    const Probe probes[] = {
        {{2, 0.5f, -2}, true},    // along the plank's long axis (local +X turns toward -Z)
        {{-2, 0.5f, 2}, true},
        {{2, 0.5f, 2}, false},    // inside its bounding square, off the plank
        {{0, 0.5f, 1.0f}, false}, // just past the long side
    };
    for (const Probe& p : probes)
        EXPECT_EQ(physics.OverlapSphere(p.point, 0.1f, Physics::kAllLayers, found) == 1, p.inside)
            << p.point.x << "," << p.point.z;
}

// Every query and every contact must match a brute-force check over all colliders
// while they move through many grid cells, change size and switch kinds.
TEST_F(QueryTest, GridAnswersMatchBruteForceWhileEverythingMoves) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-30, 30), unit(0, 1);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 240; ++i) {
        GameObject* o = GameObject::Create("c" + std::to_string(i));
        // i % 3 picks both layer and shape: spheres on 0, capsules on 1, boxes on 2. Ignoring
        // layers 1 and 2 below thus rules out capsule-box contacts.
        o->SetLayer(i % 3);
        o->GetTransform().SetPosition({coord(rng), unit(rng) * 2 - 1, coord(rng)});
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: c = o->AddComponent<SphereCollider>(); break;
            case 1: c = o->AddComponent<CapsuleCollider>(); break;
            default: {
                auto* b = o->AddComponent<BoxCollider>();
                b->SetSize({1 + 3 * unit(rng), 1, 1 + 3 * unit(rng)});
                o->GetTransform().SetEulerAngles({0, unit(rng) * 360, 0});
                c = b;
            }
        }
        c->SetIsTrigger(unit(rng) < 0.4f);
        c->SetStatic(unit(rng) < 0.3f);
        colliders.push_back(c);
    }
    // One huge static floor that lives on the grid's side list.
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    physics.IgnoreLayerCollision(1, 2);

    std::vector<Collider*> found;
    for (int step = 0; step < 60; ++step) {
        // Static colliders are moved and rescaled too, so the grid must follow them as well. One
        // move is at most 30 * 0.05 = 1.5 per axis.
        for (Collider* c : colliders) {
            Transform& t = c->GetTransform();
            if (unit(rng) < 0.7f)
                t.SetPosition(t.Position() + Vector3{coord(rng) * 0.05f, 0, coord(rng) * 0.05f});
            if (unit(rng) < 0.02f) c->SetIsTrigger(!c->IsTrigger());
            if (unit(rng) < 0.02f) t.SetLocalScale(0.5f + unit(rng));
        }
        if (step == 30) physics.SetCellSize(3.5f);
        Step();

        // Contacts against brute force.
        std::vector<Collider*> all = colliders;
        all.push_back(world.Find("floor")->GetComponent<BoxCollider>());
        // Taken after the step, so the shapes show the poses the step left behind; shapes[i]
        // belongs to all[i].
        std::vector<GroundShape> shapes;
        for (Collider* c : all) shapes.push_back(c->WorldShape());
        std::size_t expectedPairs = 0;
        for (std::size_t a = 0; a < all.size(); ++a)
            for (std::size_t b = a + 1; b < all.size(); ++b) {
                Collider& A = *all[a];
                Collider& B = *all[b];
                // A pair counts when one side or both are triggers, at least one is not static,
                // their layers do not ignore each other and the shapes overlap.
                if (!A.IsTrigger() && !B.IsTrigger()) continue;
                if (A.IsStatic() && B.IsStatic()) continue;
                if (physics.GetIgnoreLayerCollision(A.GetGameObject().Layer(), B.GetGameObject().Layer())) continue;
                if (Overlaps(shapes[a], shapes[b])) ++expectedPairs;
            }
        ASSERT_EQ(physics.ContactCount(), expectedPairs) << "step " << step;

        // Queries against brute force.
        for (int q = 0; q < 10; ++q) {
            const Vector3 center{coord(rng), 0, coord(rng)};
            const float radius = 0.5f + 6 * unit(rng);
            // Even rounds 0, 2, 4, 6, 8 ask for layers 0, 2, 1, 0, 2, so each layer gets its turn.
            // Queries heed the mask and not the ignore matrix.
            const int mask = q % 2 ? Physics::kAllLayers : LayerMask::MaskOf(q % 3);
            physics.OverlapSphere(center, radius, mask, found);
            // The query sphere acts as an upright cylinder: a circle on the ground plane with a
            // height range of one radius up and down.
            const GroundShape query = GroundShape::Circle(Flat(center), radius, center.y - radius, center.y + radius);
            std::set<Collider*> expected;
            for (std::size_t i = 0; i < all.size(); ++i)
                if (LayerMask::Contains(mask, all[i]->GetGameObject().Layer()) && Overlaps(query, shapes[i]))
                    expected.insert(all[i]);
            ASSERT_EQ(std::set<Collider*>(found.begin(), found.end()), expected) << "step " << step;
            // The sets above hide repeats, such as a collider spanning several cells, so the raw
            // count is compared too.
            ASSERT_EQ(found.size(), expected.size()) << "no collider is reported twice";
        }
    }
}

// The rectangle spans x 2 to 4 and y -2 to 2. A circle of radius 1 at x = 1.5 reaches 2.5, so the
// depth is 0.5 and the normal points from the rectangle to the circle.
TEST(GroundShapes, OverlapAndPenetrationAgree) {
    const GroundShape circle = GroundShape::Circle({0, 0}, 1, 0, 2);
    GroundShape rect;
    rect.kind = GroundShape::Kind::Rect;
    rect.center = {3, 0};
    rect.halfSize = {1, 2};
    rect.yMin = 0;
    rect.yMax = 1;

    Vector2 normal;
    float depth = 0;
    EXPECT_FALSE(CirclePenetration(rect, {1, 0}, 1, normal, depth)) << "touching the face";
    ASSERT_TRUE(CirclePenetration(rect, {1.5f, 0}, 1, normal, depth));
    EXPECT_NEAR(depth, 0.5f, 1e-5f);
    EXPECT_NEAR(normal.x, -1, 1e-5f);
    // From inside, the way out is through the nearest face: y = 2 is 0.1 away and x = 4 is 0.8
    // away, so the depth is 0.1 + 0.5 = 0.6.
    ASSERT_TRUE(CirclePenetration(rect, {3.2f, 1.9f}, 0.5f, normal, depth)) << "centre inside";
    EXPECT_NEAR(normal.y, 1, 1e-5f);
    EXPECT_NEAR(depth, 0.6f, 1e-5f);

    GroundShape near = circle;
    near.center = {2.5f, 0};
    EXPECT_TRUE(Overlaps(near, rect));
    near.yMin = 1;  // starts where the rectangle's range ends
    EXPECT_FALSE(Overlaps(near, rect));
}

}  // namespace
