#pragma once
// Fixed-size slots for the engine's own pools: scene objects and components by size,
// liveness tokens, routine frames by size and routine task records.
//
// Slots are carved from chunks that grow with the number handed out so far, so that a
// rising count reaches its peak in a few allocations; chunks are never given back, and
// the slab keeps what its peak needed for the life of the program (or of its thread).
// All slabs carve their chunks from shared 4 MiB regions on huge-page boundaries, which
// the kernel may back with huge pages (fewer address-translation misses when a step
// walks objects spread over many slabs). A freed slot holds the link of the free list in its first bytes and is handed out
// again before any new one, newest first, while its lines are likely still cached.
//
// Under AddressSanitizer (kPlainHeap) every slot comes from the plain heap and goes back
// to it, so that a use of a freed slot is still reported rather than hidden by reuse.
//
// A slab is plain pointers and counts: it can be built at compile time (constinit),
// needs no destruction, and a slot freed by a static destructor still finds it. It is
// not thread-safe: a slab belongs to one thread, or its owner guards it.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/HeapPolicy.h"

namespace engine {

enum class SlabMode : std::uint8_t {
    Pooled,     // slots carved from chunks and reused
    PlainHeap,  // every slot a heap allocation of its own
};

class Slab {
public:
    // Chunks start on a cache line, so a slot whose size is a multiple of 64 bytes
    // starts on a line of its own (a scene object and its transform rely on it).
    static constexpr std::size_t kChunkAlignment = 64;
    // A chunk holds as many slots as the slab has carved so far, within these bounds.
    static constexpr std::size_t kMinChunkSlots = 8;
    static constexpr std::size_t kMaxChunkBytes = 64 * 1024;

    // slotSize: the bytes of a slot and its stride in a chunk; a multiple of a pointer's size.
    constexpr explicit Slab(std::size_t slotSize, SlabMode mode = kPlainHeap ? SlabMode::PlainHeap : SlabMode::Pooled)
        : _slotSize(slotSize), _mode(mode) {
        assert(slotSize >= sizeof(FreeSlot) && slotSize % alignof(FreeSlot) == 0);
    }

    // A slot for `size` bytes (at most SlotSize()), aligned to SlotAlignment(). Throws
    // std::bad_alloc, as operator new does, when the heap is exhausted.
    void* Allocate(std::size_t size) {
        assert(size <= _slotSize);
        if (_mode == SlabMode::PlainHeap) return ::operator new(size, std::align_val_t{SlotAlignment()});
        if (FreeSlot* slot = _free) {
            _free = slot->next;
            return slot;
        }
        if (_next == _end) Grow();
        void* p = _next;
        _next += _slotSize;
        return p;
    }

    // Gives back a slot of this slab; null is ignored.
    void Free(void* p) noexcept {
        if (!p) return;
        if (_mode == SlabMode::PlainHeap) {
            ::operator delete(p, std::align_val_t{SlotAlignment()});
            return;
        }
        _free = ::new (p) FreeSlot{_free};
    }

    // Relinks the free slots in address order, lowest first, so that the slots handed out
    // next lie together (after many objects went, the list is in the scattered order they
    // went in). `scratch` is working room; it keeps its capacity.
    void SortFreeSlots(std::vector<void*>& scratch);

    constexpr std::size_t SlotSize() const { return _slotSize; }
    // Every slot's address is a multiple of this: the largest power of two that divides
    // the slot size, at most a cache line.
    constexpr std::size_t SlotAlignment() const { return std::min(kChunkAlignment, _slotSize & (~_slotSize + 1)); }
    constexpr SlabMode Mode() const { return _mode; }
    // Slots the slab's chunks hold so far: in use, free or not handed out yet (none on
    // the plain heap).
    std::size_t ChunkSlots() const { return _carved; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    // Allocates the next chunk; its slots are then carved in address order.
    void Grow();

    FreeSlot* _free = nullptr;
    unsigned char* _next = nullptr;
    unsigned char* _end = nullptr;
    std::size_t _carved = 0;
    std::size_t _slotSize;
    SlabMode _mode;
};

// A table of slabs by size class: slab i has slots of stride(i) bytes. For constinit tables.
template <std::size_t N, class Stride>
constexpr std::array<Slab, N> SlabsBySize(Stride stride) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Slab, N>{Slab(stride(I))...};
    }(std::make_index_sequence<N>{});
}

}  // namespace engine
