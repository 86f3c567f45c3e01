#pragma once
// Calls the run cycle makes into parts that sit beside it rather than below it: the
// tutorial hints of the meta UI and the analytics fan-out. The program wires them when
// it builds the scene; an unwired hook is skipped.
#include <functional>

namespace chef {

struct RunHooks {
    // Hides any tutorial hint when a run ends.
    static inline std::function<void()> StopActiveTutorial;
    // The first-level-completed analytics event, once, after the first run.
    static inline std::function<void()> ReportFirstLevelCompleted;
};

}  // namespace chef
