// Global operator new / delete replacements that count allocations for AllocCounter.
#include "bench/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made while other files' statics are being constructed are
// already counted.
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
// Per thread, so one thread's trace neither hides nor blocks another's.
thread_local bool tInTrace = false;

// Uses stack buffers and writes straight to descriptor 2, so that reporting an allocation does not
// itself go through operator new.
void Trace(std::size_t size) {
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;  // backtrace itself may allocate once
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[64];
    const int len = __builtin_snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
    // Unlike backtrace_symbols, this variant does not malloc a result array.
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}

void* Allocate(std::size_t size) {
    // Counted before malloc is tried, so a failed request counts too.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
    // malloc(0) may return null, which would look like exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
    // With alignment 32, size 40 gives (40 + 31) / 32 * 32 = 64, and size 0 is treated as 1 and
    // gives 32.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size ? size : 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

std::uint64_t AllocCounter::Count() { return gAllocations.load(std::memory_order_relaxed); }
void AllocCounter::SetTracing(bool on) { gTracing.store(on, std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Allocate reports failure by throwing; this noexcept form must turn that into null, or the
    // program would terminate.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

// Every delete form ends in free, which accepts blocks from both malloc and aligned_alloc, as well
// as null. None lowers the counter, so it measures allocations made, not blocks still alive.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
