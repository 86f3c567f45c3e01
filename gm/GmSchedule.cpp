#include "gm/GmSchedule.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

// Interim implementation over the engine's own routine scheduler, used until the keyed
// routine controller and the internet monitor of foundation/ are in the tree.

namespace tavlo::gmschedule {

namespace {

engine::Routine WaitRealThen(double seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{seconds};
    action();
}

engine::Routine WaitScaledThen(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    action();
}

}  // namespace

void Start(engine::Routine routine) {
    if (auto* world = engine::World::Current()) world->Routines().Start(std::move(routine));
}

void AfterRealSeconds(double seconds, std::function<void()> action) {
    Start(WaitRealThen(seconds, std::move(action)));
}

void AfterFixedStep(std::function<void()> action, const std::string&, bool ignoreTimeScale) {
    const double interval = engine::Time::FixedDeltaTime();
    Start(ignoreTimeScale ? WaitRealThen(interval, std::move(action)) : WaitScaledThen(interval, std::move(action)));
}

void InitializeConnectionMonitor() {}
bool HasConnection() { return true; }
void DoAfterConnectionAvailable(std::function<void()> action) { action(); }
void SetServiceUrl(const std::string&) {}
void ResetForTests() {}

}  // namespace tavlo::gmschedule
