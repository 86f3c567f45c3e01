// A transform caches its world position and rotation, and its world matrix apart, built
// only when read: whatever is read first, at whichever level, after whatever changed,
// every value must match the product of the local placements up to the root.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Translation * rotation * scale, so a point is scaled first, then turned, then moved. Only local
// values are read, which keeps the expected results independent of the cached world values under
// test.
Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Matrix4(1.0f), t.LocalScale());
}

// Recurses up to the root, with the parent's matrix on the left because the child's placement is
// given in the parent's space.
Matrix4 Expected(const Transform& t) {
    return t.Parent() ? Expected(*t.Parent()) * LocalMatrix(t) : LocalMatrix(t);
}

// Multiplied from the local rotations and not taken out of Expected, since the uneven scale on mid
// can skew a matrix below it, and a skewed matrix holds no plain rotation.
Quaternion ExpectedRotation(const Transform& t) {
    return t.Parent() ? ExpectedRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

bool Near(const Matrix4& a, const Matrix4& b) {
    // glm indexes a matrix by column, so this compares the three axes and then the translation.
    for (int c = 0; c < 4; ++c)
        if (glm::length(a[c] - b[c]) > 1e-4f) return false;
    return true;
}

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }
// q and -q are the same rotation, hence the absolute value. For unit quaternions the dot product
// is the cosine of half the angle between them, so this limit lets through about half a degree.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

enum class Read { Position, Rotation, Matrix };

}  // namespace

TEST(TransformCache, WorldValuesMatchTheLocalPlacementsWhicheverIsReadFirst) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", &mid->GetTransform());
    GameObject* other = GameObject::Create("other");
    Transform* r = &root->GetTransform();
    Transform* m = &mid->GetTransform();
    Transform* l = &leaf->GetTransform();
    Transform* o = &other->GetTransform();
    r->SetLocalPosition({1, 0, 2});
    m->SetLocalPositionAndRotation({0, 1, 0}, math::Euler(0, 30, 0));
    m->SetLocalScale({1, 2, 1});
    // With mid at world (1, 1, 2) and turned 30 degrees about y, this puts the leaf at about
    // (1.93, 1, 2.62); the y scale of 2 has no effect on an offset whose y is 0.
    l->SetLocalPosition({0.5f, 0, 1});

    struct Row {
        std::string change;
        std::function<void()> apply;
        // The order matters: a read can build cached values, so position before matrix and matrix
        // before position are different cases.
        std::vector<std::pair<Transform*, Read>> reads;  // in this order
    };
    // The rows share the same four transforms and each starts from the state the one before left,
    // so moving or removing a row changes what the later ones test.
    const std::vector<Row> rows = {
        {"nothing yet", [] {}, {{l, Read::Position}, {l, Read::Matrix}, {m, Read::Matrix}}},
        {"root turns", [&] { r->SetRotation(math::Euler(0, 90, 0)); }, {{l, Read::Matrix}, {m, Read::Position}}},
        {"root moves, leaf position first", [&] { r->SetPosition({-3, 0, 4}); }, {{l, Read::Position}, {l, Read::Matrix}}},
        {"mid turns, mid position first", [&] { m->SetLocalRotation(math::Euler(20, 0, 10)); },
         {{m, Read::Position}, {l, Read::Rotation}, {l, Read::Matrix}, {m, Read::Matrix}}},
        {"root scales, only rotations read", [&] { r->SetLocalScale(2); }, {{l, Read::Rotation}, {m, Read::Rotation}}},
        {"then the matrices", [] {}, {{l, Read::Matrix}, {m, Read::Matrix}, {r, Read::Matrix}}},
        {"two changes before a read", [&] {
             // Changes at two levels with no read between them; the leaf has to pick up both at
             // once.
             r->SetLocalPosition({0, 1, 0});
             l->SetLocalRotation(math::Euler(0, -45, 0));
         },
         {{l, Read::Matrix}, {l, Read::Position}}},
        {"leaf kept in place under another root", [&] { l->SetParent(o); }, {{l, Read::Position}, {l, Read::Matrix}}},
        {"its new root moves", [&] { o->SetPosition({2, 2, 2}); }, {{l, Read::Position}, {l, Read::Matrix}}},
        {"back under mid, local values kept", [&] { l->SetParent(m, Space::Self); }, {{l, Read::Matrix}, {l, Read::Position}}},
        {"mid set in world space", [&] { m->SetPositionAndRotation({4, 0, 0}, math::Euler(0, 0, 30)); },
         {{l, Read::Rotation}, {l, Read::Position}, {l, Read::Matrix}}},
    };
    for (const Row& row : rows) {
        row.apply();
        for (const auto& [t, read] : row.reads) {
            const std::string what = row.change + ", reading " + t->GetGameObject().Name();
            switch (read) {
                // Column 3 of the matrix is its translation, which is the world position.
                case Read::Position: EXPECT_TRUE(Near(t->Position(), Vector3(Expected(*t)[3]))) << what; break;
                case Read::Rotation: EXPECT_TRUE(SameRotation(t->Rotation(), ExpectedRotation(*t))) << what; break;
                case Read::Matrix: EXPECT_TRUE(Near(t->LocalToWorldMatrix(), Expected(*t))) << what; break;
            }
        }
        // Whatever was read, all agree afterwards.
        for (Transform* t : {r, m, l, o}) {
            EXPECT_TRUE(Near(t->LocalToWorldMatrix(), Expected(*t))) << row.change << ": " << t->GetGameObject().Name();
            EXPECT_TRUE(Near(t->Position(), Vector3(t->LocalToWorldMatrix()[3]))) << row.change;
        }
    }
}
