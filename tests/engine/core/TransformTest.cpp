/*
 * Pins down the axis and angle conventions of the engine's transforms and the arithmetic of parent
 * and child placement. The convention tests feed Euler angles or look targets in and compare the
 * resulting direction vectors with hand-worked values. The hierarchy tests build small trees and
 * check that local and world values stay consistent as parents change or move. Comparisons of
 * vectors go through ExpectVec, because the rotations leave small float errors.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {
// The bound applies to each axis separately, not to the distance between the points. The default
// suits expected values written to six decimals, such as 0.866025.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// The row with two angles fixes the order of rotation: for {30, 90, 0} the pitch turns (0, 0, 1)
// into (0, -0.5, 0.866), then the yaw carries +Z to +X, giving (0.866, -0.5, 0).
TEST(TransformConventions, EulerRotatesForwardTheGameEngineWay) {
    struct Row {
        Vector3 euler;
        Vector3 forward;
        Vector3 up;
    };
    // +Y up, +Z forward, +X right, left-handed: yaw 90 faces +X, pitch 90 faces down.
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{30, 90, 0}, {0.866025f, -0.5f, 0}, {0.5f, 0.866025f, 0}},
    };
    World world;
    auto* o = GameObject::Create();
    for (const Row& r : rows) {
        // One object serves all rows, so this call has to replace the rotation; if it added to the
        // old one, the second and later rows would drift.
        o->GetTransform().SetEulerAngles(r.euler);
        // Failures inside ExpectVec report the helper's own lines, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(testing::Message() << "euler " << r.euler.x << "," << r.euler.y << "," << r.euler.z);
        ExpectVec(o->GetTransform().Forward(), r.forward);
        ExpectVec(o->GetTransform().Up(), r.up);
    }
}

// Compares rotations instead of angles, since one rotation has several Euler triples: {0, 0, 180}
// and {180, 180, 0} are the same.
TEST(TransformConventions, EulerAnglesRoundTrip) {
    const Vector3 rows[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {350, 10, 5}, {0, 0, 180}};
    for (const Vector3& e : rows) {
        Quaternion q = math::Euler(e);
        Vector3 back = math::EulerAngles(q);
        Quaternion q2 = math::Euler(back);
        // q and -q describe the same rotation, so the dot product of two equal unit quaternions
        // may be 1 or -1.
        EXPECT_NEAR(std::fabs(glm::dot(q, q2)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Away from a pitch of 90 the angles themselves must come back too. The tolerance is wider
    // because the values are degrees.
    ExpectVec(math::EulerAngles(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(TransformConventions, LookAtFacesTheTarget) {
    struct Row {
        Vector3 from, to, expectedForward;
    };
    // Each expected vector is to - from, normalised: {1, 0, 1} to {1, 0, -4} gives (0, 0, -5), so
    // (0, 0, -1).
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}},
        {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}},
        {{1, 0, 1}, {1, 0, -4}, {0, 0, -1}},
        {{0, 0, 0}, {1, 1, 0}, {0.707107f, 0.707107f, 0}},
        {{0, 0, 0}, {0, -2, 0}, {0, -1, 0}},  // straight down: still a valid rotation
    };
    World world;
    auto* o = GameObject::Create();
    for (const Row& r : rows) {
        o->GetTransform().SetPosition(r.from);
        o->GetTransform().LookAt(r.to);
        ExpectVec(o->GetTransform().Forward(), r.expectedForward);
    }
    // Looking at its own position leaves the rotation alone.
    o->GetTransform().SetEulerAngles({0, 90, 0});
    // The direction has zero length here and cannot be normalised, so the yaw of 90 set just
    // before must survive.
    o->GetTransform().LookAt(o->GetTransform().Position());
    ExpectVec(o->GetTransform().Forward(), {1, 0, 0});
}

TEST(TransformHierarchy, ParentingKeepsWorldPlacementOrLocalValues) {
    World world;
    auto* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale(2.0f);

    auto* a = GameObject::Create("a");
    a->GetTransform().SetPosition({10, 0, 2});
    a->GetTransform().SetParent(&parent->GetTransform(), Space::World);
    ExpectVec(a->GetTransform().Position(), {10, 0, 2});
    // The world offset from the parent is (0, 0, 2). Undoing the yaw of 90 turns it into (-2, 0,
    // 0), and dividing by the scale of 2 gives (-1, 0, 0).
    ExpectVec(a->GetTransform().LocalPosition(), {-1, 0, 0});
    ExpectVec(a->GetTransform().LossyScale(), {1, 1, 1});
    ExpectVec(a->GetTransform().Forward(), {0, 0, 1});

    auto* b = GameObject::Create("b");
    b->GetTransform().SetLocalPosition({0, 0, 1});
    b->GetTransform().SetParent(&parent->GetTransform(), Space::Self);
    ExpectVec(b->GetTransform().LocalPosition(), {0, 0, 1});
    ExpectVec(b->GetTransform().Position(), {12, 0, 0});  // rotated to +X and scaled by 2

    // Moving the parent moves the children (cached world values are refreshed).
    parent->GetTransform().SetPosition({0, 0, 0});
    ExpectVec(b->GetTransform().Position(), {2, 0, 0});
    ExpectVec(parent->GetTransform().TransformPoint({0, 0, 1}), {2, 0, 0});
    // The inverse undoes the steps in reverse: (2, 0, 0) is turned back to (0, 0, 2), then halved.
    ExpectVec(parent->GetTransform().InverseTransformPoint({2, 0, 0}), {0, 0, 1});

    // A transform cannot move under its own descendant.
    parent->GetTransform().SetParent(&b->GetTransform());
    // The refused call leaves the old state in place, so the parent is still a root.
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
}

TEST(TransformHierarchy, RotateAroundAndSiblingOrder) {
    World world;
    auto* p = GameObject::Create("p");
    auto* o = GameObject::Create("o", &p->GetTransform());
    o->GetTransform().SetPosition({1, 0, 0});
    o->GetTransform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A positive turn about +Y takes +Z to +X and therefore +X to -Z.
    ExpectVec(o->GetTransform().Position(), {0, 0, -1});

    auto* o2 = GameObject::Create("o2", &p->GetTransform());
    // New children go to the end, so the index follows creation order until a sibling is moved.
    EXPECT_EQ(o2->GetTransform().SiblingIndex(), 1);
    o2->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p->GetTransform().GetChild(0), &o2->GetTransform());
}
