#pragma once
// Procedural mesh generation (GL-free): the renderer's built-in shapes and helpers for
// custom ones. Triangles wind so that cross(b - a, c - a) points out of the surface.

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangle list

    // Appends a triangle, turning it so that it faces the way its vertex normals point.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);  // a-b-c-d around the edge
    std::uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
};

namespace meshes {

// Sizes are described on MeshId.
MeshData Sphere(int segments = 24, int rings = 16);
MeshData Box();
MeshData Cylinder(int segments = 24);
MeshData Cone(int segments = 24);
MeshData Capsule(int segments = 24, int capRings = 6);
MeshData Torus(int majorSegments = 32, int minorSegments = 12, float majorRadius = 0.35f, float minorRadius = 0.15f);
MeshData Plane(int subdivisions = 1);
MeshData Quad();
MeshData Disc(int segments = 32);

// The mesh a built-in id stands for; an empty mesh for ids past the built-ins.
MeshData Build(MeshId id);

}  // namespace meshes
}  // namespace engine
