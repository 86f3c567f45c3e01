#include "game/run/ExperienceAndStageTimeHelper.h"

namespace chef {

namespace {

// Growth of the requirement per level, by the level reached: doubling through level
// 4, then +24 % through level 15, then flat.
struct Growth {
    int upToLevel;
    float factor;
};
constexpr Growth kGrowth[] = {{4, 2.0f}, {15, 1.24f}};

}  // namespace

int ExperienceAndStageTimeHelper::GetCurrentRequirement(int currentLevel) {
    if (currentLevel > _currentLevel) {
        _currentLevel = currentLevel;
        for (const Growth& g : kGrowth) {
            if (currentLevel <= g.upToLevel) {
                // Single-precision product truncated toward zero: 40 * 1.24 gives 49.
                const float grown = static_cast<float>(_currentExp) * g.factor;
                _currentExp = static_cast<int>(grown);
                break;
            }
        }
    }
    return _currentExp;
}

void ExperienceAndStageTimeHelper::ResetLevel() {
    _currentLevel = 1;
    _currentExp = kStartRequirement;
}

int ExperienceAndStageTimeHelper::GetCurrentStageTime(int) { return kStageSeconds; }

}  // namespace chef
