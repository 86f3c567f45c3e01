// The slab behind the engine's pools: the order in which freed slots come back, the
// alignment of every slot, growth over many chunks without two slots overlapping, and
// the plain-heap mode that address-sanitized builds use. Pooled slabs are tested in every
// build (they are what a release build runs); the plain heap in every build as well, and
// under AddressSanitizer its freed slots must read as freed.
#include "engine/core/Slab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/HeapPolicy.h"

#if CHEF_PLAIN_HEAP
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// A pooled slab's chunks are never given back, by design; under the leak checker a
// test's slab going out of scope would report them, so its chunks are made unchecked.
class PooledSlab {
public:
    explicit PooledSlab(std::size_t slotSize) : _slab(slotSize, SlabMode::Pooled) {}
    void* Allocate() { return Allocate(_slab.SlotSize()); }
    void* Allocate(std::size_t size) {
#if CHEF_PLAIN_HEAP
        __lsan::ScopedDisabler unchecked;
#endif
        return _slab.Allocate(size);
    }
    void Free(void* p) { _slab.Free(p); }
    Slab& Get() { return _slab; }

private:
    Slab _slab;
};

// Fills a slot with a pattern of its own number, and checks it.
void Stamp(void* slot, std::size_t size, std::uint32_t n) {
    auto* bytes = static_cast<unsigned char*>(slot);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(n * 131u + i);
}
bool Stamped(const void* slot, std::size_t size, std::uint32_t n) {
    const auto* bytes = static_cast<const unsigned char*>(slot);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(n * 131u + i)) return false;
    return true;
}

}  // namespace

TEST(Slab, FreedSlotsComeBackNewestFirstBeforeAnyNewOne) {
    for (std::size_t size : {8u, 32u, 104u, 192u}) {
        SCOPED_TRACE(size);
        PooledSlab slab(size);
        std::vector<void*> slots;
        for (int i = 0; i < 6; ++i) slots.push_back(slab.Allocate());
        // Fresh slots are carved in address order, one stride apart.
        for (int i = 1; i < 6; ++i) EXPECT_EQ(Address(slots[i]) - Address(slots[i - 1]), size);
        const std::size_t chunkSlots = slab.Get().ChunkSlots();
        EXPECT_EQ(chunkSlots, Slab::kMinChunkSlots);

        slab.Free(slots[1]);
        slab.Free(slots[4]);
        slab.Free(slots[2]);
        EXPECT_EQ(slab.Allocate(), slots[2]);
        EXPECT_EQ(slab.Allocate(), slots[4]);
        EXPECT_EQ(slab.Allocate(), slots[1]);
        // The free list is empty again: the next slot is the first never handed out.
        EXPECT_EQ(Address(slab.Allocate()), Address(slots[5]) + size);
        EXPECT_EQ(slab.Get().ChunkSlots(), chunkSlots);
    }
}

// After a sort, the free slots come back lowest address first, over several chunks,
// each once; slots in use are not among them, and new slots follow as before.
TEST(Slab, SortedFreeSlotsComeBackInAddressOrder) {
    PooledSlab slab(48);
    std::vector<void*> slots;
    for (int i = 0; i < 40; ++i) slots.push_back(slab.Allocate());
    std::vector<void*> freed;
    for (int i : {31, 3, 17, 39, 0, 22, 8, 35, 12})  // scattered, over more than one chunk
        freed.push_back(slots[static_cast<std::size_t>(i)]);
    for (void* p : freed) slab.Free(p);
    std::vector<void*> scratch;
    slab.Get().SortFreeSlots(scratch);
    std::sort(freed.begin(), freed.end(), std::less<void*>());
    for (void* expected : freed) EXPECT_EQ(slab.Allocate(), expected);
    void* fresh = slab.Allocate();
    EXPECT_EQ(std::count(slots.begin(), slots.end(), fresh), 0) << "the free list was used up; a new slot follows";

    // Sorting an empty or one-slot list changes nothing.
    slab.Get().SortFreeSlots(scratch);
    slab.Free(slots[5]);
    slab.Get().SortFreeSlots(scratch);
    EXPECT_EQ(slab.Allocate(), slots[5]);
}

TEST(Slab, EverySlotIsAlignedToTheLargestPowerOfTwoOfItsSizeUpToALine) {
    struct Row {
        std::size_t size;
        std::size_t alignment;
    };
    const Row rows[] = {{8, 8},    {24, 8},   {32, 32},  {48, 16},  {104, 8},
                        {128, 64}, {192, 64}, {576, 64}, {2048, 64}, {4096, 64}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        for (SlabMode mode : {SlabMode::Pooled, SlabMode::PlainHeap}) {
            EXPECT_EQ(Slab(row.size, mode).SlotAlignment(), row.alignment);
        }
        // Past the first few chunks, so that later chunks are checked too.
        PooledSlab pooled(row.size);
        Slab plain(row.size, SlabMode::PlainHeap);
        std::vector<void*> slots, plainSlots;
        for (int i = 0; i < 60; ++i) {
            slots.push_back(pooled.Allocate());
            plainSlots.push_back(plain.Allocate(row.size));
            EXPECT_EQ(Address(slots.back()) % row.alignment, 0u) << "slot " << i;
            EXPECT_EQ(Address(plainSlots.back()) % row.alignment, 0u) << "plain slot " << i;
        }
        for (void* p : slots) pooled.Free(p);
        for (void* p : plainSlots) plain.Free(p);
    }
}

TEST(Slab, GrowsOverManyChunksWithoutTwoSlotsOverlapping) {
    struct Row {
        std::size_t size;
        int count;
    };
    // Small slots reach the largest chunk; slots of 16 KiB give chunks of few slots.
    const Row rows[] = {{48, 5000}, {2048, 300}, {16 * 1024, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        PooledSlab slab(row.size);
        std::vector<void*> slots;
        for (int i = 0; i < row.count; ++i) {
            slots.push_back(slab.Allocate());
            Stamp(slots.back(), row.size, static_cast<std::uint32_t>(i));
        }
        for (int i = 0; i < row.count; ++i) ASSERT_TRUE(Stamped(slots[i], row.size, i)) << "slot " << i;

        std::vector<std::uintptr_t> sorted;
        for (void* p : slots) sorted.push_back(Address(p));
        std::sort(sorted.begin(), sorted.end());
        std::size_t runs = 1;
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            ASSERT_GE(sorted[i] - sorted[i - 1], row.size) << "two slots overlap";
            runs += sorted[i] - sorted[i - 1] != row.size;
        }
        // Chunks grow with what was carved, so the count grows by at most about twice what
        // was asked for, and a rising count takes few chunks: doubling up to the largest
        // chunk, then one per largest chunk.
        const std::size_t carved = slab.Get().ChunkSlots();
        const std::size_t largest = std::max<std::size_t>(1, Slab::kMaxChunkBytes / row.size);
        EXPECT_GE(carved, static_cast<std::size_t>(row.count));
        EXPECT_LE(carved, std::max<std::size_t>(2 * row.count, Slab::kMinChunkSlots));
        std::size_t chunks = 1;
        for (std::size_t c = Slab::kMinChunkSlots; c < largest && c < carved; c *= 2) ++chunks;
        chunks += row.count / largest + 1;
        EXPECT_LE(runs, chunks);

        // Everything given back and asked for again: no new chunk, the same slots.
        for (void* p : slots) slab.Free(p);
        std::vector<std::uintptr_t> again;
        for (int i = 0; i < row.count; ++i) again.push_back(Address(slab.Allocate()));
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, sorted);
        EXPECT_EQ(slab.Get().ChunkSlots(), carved);
        for (std::uintptr_t p : again) slab.Free(reinterpret_cast<void*>(p));
    }
}

TEST(Slab, PlainHeapModeGivesEverySlotToTheHeapAndBack) {
    EXPECT_EQ(Slab(64).Mode(), kPlainHeap ? SlabMode::PlainHeap : SlabMode::Pooled)
        << "slabs take the plain heap exactly when address sanitizing";

    Slab slab(128, SlabMode::PlainHeap);
    std::vector<void*> slots;
    for (std::uint32_t i = 0; i < 100; ++i) {
        // A slot may be asked for fewer bytes than it holds (a frame of its size class).
        const std::size_t size = 64 + i % 65;
        slots.push_back(slab.Allocate(size));
        Stamp(slots.back(), size, i);
    }
    EXPECT_EQ(slab.ChunkSlots(), 0u) << "no chunks on the plain heap";
    for (std::uint32_t i = 0; i < 100; ++i) EXPECT_TRUE(Stamped(slots[i], 64 + i % 65, i)) << "slot " << i;

    void* freed = slots.front();
    for (void* p : slots) slab.Free(p);
#if CHEF_PLAIN_HEAP
    // The point of the mode: a freed slot is not reused at once, and a read of it is caught.
    EXPECT_TRUE(__asan_address_is_poisoned(freed));
    void* next = slab.Allocate(128);
    EXPECT_NE(next, freed);
    slab.Free(next);
#else
    (void)freed;
#endif
}

TEST(Slab, TablesBySizeGiveEachClassItsStride) {
    constexpr auto slabs = SlabsBySize<4>([](std::size_t c) { return (c + 1) * 24; });
    for (std::size_t c = 0; c < slabs.size(); ++c) {
        EXPECT_EQ(slabs[c].SlotSize(), (c + 1) * 24);
        EXPECT_EQ(slabs[c].ChunkSlots(), 0u) << "a slab carves nothing before it is asked";
    }
}
