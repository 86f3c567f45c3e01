#include "navigation/NavTime.h"

#include "engine/core/World.h"

namespace tavlo {

UtcTime NavUtcNow() {
    static const engine::Clock* anchoredClock = nullptr;
    static UtcTime anchor{};
    static double anchorSeconds = 0;
    static double lastSeconds = 0;
    const engine::World* world = engine::World::Current();
    if (!world) return std::chrono::system_clock::now();
    const engine::Clock& clock = world->GetClock();
    const double seconds = clock.Now();
    // A new World (or a fresh virtual clock in the same place) starts a new anchor.
    if (&clock != anchoredClock || seconds < lastSeconds) {
        anchoredClock = &clock;
        anchor = std::chrono::system_clock::now();
        anchorSeconds = seconds;
    }
    lastSeconds = seconds;
    return anchor + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(seconds - anchorSeconds));
}

}  // namespace tavlo
