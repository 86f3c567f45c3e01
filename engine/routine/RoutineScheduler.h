#pragma once
// Keeps the running routines and resumes them in the frame loop's phases.
// Owned by the World; components start routines through Component::StartCoroutine.

#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

struct RoutineTask {
    std::uint64_t id = 0;
    Routine root;
    Routine::Handle current;
    Component* host = nullptr;
    bool running = false;  // inside resume()
    bool stopped = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    enum class Phase { FixedStep, Frame, EndOfFrame };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait and keeps it if it is not done yet.
    RoutineHandle Start(Routine routine, Component* host = nullptr);
    // Stops a routine. A routine stopping itself ends at its next suspension.
    void Stop(RoutineHandle handle);
    void StopAllHostedBy(Component* host);
    bool IsRunning(RoutineHandle handle) const;
    void StopAll();

    void RunPhase(Phase phase);
    std::size_t Count() const;

private:
    RoutineTask* FindTask(std::uint64_t id) const;
    void Resume(RoutineTask& task);
    bool IsReady(const RoutineTask& task, Phase phase) const;
    void Finish(RoutineTask& task);
    // Drops finished tasks when no task is mid-step: always at the end of a phase,
    // otherwise once they are half of the list (a stop does not walk every task).
    void CompactIfIdle(bool always = false);

    // Records come from a slab of the thread's (RoutineScheduler.cpp), so that starting
    // a routine allocates nothing once the number alive has reached its peak, and a
    // record's address (held by its routine's frames) never changes while it is in use.
    static RoutineTask* NewTask();
    static void DeleteTask(RoutineTask* task);

    std::vector<RoutineTask*> _tasks;
    std::size_t _dead = 0;
    std::uint64_t _nextId = 0;
    int _phaseDepth = 0;
    bool _hasDead = false;
};

}  // namespace engine
