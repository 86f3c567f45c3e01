#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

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

}  // namespace

std::shared_ptr<char> NewLivenessToken() { return std::allocate_shared<char>(TokenAllocator<char>{}, 0); }

}  // namespace engine
