#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/HeapPolicy.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

// Under AddressSanitizer every frame comes from the plain heap, so that a use of a
// finished routine's frame is still reported rather than hidden by a reused block.
constexpr bool kPooledFrames = !kPlainHeap;

// Free lists of coroutine frames by size, in steps of kFrameGrain bytes; larger
// frames go straight to the heap. A class that runs dry is refilled with a chunk of
// blocks, as many as it has handed out so far (at least kMinChunkBlocks, at most
// kMaxChunkBytes a chunk), so that a rising number of routines reaches its peak in a
// few allocations instead of one per new routine. Chunks are never given back: the lists
// keep what the thread's peak needed for the life of the thread. The pool is plain
// pointers and counts, so it needs no destruction and a frame freed by a static
// destructor still finds it.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are pooled
constexpr std::size_t kMinChunkBlocks = 8;
constexpr std::size_t kMaxChunkBytes = 64 * 1024;

struct FramePool {
    struct Block {
        Block* next;
    };
    Block* free[kFrameClasses] = {};
    std::size_t carved[kFrameClasses] = {};
};

thread_local constinit FramePool tFrames;

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }

void Refill(FramePool& pool, std::size_t c) {
    const std::size_t blockSize = (c + 1) * kFrameGrain;
    const std::size_t count = std::max(kMinChunkBlocks, std::min(pool.carved[c], kMaxChunkBytes / blockSize));
    auto* chunk = static_cast<unsigned char*>(::operator new(count * blockSize));
    // Linked so that the chunk's first block is handed out first.
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FramePool::Block*>(chunk + i * blockSize);
        block->next = pool.free[c];
        pool.free[c] = block;
    }
    pool.carved[c] += count;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (!kPooledFrames || c >= kFrameClasses) return ::operator new(size);
    FramePool& pool = tFrames;
    if (!pool.free[c]) Refill(pool, c);
    FramePool::Block* block = pool.free[c];
    pool.free[c] = block->next;
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = FrameClass(size);
    if (!kPooledFrames || c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = tFrames;
    auto* block = static_cast<FramePool::Block*>(frame);
    block->next = pool.free[c];
    pool.free[c] = block;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(o._handle, {});
        _declaringClass = std::move(o._declaringClass);
        _name = std::move(o._name);
        _classLiteral = std::exchange(o._classLiteral, nullptr);
        _nameLiteral = std::exchange(o._nameLiteral, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::promise_type::MarkSuspended(WaitKind kind) {
    wait = kind;
    suspendFrame = Time::FrameCount();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    MarkSuspended(WaitKind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    MarkSuspended(WaitKind::Seconds);
    resumeAt = Time::GameTime() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    MarkSuspended(WaitKind::RealSeconds);
    resumeAt = Time::RealtimeSinceStartup() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    MarkSuspended(WaitKind::Until);
    predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    MarkSuspended(WaitKind::While);
    predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    MarkSuspended(WaitKind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
    MarkSuspended(WaitKind::FixedStep);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(CustomYieldInstruction& y) {
    MarkSuspended(WaitKind::Custom);
    custom = &y;
    return {};
}

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parent) noexcept {
    auto& cp = child._handle.promise();
    cp.parent = parent;
    cp.task = parent.promise().task;
    parent.promise().wait = WaitKind::None;
    if (cp.task) cp.task->current = child._handle;
    return child._handle;  // start the child at once
}

void RoutineChildAwaiter::await_resume() {
    if (child._handle && child._handle.promise().exception)
        std::rethrow_exception(child._handle.promise().exception);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

}  // namespace engine
