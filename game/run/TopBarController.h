#pragma once
// The in-game panel's top bar: the stage with a bar that fills over the stage time, and
// the hero's level with a bar that fills with experience. Its stage timer runs as a
// routine on the bar, on scaled time, so it stands still while the skill choice pauses
// the game and stops when the panel closes.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace chef {

class TopBarController : public engine::Component {
public:
    struct Parts {
        engine::Image* StageImage = nullptr;
        engine::Image* LevelImage = nullptr;
        engine::Text* ChapterText = nullptr;
        engine::Text* LevelText = nullptr;
    };
    TopBarController() = default;
    explicit TopBarController(const Parts& parts);

    // Raised whenever the bar is enabled and by Initialize().
    engine::Event<> Activated;

    void SetStageBarValue(float threshold, bool withMotion, float duration);
    void SetLevelBarValue(std::function<void()> onComplete, float threshold, bool withMotion, float duration);
    void SetStageText(int stage);
    void SetLevelText(int level);
    float GetLevelBarValue() const;
    float GetStageBarValue() const;
    // Calls onDifferentEnemyStageComplete at every quarter of the stage time and
    // onStageComplete the frame after the bar is full.
    void StartStageTimer(std::function<void()> onStageComplete, std::function<void()> onDifferentEnemyStageComplete);
    void Initialize();

    engine::Text* ChapterText() const { return _chapterText.Get(); }
    engine::Text* LevelText() const { return _levelText.Get(); }

    void OnEnable() override;

private:
    engine::Routine StageTimer(float stageTime, std::function<void()> onStageComplete,
                               std::function<void()> onDifferentEnemyStageComplete);

    engine::Ref<engine::Image> _stageImage;
    engine::Ref<engine::Image> _levelImage;
    engine::Ref<engine::Text> _chapterText;
    engine::Ref<engine::Text> _levelText;
    engine::RoutineHandle _stageRoutine;
};

}  // namespace chef
