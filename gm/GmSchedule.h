#pragma once
// The waits and the connectivity questions of the GM client, in one place: the routines
// run on the persistent keyed-routine worker and connectivity comes from the internet
// monitor, so every GM part schedules the same way.

#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace tavlo::gmschedule {

// Starts a routine without a key (the routine's two names make its registry key).
void Start(engine::Routine routine);
// Runs `action` once after `seconds` of real (unscaled) time; no key, cannot be stopped.
void AfterRealSeconds(double seconds, std::function<void()> action);
// Runs `action` once after one fixed-step interval, in real time or in scaled time, under
// `key` when one is given.
void AfterFixedStep(std::function<void()> action, const std::string& key, bool ignoreTimeScale);

// The internet monitor: started once; asked for the present state; runs an action as soon
// as there is a connection (at once when there is one).
void InitializeConnectionMonitor();
bool HasConnection();
void DoAfterConnectionAvailable(std::function<void()> action);
// Tells the monitor the service's host, so that a service on this machine counts as reachable
// over loopback.
void SetServiceUrl(const std::string& url);

// Forgets registered routines and the monitor's state, for tests that replace the World.
void ResetForTests();

}  // namespace tavlo::gmschedule
