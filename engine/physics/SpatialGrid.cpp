#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Cell coordinates stay far from int overflow whatever the input (NaN included).
int CellOf(float coordinate, float inverseCell) {
    constexpr float kLimit = 1 << 24;
    float c = std::floor(coordinate * inverseCell);
    if (!(c > -kLimit)) return -static_cast<int>(kLimit);
    if (c > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(c);
}

}  // namespace

SpatialGrid::SpatialGrid(float cellSize, int bucketBits)
    : _cellSize(cellSize > 0 ? cellSize : 2.0f),
      _inverseCell(1.0f / _cellSize),
      _mask((1u << std::clamp(bucketBits, 4, 24)) - 1),
      _buckets(static_cast<std::size_t>(_mask) + 1) {}

void SpatialGrid::Reset(float cellSize) {
    assert(cellSize > 0);
    if (cellSize > 0) {
        _cellSize = cellSize;
        _inverseCell = 1.0f / cellSize;
    }
    for (auto& bucket : _buckets) bucket.clear();
    _large.clear();
    _entries = 0;
}

CellRange SpatialGrid::RangeOf(Vector2 min, Vector2 max) const {
    return {CellOf(min.x, _inverseCell), CellOf(min.y, _inverseCell), CellOf(max.x, _inverseCell),
            CellOf(max.y, _inverseCell)};
}

void SpatialGrid::Erase(std::vector<std::uint32_t>& list, std::uint32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    assert(it != list.end());
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

void SpatialGrid::Insert(std::uint32_t id, const CellRange& range) {
    if (range.Empty()) return;
    ++_entries;
    if (IsLarge(range)) {
        _large.push_back(id);
        return;
    }
    for (int z = range.z0; z <= range.z1; ++z)
        for (int x = range.x0; x <= range.x1; ++x) _buckets[Bucket(x, z)].push_back(id);
}

void SpatialGrid::Remove(std::uint32_t id, const CellRange& range) {
    if (range.Empty()) return;
    --_entries;
    if (IsLarge(range)) {
        Erase(_large, id);
        return;
    }
    for (int z = range.z0; z <= range.z1; ++z)
        for (int x = range.x0; x <= range.x1; ++x) Erase(_buckets[Bucket(x, z)], id);
}

void SpatialGrid::Update(std::uint32_t id, const CellRange& from, const CellRange& to) {
    if (from == to) return;
    Remove(id, from);
    Insert(id, to);
}

}  // namespace engine
