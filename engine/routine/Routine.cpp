/*
 * Supplies the memory for routine frames, records what a routine waits for, and passes control
 * between a routine and its child. The await_transform overloads only write the wait kind, the
 * frame number and any deadline, predicate or instruction into the promise, then suspend; whoever
 * resumes the routine reads them there. A child starts and ends by direct transfer, and the task's
 * current handle moves with it to name the innermost routine.
 */
#include "engine/routine/Routine.h"

#include <array>

#include "engine/core/Slab.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

// Frames by size, in steps of kFrameGrain bytes; larger frames go straight to the heap.
// Each thread keeps its own slabs for its whole life (in practice only the frame loop's
// thread runs routines); they need no destruction, so a frame freed by a static
// destructor still finds them.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB come from the slabs

// Class 0 holds 64 bytes and class 31 holds 2048.
constexpr std::size_t FrameStride(std::size_t sizeClass) { return (sizeClass + 1) * kFrameGrain; }

thread_local constinit std::array<Slab, kFrameClasses> tFrames = SlabsBySize<kFrameClasses>(FrameStride);

// Rounds up to the next step: 64 bytes is class 0, 65 is class 1, and 2049 is class 32, which goes
// to the heap.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    return tFrames[c].Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // The class is worked out from the size just as in operator new, so a block returns to where
    // it came from; change both together.
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    tFrames[c].Free(frame);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The handle owns its frame, so the old one is destroyed before it is overwritten.
        // Emptying the source keeps two routines from destroying the same frame.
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
    // Stored as a point in time: at game time 10, a wait of 2 seconds gives 12.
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
    // Only the address is kept, so the instruction must outlive the wait. A temporary in the
    // co_await expression does, as it lives in the coroutine frame.
    custom = &y;
    return {};
}

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parent) noexcept {
    auto& cp = child._handle.promise();
    cp.parent = parent;
    cp.task = parent.promise().task;
    // The parent now waits for its child and not for a condition, so its old wait kind is cleared.
    parent.promise().wait = WaitKind::None;
    if (cp.task) cp.task->current = child._handle;
    return child._handle;  // start the child at once
}

void RoutineChildAwaiter::await_resume() {
    // An exception stored by the child reappears at the parent's co_await.
    if (child._handle && child._handle.promise().exception)
        std::rethrow_exception(child._handle.promise().exception);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A finished child resumes its parent directly. A routine without a parent returns control to
    // whoever resumed it, and its frame stays until its owner destroys it.
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

}  // namespace engine
