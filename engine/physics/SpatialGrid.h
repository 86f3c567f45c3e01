#pragma once
// A uniform grid over the ground plane, folded onto a fixed table of buckets so
// that it needs no world bounds. It files integer ids by cell, each with 8 bits
// of the caller's own (the physics world keeps a collider's layer and kind there,
// so queries skip what they do not want without touching the collider).
//
// Loose filing: an entry no wider than half a cell is filed once, under the cell
// of its centre, and queries widen their range by a quarter cell to find it. Wider
// entries are filed under every cell they cover and reach the visitor flagged as
// shared (a query may meet them more than once, so callers stamp them); entries
// covering more than kMaxCellsPerEntry cells (the ground, long walls) sit on one
// side list that every query visits. Entries of cells that fold onto the same
// bucket are told apart by a cell tag kept with each id (cells 4,096 apart share
// a tag: 8 km at the default cell size, so in practice never).
//
// Storage: a bucket is one cache line with a few entries inline; the rest go to
// chunks from a pool that the grid owns and reuses, so filing allocates only when
// the pool must grow past its largest size so far.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The grid cell of a coordinate already divided by the cell size: its floor, clamped
// far from int overflow whatever the input (NaN included).
inline int CellIndex(float scaled) {
    constexpr float kLimit = 1 << 24;
    if (!(scaled > -kLimit)) return -static_cast<int>(kLimit);
    if (scaled > kLimit) return static_cast<int>(kLimit);
    const int i = static_cast<int>(scaled);
    return scaled < static_cast<float>(i) ? i - 1 : i;
}

struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0

    bool Empty() const { return x1 < x0 || z1 < z0; }
    long long Count() const { return Empty() ? 0 : static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
    bool operator==(const CellRange&) const = default;
};

class SpatialGrid {
public:
    static constexpr long long kMaxCellsPerEntry = 64;

    // cellSize in world units; bucketBits sets 2^bucketBits buckets of 64 bytes
    // (13: a table of 128 x 64 cells, 256 x 128 world units at 2 units a cell).
    explicit SpatialGrid(float cellSize = 2.0f, int bucketBits = 12);

    float CellSize() const { return _cellSize; }
    // Changing the cell size drops every entry; the owner files them again.
    void Reset(float cellSize);

    // The cells an entry with these bounds is filed under. Inline, as the next one:
    // every moving collider and every query asks once per step.
    CellRange EntryRange(Vector2 min, Vector2 max) const {
        if (max.x - min.x <= 2 * Slack() && max.y - min.y <= 2 * Slack()) {
            const int x = Cell(0.5f * (min.x + max.x));
            const int z = Cell(0.5f * (min.y + max.y));
            return {x, z, x, z};
        }
        return {Cell(min.x), Cell(min.y), Cell(max.x), Cell(max.y)};
    }
    // The cells a query over these bounds must visit.
    CellRange QueryRange(Vector2 min, Vector2 max) const {
        // The slack reaches every entry filed by its centre alone.
        const float slack = Slack();
        return {Cell(min.x - slack), Cell(min.y - slack), Cell(max.x + slack), Cell(max.y + slack)};
    }

    // `bits` are the caller's 8 bits for the entry; Remove must be given the same.
    void Insert(std::uint32_t id, const CellRange& range, std::uint8_t bits = 0);
    void Remove(std::uint32_t id, const CellRange& range, std::uint8_t bits = 0);
    // Re-files an entry; nothing happens when neither its range nor its bits changed.
    void Update(std::uint32_t id, const CellRange& from, std::uint8_t fromBits, const CellRange& to,
                std::uint8_t toBits);

    std::size_t EntryCount() const { return _entries; }
    bool Empty() const { return _entries == 0; }

    // visit(id, shared, bits): `shared` entries may be visited more than once.
    template <class Visit>
    void Query(const CellRange& range, Visit&& visit) const {
        for (const Entry& e : _large) visit(e.id, true, static_cast<std::uint8_t>(e.tag));
        if (range.Empty() || _entries == _large.size()) return;
        if (range.Count() >= static_cast<long long>(_buckets.size())) {
            // A query wider than the table: walking every bucket once is cheaper.
            for (std::uint32_t b = 0; b < _buckets.size(); ++b)
                ForEach(b, [&](const Entry& e) { visit(e.id & ~kSharedBit, true, static_cast<std::uint8_t>(e.tag)); });
            return;
        }
        for (int z = range.z0; z <= range.z1; ++z) {
            // Ask for the row's buckets before reading them: they are scattered by the hash.
            for (int x = range.x0; x <= range.x1; ++x) __builtin_prefetch(&_buckets[Bucket(x, z)]);
            for (int x = range.x0; x <= range.x1; ++x) {
                const std::uint32_t cell = CellTag(x, z);
                ForEach(Bucket(x, z), [&](const Entry& e) {
                    if ((e.tag >> 8) == cell)
                        visit(e.id & ~kSharedBit, (e.id & kSharedBit) != 0, static_cast<std::uint8_t>(e.tag));
                });
            }
        }
    }

    // Visits the entries filed under one cell.
    template <class Visit>
    void QueryCell(int x, int z, Visit&& visit) const {
        const std::uint32_t cell = CellTag(x, z);
        ForEach(Bucket(x, z), [&](const Entry& e) {
            if ((e.tag >> 8) == cell)
                visit(e.id & ~kSharedBit, (e.id & kSharedBit) != 0, static_cast<std::uint8_t>(e.tag));
        });
    }

private:
    static constexpr int kInline = 7;
    static constexpr int kChunkEntries = 7;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::uint32_t kSharedBit = 0x80000000u;

    struct Entry {
        std::uint32_t id;   // with kSharedBit for entries filed under several cells
        std::uint32_t tag;  // cell tag << 8 | caller's bits
        bool operator==(const Entry&) const = default;
    };
    struct alignas(64) BucketData {
        std::uint32_t count = 0;
        std::uint32_t firstChunk = kNone;
        Entry entries[kInline];
    };
    struct alignas(64) Chunk {
        Entry entries[kChunkEntries];
        std::uint32_t next = kNone;
    };

    template <class Fn>
    void ForEach(std::uint32_t b, Fn&& fn) const {
        const BucketData& bucket = _buckets[b];
        const std::uint32_t n = bucket.count;
        const std::uint32_t inlineCount = n < kInline ? n : kInline;
        for (std::uint32_t i = 0; i < inlineCount; ++i) fn(bucket.entries[i]);
        std::uint32_t left = n - inlineCount;
        for (std::uint32_t c = bucket.firstChunk; left > 0 && c != kNone; c = _chunks[c].next) {
            const std::uint32_t here = left < kChunkEntries ? left : kChunkEntries;
            for (std::uint32_t i = 0; i < here; ++i) fn(_chunks[c].entries[i]);
            left -= here;
        }
    }

    static std::uint32_t CellTag(int x, int z) {
        return (static_cast<std::uint32_t>(x) & 0xFFFu) | ((static_cast<std::uint32_t>(z) & 0xFFFu) << 12);
    }
    // The table wraps around like a torus rather than hashing: any block of up to
    // 2^(bits/2) cells a side maps to distinct buckets, and a row of cells to
    // neighbouring ones.
    std::uint32_t Bucket(int x, int z) const {
        return (static_cast<std::uint32_t>(x) & _columnMask) |
               ((static_cast<std::uint32_t>(z) & _rowMask) << _columnBits);
    }
    static bool IsLarge(const CellRange& r) { return r.Count() > kMaxCellsPerEntry; }
    int Cell(float coordinate) const { return CellIndex(coordinate * _inverseCell); }
    // Half the widest entry filed by its centre alone, and so the widening of a query.
    // A quarter cell keeps small queries to about four cells.
    float Slack() const { return 0.25f * _cellSize; }
    Entry* Slot(BucketData& bucket, std::uint32_t index);
    void Append(std::uint32_t b, Entry entry);
    void Erase(std::uint32_t b, Entry entry);
    std::uint32_t NewChunk();

    float _cellSize;
    float _inverseCell;
    std::uint32_t _columnBits;
    std::uint32_t _columnMask;
    std::uint32_t _rowMask;
    std::vector<BucketData> _buckets;
    std::vector<Chunk> _chunks;
    std::vector<std::uint32_t> _freeChunks;
    std::vector<Entry> _large;  // tag holds only the caller's bits
    std::size_t _entries = 0;
};

}  // namespace engine
