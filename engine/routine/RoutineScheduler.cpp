#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LogSink.h"
#include "engine/core/Slab.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Task records of the routines run on this thread; like the frames' slabs, kept for the
// thread's life and in no need of destruction.
thread_local constinit Slab tTaskRecords{sizeof(RoutineTask)};
static_assert(Slab(sizeof(RoutineTask)).SlotAlignment() >= alignof(RoutineTask));

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    // StopAll gave back every record unless one was mid-step (a scheduler destroyed from
    // inside a routine); what is left goes with the scheduler.
    for (RoutineTask* t : _tasks) DeleteTask(t);
}

RoutineTask* RoutineScheduler::NewTask() {
    return ::new (tTaskRecords.Allocate(sizeof(RoutineTask))) RoutineTask{};
}

void RoutineScheduler::DeleteTask(RoutineTask* task) {
    task->~RoutineTask();
    tTaskRecords.Free(task);
}

RoutineTask* RoutineScheduler::FindTask(std::uint64_t id) const {
    if (id == 0) return nullptr;
    for (RoutineTask* t : _tasks)
        if (t->id == id && !t->finished) return t;
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* host) {
    if (!routine.IsValid()) return {};
    RoutineTask* task = NewTask();
    task->id = ++_nextId;
    task->current = routine.GetHandle();
    task->host = host;
    task->root = std::move(routine);
    task->root.GetHandle().promise().task = task;
    if (host) host->_hostedRoutines++;
    _tasks.push_back(task);
    RoutineHandle handle{task->id};
    Resume(*task);
    return handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.finished || task.stopped) return;
    task.running = true;
    task.current.promise().wait = WaitKind::None;
    task.current.promise().custom = nullptr;
    task.current.resume();
    task.running = false;
    auto root = task.root.GetHandle();
    if (root.done()) {
        if (auto ex = root.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                LogSink::Write(LogChannel::Exception, std::string("Routine ended by an exception: ") + e.what());
            } catch (...) {
                LogSink::Write(LogChannel::Exception, "Routine ended by an unknown exception");
            }
        }
        Finish(task);
    } else if (task.stopped) {
        Finish(task);
    }
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    task.stopped = true;
    if (task.host) {
        task.host->_hostedRoutines--;
        task.host = nullptr;
    }
    // Destroying the frame runs the routine's destructors; they may start or stop others.
    Routine dead = std::move(task.root);
    task.current = {};
    _hasDead = true;
    ++_dead;
    dead = Routine();
    CompactIfIdle();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineTask* task = FindTask(handle.id);
    if (!task) return;
    task->stopped = true;
    if (!task->running) Finish(*task);
}

void RoutineScheduler::StopAllHostedBy(Component* host) {
    if (!host || host->_hostedRoutines <= 0) return;
    ++_phaseDepth;
    std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count && i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i];
        if (t->host != host || t->finished) continue;
        t->stopped = true;
        if (!t->running) Finish(*t);
        else {
            // Still inside its own step: it ends at its next suspension; release the host now.
            host->_hostedRoutines--;
            t->host = nullptr;
        }
    }
    --_phaseDepth;
    CompactIfIdle();
}

void RoutineScheduler::StopAll() {
    ++_phaseDepth;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i];
        if (t->finished) continue;
        t->stopped = true;
        if (!t->running) Finish(*t);
    }
    --_phaseDepth;
    CompactIfIdle();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    RoutineTask* t = FindTask(handle.id);
    return t && !t->stopped;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (RoutineTask* t : _tasks) n += t->finished ? 0 : 1;
    return n;
}

bool RoutineScheduler::IsReady(const RoutineTask& task, Phase phase) const {
    if (task.finished || task.stopped || task.running || !task.current) return false;
    auto& p = task.current.promise();
    switch (p.wait) {
        case WaitKind::FixedStep: return phase == Phase::FixedStep;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
        default: break;
    }
    if (phase != Phase::Frame) return false;
    // Everything else waits at least until the frame after it suspended.
    if (p.suspendFrame >= Time::FrameCount()) return false;
    switch (p.wait) {
        case WaitKind::NextFrame:
        case WaitKind::None: return true;
        case WaitKind::Seconds: return Time::GameTime() >= p.resumeAt;
        case WaitKind::RealSeconds: return Time::RealtimeSinceStartup() >= p.resumeAt;
        case WaitKind::Until: return !p.predicate || p.predicate();
        case WaitKind::While: return !p.predicate || !p.predicate();
        case WaitKind::Custom: return !p.custom || !p.custom->KeepWaiting();
        default: return false;
    }
}

void RoutineScheduler::RunPhase(Phase phase) {
    ++_phaseDepth;
    // Routines started during this pass have already taken their first step.
    std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* t = _tasks[i];
        if (IsReady(*t, phase)) Resume(*t);
    }
    --_phaseDepth;
    CompactIfIdle(true);
}

void RoutineScheduler::CompactIfIdle(bool always) {
    if (_phaseDepth > 0 || !_hasDead) return;
    if (!always && _dead * 2 < _tasks.size()) return;
    // Only compact when no task is mid-step (a finished task may be referenced up the stack).
    for (RoutineTask* t : _tasks)
        if (t->running) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _tasks.size(); ++r) {
        if (_tasks[r]->finished)
            DeleteTask(_tasks[r]);
        else
            _tasks[w++] = _tasks[r];
    }
    _tasks.resize(w);
    _hasDead = false;
    _dead = 0;
}

}  // namespace engine
