/*
 * Verifies generated meshes by geometry rather than by stored vertex lists. Volume and winding are
 * measured together through a signed sum, bounds come from scanning the positions, and normals are
 * compared with the shape's analytic form. The helpers take finished mesh data, so one set of
 * checks serves several shapes. Later tests pin the vertex and index counts and the rules for
 * adding single triangles.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Signed volume by the divergence theorem: positive only when every triangle winds so
// that its cross product points outwards.
float SignedVolume(const MeshData& m) {
    // Each triangle and the origin span a tetrahedron with signed volume a · (b × c) / 6. Summing
    // in double limits rounding error when many small terms of both signs are added.
    double v = 0;
    // Writing the bound as i + 2 < size avoids the unsigned wraparound that size - 2 would give
    // for an empty index list.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]].position;
        const Vector3& b = m.vertices[m.indices[i + 1]].position;
        const Vector3& c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// An ASSERT returns from this helper alone, so the calling test carries on after a fatal failure
// here. The name is streamed into the messages to tell which shape was being checked.
void ExpectWellFormed(const MeshData& m, const char* name) {
    ASSERT_FALSE(m.vertices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    // Index range comes before anything else reads vertices through the indices.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
        EXPECT_GE(v.uv.x, 0.0f) << name;
        EXPECT_LE(v.uv.x, 1.0f) << name;
        EXPECT_GE(v.uv.y, 0.0f) << name;
        EXPECT_LE(v.uv.y, 1.0f) << name;
    }
}

}  // namespace

TEST(MeshBuilder, ClosedShapesHaveTheirVolumeAndDocumentedBounds) {
    const float pi = 3.14159265f;
    // Volumes are the exact ones for the smooth shapes. The capsule is a cylinder of radius 0.5
    // and height 1 plus a full sphere, about 0.785 + 0.524 = 1.309. The torus uses 2π²Rr² with R =
    // 0.35 and r = 0.15, which also gives its outer extent of 0.35 + 0.15 = 0.5.
    struct Case {
        MeshId id;
        const char* name;
        float volume;
        Vector3 halfExtent;
    } cases[] = {
        {MeshId::Sphere, "sphere", 4.0f / 3.0f * pi * 0.125f, {0.5f, 0.5f, 0.5f}},
        {MeshId::Box, "box", 1.0f, {0.5f, 0.5f, 0.5f}},
        {MeshId::Cylinder, "cylinder", pi * 0.25f * 2.0f, {0.5f, 1.0f, 0.5f}},
        {MeshId::Cone, "cone", pi * 0.25f / 3.0f, {0.5f, 0.5f, 0.5f}},
        {MeshId::Capsule, "capsule", pi * 0.25f + 4.0f / 3.0f * pi * 0.125f, {0.5f, 1.0f, 0.5f}},
        {MeshId::Torus, "torus", 2.0f * pi * pi * 0.35f * 0.15f * 0.15f, {0.5f, 0.15f, 0.5f}},
    };
    for (const Case& c : cases) {
        MeshData m = meshes::Build(c.id);
        ExpectWellFormed(m, c.name);
        // Tessellation shaves a little off curved shapes.
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.06f) << c.name;
        // Start the bounds inverted, so the first vertex replaces both. The bounds tolerance is
        // far tighter than the volume one: tessellation may cut volume, but some vertices must
        // still touch each extreme.
        Vector3 lo(1e9f), hi(-1e9f);
        for (const Vertex& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], c.halfExtent[k], 1e-4f) << c.name << " axis " << k;
            EXPECT_NEAR(lo[k], -c.halfExtent[k], 1e-4f) << c.name << " axis " << k;
        }
    }
}

TEST(MeshBuilder, ConvexShapesHaveOutwardNormals) {
    for (MeshId id : {MeshId::Sphere, MeshId::Box, MeshId::Cylinder, MeshId::Cone, MeshId::Capsule}) {
        MeshData m = meshes::Build(id);
        // The origin lies inside these shapes, and for a convex solid an outward normal then has a
        // positive dot product with its surface point.
        for (const Vertex& v : m.vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << static_cast<int>(id);
    }
    // The torus's normals point away from the circle through the middle of its tube.
    MeshData torus = meshes::Torus(12, 8, 0.35f, 0.15f);
    for (const Vertex& v : torus.vertices) {
        // Dropping y and rescaling to 0.35 finds the nearest point on the tube's centre circle.
        // One tube radius along the normal from there must land back on the vertex.
        Vector3 centre = math::Normalized(Vector3{v.position.x, 0, v.position.z}) * 0.35f;
        EXPECT_NEAR(glm::distance(centre + v.normal * 0.15f, v.position), 0.0f, 1e-4f);
    }
}

TEST(MeshBuilder, FlatShapesFaceTheDocumentedWay) {
    struct Case {
        MeshId id;
        Vector3 normal;
        int triangles;
    } cases[] = {{MeshId::Plane, {0, 1, 0}, 2}, {MeshId::Quad, {0, 0, -1}, 2}, {MeshId::Disc, {0, 1, 0}, 32}};
    for (const Case& c : cases) {
        MeshData m = meshes::Build(c.id);
        ExpectWellFormed(m, "flat");
        EXPECT_EQ(m.indices.size(), static_cast<std::size_t>(c.triangles) * 3) << static_cast<int>(c.id);
        for (const Vertex& v : m.vertices) EXPECT_EQ(v.normal, c.normal);
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vector3& a = m.vertices[m.indices[i]].position;
            // The cross product gives the side the winding faces, which is checked apart from the
            // stored vertex normals because the two could disagree.
            Vector3 face = glm::cross(m.vertices[m.indices[i + 1]].position - a, m.vertices[m.indices[i + 2]].position - a);
            EXPECT_GT(glm::dot(face, c.normal), 0.0f);
        }
    }
}

TEST(MeshBuilder, CountsFollowTheTessellation) {
    // A sphere's grid has (segments + 1) x (rings + 1) vertices; the pole rows give one
    // triangle per segment instead of two.
    MeshData sphere = meshes::Sphere(8, 4);
    EXPECT_EQ(sphere.vertices.size(), 9u * 5u);
    // Two pole rings give 8 triangles each and the two middle rings 16 each: 48 triangles, or 6 *
    // 8.
    EXPECT_EQ(sphere.indices.size(), 6u * 8u * 3u);
    MeshData box = meshes::Box();
    // Each face needs its own four corners, since a shared corner could hold just one of the three
    // face normals.
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    MeshData plane = meshes::Plane(4);
    EXPECT_EQ(plane.vertices.size(), 25u);
    EXPECT_EQ(plane.indices.size(), 4u * 4u * 6u);
    EXPECT_TRUE(meshes::Build(MeshId::BuiltinCount).vertices.empty());
}

TEST(MeshBuilder, AddTriangleTurnsFacesTowardsTheirNormalsAndDropsDegenerateOnes) {
    MeshData m;
    // The normal is given with length 2 on purpose: AddVertex has to store it as a unit vector.
    std::uint32_t a = m.AddVertex({0, 0, 0}, {0, 0, 2}, {0, 0});
    std::uint32_t b = m.AddVertex({0, 1, 0}, {0, 0, 1}, {0, 0});
    std::uint32_t c = m.AddVertex({1, 0, 0}, {0, 0, 1}, {0, 0});
    std::uint32_t d = m.AddVertex({2, 0, 0}, {0, 0, 1}, {0, 0});
    EXPECT_FLOAT_EQ(glm::length(m.vertices[a].normal), 1.0f);
    m.AddTriangle(a, b, c);  // clockwise seen from +z: gets turned
    ASSERT_EQ(m.indices.size(), 3u);
    EXPECT_EQ(m.indices[1], c);
    EXPECT_EQ(m.indices[2], b);
    // Three points on the x axis span no area, so there is no facing to compare with the normals
    // and the index count must stay at 3.
    m.AddTriangle(a, c, d);  // collinear
    EXPECT_EQ(m.indices.size(), 3u);
}
