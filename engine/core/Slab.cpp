#include "engine/core/Slab.h"

#include <algorithm>
#include <functional>
#include <mutex>

#include <sys/mman.h>

namespace engine {

namespace {

// Every slab's chunks are carved from large regions that start on a huge-page boundary
// and are offered to the kernel for huge pages. A crowd's objects and components are
// spread over many slabs; on small pages, walking them misses the address translation
// cache on nearly every object. Regions are never given back, like the chunks.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kRegionBytes = 2 * kHugePage;

struct ChunkArena {
    std::mutex mutex;  // slabs of several threads (routine frames) share it
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
};

ChunkArena& Arena() {
    // Leaked on purpose, like the slabs' chunks: a slot freed by a late static destructor stays valid.
    static ChunkArena* arena = new ChunkArena();
    return *arena;
}

void* CarveChunk(std::size_t bytes) {
    bytes = (bytes + Slab::kChunkAlignment - 1) & ~(Slab::kChunkAlignment - 1);
    if (bytes > kRegionBytes / 8) return ::operator new(bytes, std::align_val_t{Slab::kChunkAlignment});
    ChunkArena& arena = Arena();
    std::lock_guard<std::mutex> lock(arena.mutex);
    if (static_cast<std::size_t>(arena.end - arena.next) < bytes) {
        // The rest of the old region (less than a chunk) is left unused.
        auto* region = static_cast<unsigned char*>(::operator new(kRegionBytes, std::align_val_t{kHugePage}));
#ifdef MADV_HUGEPAGE
        madvise(region, kRegionBytes, MADV_HUGEPAGE);  // advice only: without huge pages it changes nothing
#endif
        arena.next = region;
        arena.end = region + kRegionBytes;
    }
    void* chunk = arena.next;
    arena.next += bytes;
    return chunk;
}

}  // namespace

void Slab::SortFreeSlots(std::vector<void*>& scratch) {
    scratch.clear();
    for (FreeSlot* s = _free; s; s = s->next) scratch.push_back(s);
    if (scratch.size() < 2) return;
    std::sort(scratch.begin(), scratch.end(), std::less<void*>());
    FreeSlot* head = nullptr;
    for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) head = ::new (*it) FreeSlot{head};
    _free = head;
}

void Slab::Grow() {
    const std::size_t most = std::max<std::size_t>(1, kMaxChunkBytes / _slotSize);
    const std::size_t slots = std::min(std::max(_carved, kMinChunkSlots), most);
    const std::size_t bytes = slots * _slotSize;
    _next = static_cast<unsigned char*>(CarveChunk(bytes));
    _end = _next + bytes;
    _carved += slots;
}

}  // namespace engine
