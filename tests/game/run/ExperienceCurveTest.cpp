// The experience curve and the stage length.
#include <gtest/gtest.h>

#include "game/run/ExperienceAndStageTimeHelper.h"

namespace {

using chef::ExperienceAndStageTimeHelper;

TEST(ExperienceCurve, RequirementsFollowTheTableWhenAskedInOrder) {
    // The helper keeps its requirement in static state, so whatever an earlier test reached would
    // otherwise carry over into the first value here.
    ExperienceAndStageTimeHelper::ResetLevel();
    const int table[] = {5, 10, 20, 40, 49, 60, 74, 91, 112, 138, 171, 212, 262, 324, 401, 401, 401, 401, 401, 401};
    // Ascending order matters: each new highest level grows the value held so far, so 5 becomes
    // 10, then 20, then 40. From level 15 on the requirement stays at 401.
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(level), table[level - 1]) << "level " << level;
}

TEST(ExperienceCurve, AskingAgainOrLowerChangesNothingAndResetStartsOver) {
    ExperienceAndStageTimeHelper::ResetLevel();
    EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(2), 10);
    EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(2), 10);
    EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(1), 10);
    // A jump grows the requirement once, whatever its size, by the rule of the level reached.
    EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(9), 12);
    // Without the reset, level 1 would answer with the 12 still held, just as it answered 10
    // above.
    ExperienceAndStageTimeHelper::ResetLevel();
    EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentRequirement(1), 5);
}

TEST(ExperienceCurve, EveryStageLastsSevenMinutes) {
    for (int chapter : {0, 1, 2, 50}) EXPECT_EQ(ExperienceAndStageTimeHelper::GetCurrentStageTime(chapter), 420);
}

}  // namespace
