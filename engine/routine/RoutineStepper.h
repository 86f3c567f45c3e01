#pragma once
// Runs a routine one wait at a time on behalf of another routine. Awaiting a Routine
// runs it to its end; a wrapper that must decide after each of the inner routine's
// waits whether to go on (a keyed controller stopping a routine at its next
// resumption) steps it instead:
//
//   RoutineStepper inner(MakeRoutine());
//   while (keepGoing && inner.Step())
//       co_await inner.CurrentWait();   // resumes when the inner routine's wait ends
//
// The inner routine keeps its own semantics: its waits, its child routines (run to
// their ends within its steps) and its exceptions. It is not known to the scheduler;
// it lives, and its frame is destroyed, with the stepper.

#include <exception>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class RoutineStepper {
public:
    explicit RoutineStepper(Routine routine);
    ~RoutineStepper() = default;
    RoutineStepper(const RoutineStepper&) = delete;
    RoutineStepper& operator=(const RoutineStepper&) = delete;

    // Resumes the routine until its next wait or its end. True while it waits; false
    // once it has ended (or was never valid). An exception that ended the routine is
    // rethrown here, once.
    bool Step();
    bool Done() const { return _task.root.Done(); }

    // Something a routine can co_await: it resumes when the wait the stepped routine is
    // in now would have resumed it. Only meaningful after Step() returned true.
    ForwardedWait CurrentWait() { return ForwardedWait{this}; }

    // The routine as handed in (its names stay readable after it has ended).
    const Routine& Get() const { return _task.root; }

private:
    friend struct Routine::promise_type;
    // The innermost suspended frame of the routine (a child it awaits, or itself).
    Routine::Handle Waiting() const { return _task.current; }

    // Tracks the innermost frame the way the scheduler's tasks do, so that children the
    // routine awaits hand control back through it.
    RoutineTask _task;
};

}  // namespace engine
