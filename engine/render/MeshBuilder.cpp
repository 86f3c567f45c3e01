/*
 * Generates indexed triangle meshes centred on the origin. Each generator adds vertices with
 * outward normals and joins them through AddTriangle, which derives the winding from those
 * normals, so a wrong normal also turns a face round. Curved and grid shapes lay their vertices
 * out in equal rows for JoinRings, which computes indices from the row length, and flat ends come
 * from AddCap. Build picks a generator by mesh id and uses its default arguments.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;
}  // namespace

// Normalises here, so generators may pass a normal of any nonzero length. Equal vertices are not
// merged; the returned index is what AddTriangle takes.
std::uint32_t MeshData::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    vertices.push_back({position, math::Normalized(normal), uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

// Orders the corners so that cross(b - a, c - a) points to the same side as the summed vertex
// normals. The three vertices must have been added already.
void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = vertices[a];
    const Vertex& vb = vertices[b];
    const Vertex& vc = vertices[c];
    Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole of a sphere, say)
    Vector3 n = va.normal + vb.normal + vc.normal;
    if (glm::dot(face, n) < 0) std::swap(b, c);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// The corners must go round the perimeter, or the halves would overlap. Each half is wound and
// dropped on its own, so a quad touching a sphere's pole keeps just one triangle.
void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

namespace meshes {

namespace {

// A latitude-longitude grid: ring r of `rings` has `segments + 1` vertices (the seam is
// duplicated so the texture coordinates wrap). Rings are joined in order.
void JoinRings(MeshData& mesh, std::uint32_t first, int rings, int segments) {
    std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 4 segments the stride is 5, so the first quad joins vertices 0, 1, 6 and 5.
            std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            mesh.AddQuad(a, a + 1, a + stride + 1, a + stride);
        }
    }
}

// A flat cap: a centre vertex and a ring at height y facing `normalY` (+1 or -1).
void AddCap(MeshData& mesh, float y, float radius, float normalY, int segments) {
    // The rim gets its own vertices even where a side wall has some at the same place: the normals
    // differ, and sharing them would shade the edge as if it were round.
    Vector3 n{0, normalY, 0};
    std::uint32_t centre = mesh.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    // Read after the centre is added, so it is the index of the first rim vertex.
    std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(a), sn = std::sin(a);
        mesh.AddVertex({c * radius, y, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s)
        mesh.AddTriangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
}

}  // namespace

// Radius 0.5. `rings` counts the bands between rows, so there are rings + 1 rows, from the pole at
// +Y (theta 0) to the one at -Y. Smaller arguments are raised to 3 and 2, the least that still
// encloses a volume.
MeshData Sphere(int segments, int rings) {
    MeshData mesh;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float phi = kTau * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            mesh.AddVertex(n * 0.5f, n,
                           {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    JoinRings(mesh, 0, rings + 1, segments);
    return mesh;
}

MeshData Box() {
    MeshData mesh;
    // Each face: its normal and two in-plane axes.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Each face has its own four vertices, 24 in all, since a corner needs a different normal per
    // face. cross(u, v) points inwards for +X and outwards for -X; AddTriangle evens that out.
    for (const auto& f : faces) {
        const Vector3 &n = f[0], &u = f[1], &v = f[2];
        std::uint32_t a = mesh.AddVertex(0.5f * (n - u - v), n, {0, 0});
        std::uint32_t b = mesh.AddVertex(0.5f * (n + u - v), n, {1, 0});
        std::uint32_t c = mesh.AddVertex(0.5f * (n + u + v), n, {1, 1});
        std::uint32_t d = mesh.AddVertex(0.5f * (n - u + v), n, {0, 1});
        mesh.AddQuad(a, b, c, d);
    }
    return mesh;
}

// Radius 0.5 and height 2, from y -1 to 1. The wall is two rows with horizontal normals, and the
// caps are added separately.
MeshData Cylinder(int segments) {
    MeshData mesh;
    segments = std::max(segments, 3);
    for (int r = 0; r < 2; ++r) {
        float y = r == 0 ? -1.0f : 1.0f;
        for (int s = 0; s <= segments; ++s) {
            float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::cos(a), 0, std::sin(a)};
            mesh.AddVertex({n.x * 0.5f, y, n.z * 0.5f}, n, {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r)});
        }
    }
    JoinRings(mesh, 0, 2, segments);
    AddCap(mesh, 1.0f, 0.5f, 1.0f, segments);
    AddCap(mesh, -1.0f, 0.5f, -1.0f, segments);
    return mesh;
}

MeshData Cone(int segments) {
    MeshData mesh;
    segments = std::max(segments, 3);
    const float radius = 0.5f, height = 1.0f;
    // The slant normal leans up by radius/height; the apex gets one vertex per segment so
    // that each side keeps a smooth normal.
    for (int s = 0; s < segments; ++s) {
        float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
        float am = 0.5f * (a0 + a1);
        // The slant from base to apex is (-0.5 cos a, 1, -0.5 sin a). Its dot product with this
        // vector is -0.5 + 0.5 = 0, so the normal is perpendicular to the side.
        auto normal = [&](float a) { return Vector3{std::cos(a), radius / height, std::sin(a)}; };
        std::uint32_t b0 = mesh.AddVertex({std::cos(a0) * radius, -0.5f, std::sin(a0) * radius}, normal(a0),
                                          {static_cast<float>(s) / static_cast<float>(segments), 0});
        std::uint32_t b1 = mesh.AddVertex({std::cos(a1) * radius, -0.5f, std::sin(a1) * radius}, normal(a1),
                                          {static_cast<float>(s + 1) / static_cast<float>(segments), 0});
        // The tip takes the normal and u from the middle of its segment; a single shared tip could
        // hold only one direction for the whole cone.
        std::uint32_t apex = mesh.AddVertex({0, 0.5f, 0}, normal(am), {(static_cast<float>(s) + 0.5f) / static_cast<float>(segments), 1});
        mesh.AddTriangle(b0, b1, apex);
    }
    AddCap(mesh, -0.5f, radius, -1.0f, segments);
    return mesh;
}

MeshData Capsule(int segments, int capRings) {
    MeshData mesh;
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Two hemispheres of radius 0.5 centred at y = +/-0.5; their equators are joined by the
    // cylinder strip between the two middle rings.
    int rings = 0;
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= capRings; ++r) {
            // The first half sweeps theta from 0 to pi/2 and the second from pi/2 to pi. Both
            // include the equator, once at y 0.5 and once at -0.5, and those two rows bound the
            // straight wall.
            float theta = 0.5f * kPi * (static_cast<float>(r) / static_cast<float>(capRings) + static_cast<float>(half));
            float offset = half == 0 ? 0.5f : -0.5f;
            for (int s = 0; s <= segments; ++s) {
                float phi = kTau * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                Vector3 p = n * 0.5f + Vector3{0, offset, 0};
                // v follows height, not angle: 0 at y 1, 0.25 at the upper equator and 1 at y -1,
                // so the texture is not squeezed along the wall.
                mesh.AddVertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), 0.5f - p.y * 0.5f});
            }
            ++rings;
        }
    }
    // rings is now 2 * (capRings + 1); capRings 1 gives 4 rows and three strips, the middle one
    // being the wall.
    JoinRings(mesh, 0, rings, segments);
    return mesh;
}

// The ring lies in the XZ plane around the Y axis. The last row and the last vertex of each row
// repeat the first position with a texture coordinate of 1, so both directions wrap.
MeshData Torus(int majorSegments, int minorSegments, float majorRadius, float minorRadius) {
    MeshData mesh;
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    // Rings run around the tube; each ring has majorSegments + 1 vertices around the hole.
    for (int m = 0; m <= minorSegments; ++m) {
        float v = kTau * static_cast<float>(m) / static_cast<float>(minorSegments);
        for (int s = 0; s <= majorSegments; ++s) {
            float u = kTau * static_cast<float>(s) / static_cast<float>(majorSegments);
            // This unit vector points from the tube's centre line to the surface, so it serves as
            // the normal and, scaled by minorRadius, as the offset.
            Vector3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            Vector3 centre{std::cos(u) * majorRadius, 0, std::sin(u) * majorRadius};
            mesh.AddVertex(centre + n * minorRadius, n,
                           {static_cast<float>(s) / static_cast<float>(majorSegments), static_cast<float>(m) / static_cast<float>(minorSegments)});
        }
    }
    JoinRings(mesh, 0, minorSegments + 1, majorSegments);
    return mesh;
}

// A 1 by 1 grid facing +Y. Its rows along z take the place of rings, so JoinRings serves
// unchanged; one subdivision gives 4 vertices and 2 triangles.
MeshData Plane(int subdivisions) {
    MeshData mesh;
    int n = std::max(subdivisions, 1);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
            mesh.AddVertex({u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v});
        }
    }
    JoinRings(mesh, 0, n + 1, n);
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    Vector3 n{0, 0, -1};
    std::uint32_t a = mesh.AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
    std::uint32_t b = mesh.AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
    std::uint32_t c = mesh.AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
    std::uint32_t d = mesh.AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
    // Taken as a, b, c the cross product points to +Z, against the normal, so the triangles are
    // stored as a, c, b and a, d, c.
    mesh.AddQuad(a, b, c, d);
    return mesh;
}

// A cap without a body: it has a single side, facing +Y.
MeshData Disc(int segments) {
    MeshData mesh;
    AddCap(mesh, 0.0f, 0.5f, 1.0f, std::max(segments, 3));
    return mesh;
}

MeshData Build(MeshId id) {
    switch (id) {
        case MeshId::Sphere: return Sphere();
        case MeshId::Box: return Box();
        case MeshId::Cylinder: return Cylinder();
        case MeshId::Cone: return Cone();
        case MeshId::Capsule: return Capsule();
        case MeshId::Torus: return Torus();
        case MeshId::Plane: return Plane();
        case MeshId::Quad: return Quad();
        case MeshId::Disc: return Disc();
        // A count and not a shape; like a value outside the enum, it yields an empty mesh.
        case MeshId::BuiltinCount: break;
    }
    return {};
}

}  // namespace meshes
}  // namespace engine
