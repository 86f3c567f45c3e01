#pragma once
// The circles of a crowd sorted by grid cell, rebuilt from scratch whenever it is
// needed (the physics world builds one per step for separation). A counting sort
// puts the members of one cell next to each other in a single array, so walking
// the neighbours of a dense crowd reads consecutive memory instead of following
// the buckets of a hashed grid.
//
// Narrow members (radius up to half a cell) are sorted by the cell of their centre;
// two of them that overlap are then in the same or neighbouring cells. Wide members
// are kept apart, after the narrow ones, and met by a search of their own.
//
// The table folds cells onto a block of buckets sized to the crowd's extent, so a
// straggler far off costs nothing but shared buckets; members carry their cell,
// and every walk checks it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {

class CrowdTable {
public:
    struct Member {
        Vector2 position{0, 0};  // (x, z)
        float radius = 0;
        std::uint32_t id = 0;  // the caller's
        std::uint32_t tag = 0;  // the caller's
        int x = 0, z = 0;       // cell of the centre (narrow members)
    };

    // Starts a new table; cellSize in world units.
    void Begin(float cellSize);
    // Adds a member. Members keep their order of adding within a cell, and wide members
    // among themselves: add in the order that pairs should prefer.
    void Add(std::uint32_t id, Vector2 position, float radius, std::uint32_t tag);
    // Sorts what was added; the table can be walked until the next Begin.
    void Finish();

    std::uint32_t Count() const { return static_cast<std::uint32_t>(_members.size()); }
    std::uint32_t NarrowCount() const { return _narrowCount; }
    const Member& operator[](std::uint32_t index) const { return _members[index]; }
    // The widest narrow member's radius.
    float NarrowRadius() const { return _narrowRadius; }

    // Calls pair(a, b) with member indices, at least once for every two members whose
    // circles overlap, and never twice for the same two (it may call for pairs that do
    // not overlap: the caller tests). Which one comes first: of two in one cell, the one
    // added first; of two in neighbouring cells, the one in the cell to the south, or
    // to the west on the same row; a wide one before a narrow one; of two wide ones,
    // the one added first.
    template <class Pair>
    void ForEachPair(Pair&& pair) const;

    // Calls visit(index) at least once, and never twice, for every member whose circle
    // may overlap the circle (center, radius).
    template <class Visit>
    void ForEachNear(Vector2 center, float radius, Visit&& visit) const;

private:
    int CellOf(float coordinate) const { return CellIndex(coordinate * _inverseCell); }
    std::uint32_t Bucket(int x, int z) const {
        return ((static_cast<std::uint32_t>(x - _x0) & _columnMask)) |
               ((static_cast<std::uint32_t>(z - _z0) & _rowMask) << _columnBits);
    }
    // Visits the narrow members filed under cell (x, z).
    template <class Visit>
    void ForCell(int x, int z, Visit&& visit) const {
        const std::uint32_t b = Bucket(x, z);
        for (std::uint32_t k = _start[b], end = _start[b + 1]; k < end; ++k)
            if (_members[k].x == x && _members[k].z == z) visit(k);
    }
    // Narrow members within the box lo..hi by their cell.
    template <class Visit>
    void ForBox(Vector2 lo, Vector2 hi, Visit&& visit) const;

    float _cellSize = 1;
    float _inverseCell = 1;
    float _narrowRadius = 0;
    int _x0 = 0, _z0 = 0, _x1 = -1, _z1 = -1;  // cells spanned by the narrow members
    std::uint32_t _columnBits = 0, _columnMask = 0, _rowMask = 0;
    std::uint32_t _narrowCount = 0;
    std::vector<Member> _staged;  // narrow members in order of adding
    std::vector<Member> _wide;
    std::vector<Member> _members;      // narrow by bucket, then wide
    std::vector<std::uint32_t> _start;  // per bucket, its first member; one more at the end
    std::vector<std::uint32_t> _cursor;
};

template <class Pair>
void CrowdTable::ForEachPair(Pair&& pair) const {
    const float reachPlus = _narrowRadius + 1e-3f;
    for (std::uint32_t i = 0; i < _narrowCount; ++i) {
        const Member& m = _members[i];
        // Later members of the same cell: they were added later (the sort is stable).
        const std::uint32_t end = _start[Bucket(m.x, m.z) + 1];
        for (std::uint32_t k = i + 1; k < end; ++k)
            if (_members[k].x == m.x && _members[k].z == m.z) pair(i, k);
        // The forward half of the neighbours (east, north-west, north, north-east),
        // each searched only when the member's reach crosses into it.
        const float reach = m.radius + reachPlus;
        const float lx = m.position.x - static_cast<float>(m.x) * _cellSize;
        const float lz = m.position.y - static_cast<float>(m.z) * _cellSize;
        const bool east = lx + reach > _cellSize, north = lz + reach > _cellSize, west = lx < reach;
        auto with = [&](std::uint32_t k) { pair(i, k); };
        if (east) ForCell(m.x + 1, m.z, with);
        if (north) {
            if (west) ForCell(m.x - 1, m.z + 1, with);
            ForCell(m.x, m.z + 1, with);
            if (east) ForCell(m.x + 1, m.z + 1, with);
        }
    }
    for (std::uint32_t w = _narrowCount; w < _members.size(); ++w) {
        const Member& m = _members[w];
        const Vector2 extent{m.radius + reachPlus, m.radius + reachPlus};
        ForBox(m.position - extent, m.position + extent, [&](std::uint32_t k) { pair(w, k); });
        for (std::uint32_t k = w + 1; k < _members.size(); ++k) pair(w, k);
    }
}

template <class Visit>
void CrowdTable::ForEachNear(Vector2 center, float radius, Visit&& visit) const {
    const float reach = radius + _narrowRadius + 1e-3f;
    ForBox(center - Vector2{reach, reach}, center + Vector2{reach, reach}, visit);
    for (std::uint32_t w = _narrowCount; w < _members.size(); ++w) visit(w);
}

template <class Visit>
void CrowdTable::ForBox(Vector2 lo, Vector2 hi, Visit&& visit) const {
    if (_narrowCount == 0) return;
    const int x0 = std::max(CellOf(lo.x), _x0), x1 = std::min(CellOf(hi.x), _x1);
    const int z0 = std::max(CellOf(lo.y), _z0), z1 = std::min(CellOf(hi.y), _z1);
    if (x0 > x1 || z0 > z1) return;
    const auto columns = static_cast<long long>(_columnMask) + 1, rows = static_cast<long long>(_rowMask) + 1;
    if (static_cast<long long>(x1) - x0 >= columns || static_cast<long long>(z1) - z0 >= rows) {
        // Wider than the table: cells would share buckets; read every narrow member once.
        for (std::uint32_t k = 0; k < _narrowCount; ++k) {
            const Member& m = _members[k];
            if (m.x >= x0 && m.x <= x1 && m.z >= z0 && m.z <= z1) visit(k);
        }
        return;
    }
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) ForCell(x, z, visit);
}

}  // namespace engine
