/*
 * Files ids into the buckets of the cells they cover and takes them out again. Insert and Remove
 * turn a cell range into one Append or Erase per cell, or into a single side-list entry when the
 * range is too large. A bucket's entries stay packed from slot 0, so its count alone tells which
 * slots are in use and when a chunk must be linked or given back. Remove looks for exact copies of
 * what Insert filed, so the id, range and bits must match.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cassert>

namespace engine {

SpatialGrid::SpatialGrid(float cellSize, int bucketBits)
    : _cellSize(cellSize > 0 ? cellSize : 2.0f), _inverseCell(1.0f / _cellSize) {
    const int bits = std::clamp(bucketBits, 4, 24);
    // An odd bit goes to the columns: 13 bits give 7 for x and 6 for z, so the masks are 127 and
    // 63 and reach all 8,192 buckets.
    _columnBits = static_cast<std::uint32_t>((bits + 1) / 2);
    _columnMask = (1u << _columnBits) - 1;
    _rowMask = (1u << (bits - static_cast<int>(_columnBits))) - 1;
    _buckets.resize(std::size_t{1} << bits);
    // Crowded cells spill into chunks; start with room for a crowd's worth.
    _chunks.reserve(_buckets.size() / 8);
    _freeChunks.reserve(_chunks.capacity());
}

void SpatialGrid::Reset(float cellSize) {
    assert(cellSize > 0);
    if (cellSize > 0) {
        _cellSize = cellSize;
        _inverseCell = 1.0f / cellSize;
    }
    // Fresh headers cut every chain, so the chunks can be dropped whole; the table keeps its size.
    std::fill(_buckets.begin(), _buckets.end(), BucketData{});
    _chunks.clear();
    _freeChunks.clear();
    _large.clear();
    _entries = 0;
}

std::uint32_t SpatialGrid::NewChunk() {
    if (!_freeChunks.empty()) {
        const std::uint32_t c = _freeChunks.back();
        _freeChunks.pop_back();
        _chunks[c].next = kNone;
        return c;
    }
    // Growing the pool may move the chunks, so chains hold indices, and a chunk pointer from Slot
    // must not be kept across this call.
    _chunks.emplace_back();
    // Returning a chunk must never allocate: the free list can hold them all.
    if (_freeChunks.capacity() < _chunks.capacity()) _freeChunks.reserve(_chunks.capacity());
    return static_cast<std::uint32_t>(_chunks.size() - 1);
}

// The slot's chunk must be linked already. Index 16 leaves 9 after the 7 inline entries, follows
// one link for 7 more and lands on entry 2 of the second chunk.
SpatialGrid::Entry* SpatialGrid::Slot(BucketData& bucket, std::uint32_t index) {
    if (index < kInline) return &bucket.entries[index];
    index -= kInline;
    std::uint32_t c = bucket.firstChunk;
    for (; index >= kChunkEntries; index -= kChunkEntries) c = _chunks[c].next;
    return &_chunks[c].entries[index];
}

void SpatialGrid::Append(std::uint32_t b, Entry entry) {
    BucketData& bucket = _buckets[b];
    const std::uint32_t index = bucket.count;
    if (index >= kInline && (index - kInline) % kChunkEntries == 0) {
        // The last chunk is full (or there is none yet): link a new one at the end.
        const std::uint32_t fresh = NewChunk();
        BucketData& again = _buckets[b];
        if (again.firstChunk == kNone) {
            again.firstChunk = fresh;
        } else {
            std::uint32_t c = again.firstChunk;
            while (_chunks[c].next != kNone) c = _chunks[c].next;
            _chunks[c].next = fresh;
        }
    }
    BucketData& target = _buckets[b];
    *Slot(target, index) = entry;
    ++target.count;
}

void SpatialGrid::Erase(std::uint32_t b, Entry entry) {
    BucketData& bucket = _buckets[b];
    std::uint32_t found = kNone;
    for (std::uint32_t i = 0; i < bucket.count; ++i) {
        if (*Slot(bucket, i) == entry) {
            found = i;
            break;
        }
    }
    assert(found != kNone);
    if (found == kNone) return;
    // The last entry fills the hole, so order is not kept and at most one chunk empties. With 15
    // entries, last is 14 and (14 - 7) % 7 is 0: the second chunk held only that entry.
    const std::uint32_t last = bucket.count - 1;
    *Slot(bucket, found) = *Slot(bucket, last);
    bucket.count = last;
    if (last >= kInline && (last - kInline) % kChunkEntries == 0) {
        // The last chunk just emptied: give it back to the pool.
        std::uint32_t* link = &bucket.firstChunk;
        while (_chunks[*link].next != kNone) link = &_chunks[*link].next;
        _freeChunks.push_back(*link);
        *link = kNone;
    }
}

void SpatialGrid::Insert(std::uint32_t id, const CellRange& range, std::uint8_t bits) {
    if (range.Empty()) return;
    assert((id & kSharedBit) == 0);
    // Counts an entry once however many cells it covers; Query compares this with the side list's
    // size to skip the buckets.
    ++_entries;
    if (IsLarge(range)) {
        _large.push_back(Entry{id, bits});
        return;
    }
    const std::uint32_t filed = range.Count() > 1 ? (id | kSharedBit) : id;
    for (int z = range.z0; z <= range.z1; ++z)
        for (int x = range.x0; x <= range.x1; ++x) Append(Bucket(x, z), Entry{filed, CellTag(x, z) << 8 | bits});
}

void SpatialGrid::Remove(std::uint32_t id, const CellRange& range, std::uint8_t bits) {
    if (range.Empty()) return;
    --_entries;
    if (IsLarge(range)) {
        auto it = std::find(_large.begin(), _large.end(), Entry{id, bits});
        assert(it != _large.end());
        if (it != _large.end()) {
            *it = _large.back();
            _large.pop_back();
        }
        return;
    }
    const std::uint32_t filed = range.Count() > 1 ? (id | kSharedBit) : id;
    for (int z = range.z0; z <= range.z1; ++z)
        for (int x = range.x0; x <= range.x1; ++x) Erase(Bucket(x, z), Entry{filed, CellTag(x, z) << 8 | bits});
}

void SpatialGrid::Update(std::uint32_t id, const CellRange& from, std::uint8_t fromBits, const CellRange& to,
                         std::uint8_t toBits) {
    if (from == to && fromBits == toBits) return;
    // Either range may be empty, so this also files a new entry or just removes an old one.
    Remove(id, from, fromBits);
    Insert(id, to, toBits);
}

}  // namespace engine
