#include "engine/core/Object.h"

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/Slab.h"

namespace engine {

namespace {

// Tokens are made and dropped on the main thread in practice; a lock keeps the rare
// token released elsewhere (a weak reference held by another thread) safe.
struct TokenSlab {
    static constexpr std::size_t kSlot = 32;
    std::mutex mutex;
    Slab slab{kSlot};
};

TokenSlab& Tokens() {
    // Leaked on purpose: tokens may outlive every static destructor (weak references in statics).
    static TokenSlab* tokens = new TokenSlab();
    return *tokens;
}

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t size = n * sizeof(T);
        if (size > TokenSlab::kSlot) return static_cast<T*>(::operator new(size));
        TokenSlab& tokens = Tokens();
        std::lock_guard<std::mutex> lock(tokens.mutex);
        return static_cast<T*>(tokens.slab.Allocate(size));
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) > TokenSlab::kSlot) {
            ::operator delete(p);
            return;
        }
        TokenSlab& tokens = Tokens();
        std::lock_guard<std::mutex> lock(tokens.mutex);
        tokens.slab.Free(p);
    }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

// Size classes of the object slabs: every 8 bytes up to 512 (so that kinds of close
// sizes, say a renderer of 104 bytes and a controller of 112, do not share a slab),
// every 64 bytes up to 2048; larger objects use the heap. A slot's stride is its class
// size; since a type's size is a multiple of its alignment, every slot is aligned for
// the types of its size up to 64 bytes (a scene object on its cache lines).
constexpr std::size_t kFineStep = 8;
constexpr std::size_t kFineLimit = 512;
constexpr std::size_t kCoarseStep = 64;
constexpr std::size_t kCoarseLimit = 2048;
constexpr std::size_t kFineClasses = kFineLimit / kFineStep;
constexpr std::size_t kClasses = kFineClasses + (kCoarseLimit - kFineLimit) / kCoarseStep;

constexpr std::size_t ClassOf(std::size_t size) {
    if (size <= kFineLimit) return (size + kFineStep - 1) / kFineStep - 1;
    return kFineClasses + (size - kFineLimit + kCoarseStep - 1) / kCoarseStep - 1;
}

constexpr std::size_t StrideOf(std::size_t sizeClass) {
    if (sizeClass < kFineClasses) return (sizeClass + 1) * kFineStep;
    return kFineLimit + (sizeClass - kFineClasses + 1) * kCoarseStep;
}

static_assert(StrideOf(ClassOf(104)) == 104 && StrideOf(ClassOf(105)) == 112 && StrideOf(ClassOf(513)) == 576);
static_assert(ClassOf(kCoarseLimit) == kClasses - 1);

// Built at compile time and never destroyed: objects of statics may be destroyed late.
constinit std::array<Slab, kClasses> gObjectSlabs = SlabsBySize<kClasses>(StrideOf);

// The slab for an object of this size and alignment, or null for the heap.
Slab* SlabFor(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (size > kCoarseLimit) return nullptr;
    Slab& slab = gObjectSlabs[ClassOf(size)];
    return slab.SlotAlignment() >= alignment ? &slab : nullptr;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (size > kCoarseLimit) return ::operator new(size);
    return gObjectSlabs[ClassOf(size)].Allocate(size);
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    Slab* slab = SlabFor(size, static_cast<std::size_t>(alignment));
    return slab ? slab->Allocate(size) : ::operator new(size, alignment);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (size > kCoarseLimit) {
        ::operator delete(p, size);
        return;
    }
    gObjectSlabs[ClassOf(size)].Free(p);
}

void Object::operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
    Slab* slab = SlabFor(size, static_cast<std::size_t>(alignment));
    if (slab)
        slab->Free(p);
    else
        ::operator delete(p, size, alignment);
}

std::shared_ptr<char> NewLivenessToken() { return std::allocate_shared<char>(TokenAllocator<char>{}, 0); }

void TidyObjectSlabs() {
    static std::vector<void*> scratch;
    for (Slab& slab : gObjectSlabs) slab.SortFreeSlots(scratch);
    TokenSlab& tokens = Tokens();
    std::lock_guard<std::mutex> lock(tokens.mutex);
    tokens.slab.SortFreeSlots(scratch);
}

}  // namespace engine
