#include "engine/physics/CrowdTable.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine {

namespace {

// Bits of the widest side of the bucket block, and of the whole block at the least.
constexpr std::uint32_t kMaxSideBits = 12;
constexpr std::uint32_t kMinBlockBits = 6;

std::uint32_t BitsFor(long long count) {
    return count <= 1 ? 0 : static_cast<std::uint32_t>(std::bit_width(static_cast<unsigned long long>(count - 1)));
}

}  // namespace

void CrowdTable::Begin(float cellSize) {
    assert(cellSize > 0);
    _cellSize = cellSize > 0 ? cellSize : 1.0f;
    _inverseCell = 1.0f / _cellSize;
    _narrowRadius = 0;
    _x0 = _z0 = 0;
    _x1 = _z1 = -1;
    _staged.clear();
    _wide.clear();
}

void CrowdTable::Add(std::uint32_t id, Vector2 position, float radius, std::uint32_t tag) {
    Member m{position, radius, id, tag, 0, 0};
    if (radius > 0.5f * _cellSize) {
        _wide.push_back(m);
        return;
    }
    m.x = CellOf(position.x);
    m.z = CellOf(position.y);
    if (_staged.empty()) {
        _x0 = _x1 = m.x;
        _z0 = _z1 = m.z;
    } else {
        _x0 = std::min(_x0, m.x);
        _x1 = std::max(_x1, m.x);
        _z0 = std::min(_z0, m.z);
        _z1 = std::max(_z1, m.z);
    }
    _narrowRadius = std::max(_narrowRadius, radius);
    _staged.push_back(m);
}

void CrowdTable::Finish() {
    _narrowCount = static_cast<std::uint32_t>(_staged.size());
    // A block of buckets as large as the crowd's extent, within a size that its
    // count justifies: a dense crowd gets a bucket per cell, a sparse one shares.
    std::uint32_t columnBits = std::min(BitsFor(static_cast<long long>(_x1) - _x0 + 1), kMaxSideBits);
    std::uint32_t rowBits = std::min(BitsFor(static_cast<long long>(_z1) - _z0 + 1), kMaxSideBits);
    const std::uint32_t blockBits = std::max(kMinBlockBits, BitsFor(_narrowCount) + 2);
    while (columnBits + rowBits > blockBits) (columnBits >= rowBits ? columnBits : rowBits) -= 1;
    _columnBits = columnBits;
    _columnMask = (1u << columnBits) - 1;
    _rowMask = (1u << rowBits) - 1;

    // Room for the largest block this count may get, whatever the extent: the crowd
    // spreading out and gathering again then allocates nothing.
    const std::size_t most = (std::size_t{1} << blockBits) + 1;
    if (_start.capacity() < most) {
        _start.reserve(most);
        _cursor.reserve(most);
    }
    const std::size_t buckets = std::size_t{1} << (columnBits + rowBits);
    _start.assign(buckets + 1, 0);
    for (const Member& m : _staged) ++_start[Bucket(m.x, m.z) + 1];
    for (std::size_t b = 0; b < buckets; ++b) _start[b + 1] += _start[b];
    _members.resize(_staged.size() + _wide.size());
    // Placed in the order of adding, so that it holds within each bucket.
    _cursor.assign(_start.begin(), _start.end() - 1);
    for (const Member& m : _staged) _members[_cursor[Bucket(m.x, m.z)]++] = m;
    std::copy(_wide.begin(), _wide.end(), _members.begin() + _narrowCount);
}

}  // namespace engine
