#pragma once
// A uniform grid over the ground plane, hashed into a fixed number of buckets so
// that it needs no world bounds. It stores integer ids by the cells their bounds
// cover; it knows nothing of shapes. A query visits every id filed under the
// cells it covers, possibly more than once and possibly ids of other cells that
// share a bucket: callers stamp what they visited and test the exact shapes.
// Entries covering more than kMaxCellsPerEntry cells (the ground, long walls)
// are kept on one side list that every query visits. After warm-up nothing is
// allocated: buckets keep their capacity.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0

    bool Empty() const { return x1 < x0 || z1 < z0; }
    long long Count() const { return Empty() ? 0 : static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
    bool operator==(const CellRange&) const = default;
};

class SpatialGrid {
public:
    static constexpr long long kMaxCellsPerEntry = 64;

    // cellSize in world units; bucketBits sets 2^bucketBits buckets.
    explicit SpatialGrid(float cellSize = 2.0f, int bucketBits = 12);

    float CellSize() const { return _cellSize; }
    // Changing the cell size drops every entry; the owner re-inserts them.
    void Reset(float cellSize);

    CellRange RangeOf(Vector2 min, Vector2 max) const;

    void Insert(std::uint32_t id, const CellRange& range);
    void Remove(std::uint32_t id, const CellRange& range);
    // Moves an entry; nothing happens when the range did not change.
    void Update(std::uint32_t id, const CellRange& from, const CellRange& to);

    std::size_t EntryCount() const { return _entries; }

    template <class Visit>
    void Query(const CellRange& range, Visit&& visit) const {
        for (std::uint32_t id : _large) visit(id);
        if (range.Empty()) return;
        if (range.Count() >= static_cast<long long>(_buckets.size())) {
            // A query wider than the table: walking every bucket once is cheaper.
            for (const auto& bucket : _buckets)
                for (std::uint32_t id : bucket) visit(id);
            return;
        }
        for (int z = range.z0; z <= range.z1; ++z)
            for (int x = range.x0; x <= range.x1; ++x)
                for (std::uint32_t id : _buckets[Bucket(x, z)]) visit(id);
    }

private:
    std::uint32_t Bucket(int x, int z) const {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(z) * 0x85EBCA77u;
        h ^= h >> 16;
        return h & _mask;
    }
    static bool IsLarge(const CellRange& r) { return r.Count() > kMaxCellsPerEntry; }
    static void Erase(std::vector<std::uint32_t>& list, std::uint32_t id);

    float _cellSize;
    float _inverseCell;
    std::uint32_t _mask;
    std::vector<std::vector<std::uint32_t>> _buckets;
    std::vector<std::uint32_t> _large;
    std::size_t _entries = 0;
};

}  // namespace engine
