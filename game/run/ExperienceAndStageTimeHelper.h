#pragma once
// The hero's experience curve and the stage length. The curve keeps its last answer
// and grows it when asked about a higher level, so the hero must ask for its levels in
// order (it resets the curve when it starts).
namespace chef {

class ExperienceAndStageTimeHelper {
public:
    // Requirement of `currentLevel`; grows once per call in which the level rises.
    static int GetCurrentRequirement(int currentLevel);
    static void ResetLevel();
    // Seconds of game time of one stage; the same for every chapter.
    static int GetCurrentStageTime(int currentChapter);

    static constexpr int kStartRequirement = 5;
    static constexpr int kStageSeconds = 420;

private:
    static inline int _currentExp = kStartRequirement;
    static inline int _currentLevel = 1;
};

}  // namespace chef
