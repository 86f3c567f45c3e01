#include "engine/routine/RoutineStepper.h"

#include <utility>


namespace engine {

RoutineStepper::RoutineStepper(Routine routine) {
    _task.current = routine.GetHandle();
    _task.root = std::move(routine);
    if (_task.current) _task.current.promise().task = &_task;
}

bool RoutineStepper::Step() {
    if (Done()) return false;
    auto& promise = _task.current.promise();
    promise.wait = WaitKind::None;
    promise.custom = nullptr;
    _task.running = true;
    _task.current.resume();
    _task.running = false;
    auto root = _task.root.GetHandle();
    if (!root.done()) return true;
    if (auto ex = std::exchange(root.promise().exception, nullptr)) std::rethrow_exception(ex);
    return false;
}

std::suspend_always Routine::promise_type::await_transform(ForwardedWait w) {
    Handle inner = w.stepper ? w.stepper->Waiting() : Handle{};
    if (!inner || inner.done()) {
        // Nothing to wait for: behave like a plain frame wait rather than hang.
        MarkSuspended(WaitKind::NextFrame);
        return {};
    }
    auto& p = inner.promise();
    wait = p.wait == WaitKind::None ? WaitKind::NextFrame : p.wait;
    resumeAt = p.resumeAt;
    suspendFrame = p.suspendFrame;
    // The inner routine's wait is over once this one is: the condition moves here so it
    // is evaluated by one waiter only.
    predicate = std::move(p.predicate);
    custom = p.custom;
    return {};
}

}  // namespace engine
