#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/HeapPolicy.h"

namespace engine {

namespace {

// Fixed-size slots carved from blocks that are never returned; freed slots are reused
// newest first. Tokens are made and dropped on the main thread in practice; a lock
// keeps the rare token released elsewhere (a weak reference held by another thread) safe.
class TokenSlab {
public:
    static constexpr std::size_t kSlot = 32;
    static constexpr std::size_t kSlotsPerBlock = 2048;

    void* Allocate(std::size_t size) {
        if (size > kSlot) return ::operator new(size);
        std::lock_guard<std::mutex> lock(_mutex);
        if (_free) {
            Slot* s = _free;
            _free = s->next;
            return s;
        }
        if (_used == kSlotsPerBlock || _blocks.empty()) {
            _blocks.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
            _used = 0;
        }
        return &_blocks.back()[_used++];
    }

    void Deallocate(void* p, std::size_t size) {
        if (size > kSlot) {
            ::operator delete(p);
            return;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        auto* s = static_cast<Slot*>(p);
        s->next = _free;
        _free = s;
    }

private:
    union Slot {
        Slot* next;
        alignas(std::max_align_t) unsigned char bytes[kSlot];
    };
    std::vector<std::unique_ptr<Slot[]>> _blocks;
    std::size_t _used = 0;
    Slot* _free = nullptr;
    std::mutex _mutex;
};

TokenSlab& Slab() {
    // Leaked on purpose: tokens may outlive every static destructor (weak references in statics).
    static TokenSlab* slab = new TokenSlab();
    return *slab;
}

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Slab().Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { Slab().Deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

#if !CHEF_PLAIN_HEAP

// Size classes of the object slabs: every 8 bytes up to 512 (so that kinds of close
// sizes, say a renderer of 104 bytes and a controller of 112, do not share a slab),
// every 64 bytes up to 2048; larger objects use the heap. A slot's stride is its class
// size; since a type's size is a multiple of its alignment and blocks start on a cache
// line, every slot is aligned for the types of its size up to 64 bytes.
constexpr std::size_t kFineStep = 8;
constexpr std::size_t kFineLimit = 512;
constexpr std::size_t kCoarseStep = 64;
constexpr std::size_t kCoarseLimit = 2048;
constexpr std::size_t kFineClasses = kFineLimit / kFineStep;
constexpr std::size_t kClasses = kFineClasses + (kCoarseLimit - kFineLimit) / kCoarseStep;
constexpr std::size_t kLine = 64;
constexpr std::size_t kBlockBytes = 16 * 1024;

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

// Slots of one stride carved from blocks that are never returned; freed slots are
// reused newest first, while their lines are likely still cached.
class ObjectSlab {
public:
    void* Allocate(std::size_t stride) {
        if (_free) {
            FreeSlot* s = _free;
            _free = s->next;
            return s;
        }
        if (static_cast<std::size_t>(_end - _next) < stride) {
            _blocks.push_back(std::unique_ptr<char[], BlockDelete>(
                static_cast<char*>(::operator new(kBlockBytes, std::align_val_t{kLine}))));
            _next = _blocks.back().get();
            _end = _next + kBlockBytes;
        }
        void* p = _next;
        _next += stride;
        return p;
    }

    void Free(void* p) {
        auto* s = static_cast<FreeSlot*>(p);
        s->next = _free;
        _free = s;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct BlockDelete {
        void operator()(char* p) const { ::operator delete(p, std::align_val_t{kLine}); }
    };
    std::vector<std::unique_ptr<char[], BlockDelete>> _blocks;
    char* _next = nullptr;
    char* _end = nullptr;
    FreeSlot* _free = nullptr;
};

ObjectSlab* ObjectSlabs() {
    // Leaked on purpose, like the token slab: objects of statics may be destroyed late.
    static ObjectSlab* slabs = new ObjectSlab[kClasses];
    return slabs;
}

bool FitsSlab(std::size_t size, std::size_t alignment) {
    return size <= kCoarseLimit && alignment <= kLine && StrideOf(ClassOf(size)) % alignment == 0;
}

#endif

}  // namespace

#if CHEF_PLAIN_HEAP

void* Object::operator new(std::size_t size) { return ::operator new(size); }
void* Object::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
void Object::operator delete(void* p, std::size_t size) noexcept { ::operator delete(p, size); }
void Object::operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
    ::operator delete(p, size, alignment);
}

#else

void* Object::operator new(std::size_t size) {
    if (size > kCoarseLimit) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    return ObjectSlabs()[c].Allocate(StrideOf(c));
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    if (!FitsSlab(size, static_cast<std::size_t>(alignment))) return ::operator new(size, alignment);
    const std::size_t c = ClassOf(size);
    return ObjectSlabs()[c].Allocate(StrideOf(c));
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kCoarseLimit) {
        ::operator delete(p, size);
        return;
    }
    ObjectSlabs()[ClassOf(size)].Free(p);
}

void Object::operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
    if (!p) return;
    if (!FitsSlab(size, static_cast<std::size_t>(alignment))) {
        ::operator delete(p, size, alignment);
        return;
    }
    ObjectSlabs()[ClassOf(size)].Free(p);
}

#endif

std::shared_ptr<char> NewLivenessToken() { return std::allocate_shared<char>(TokenAllocator<char>{}, 0); }

}  // namespace engine
