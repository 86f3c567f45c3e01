/*
 * Draws the stage and level bars and runs the clock that paces a stage. Enabling the bar raises
 * Activated, and a listener is expected to answer with StartStageTimer, whose routine moves the
 * stage bar every frame and calls back at each quarter and at the end. Both bars change through
 * SetFill, which either sets the fill at once or tweens it. Missing images and texts are
 * tolerated.
 */
#include "game/run/TopBarController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/run/ExperienceAndStageTimeHelper.h"

namespace chef {

using namespace engine;

namespace {

// With a stage of 120 seconds the unlocks fall at 30, 60, 90 and 120, so the last one comes as the
// bar fills, one frame before the stage completes.
constexpr float kNewEnemyFraction = 0.25f;  // of the stage time between two unlocks

// Calls onComplete even without an image, so that a caller waiting for the bar to fill is not left
// hanging. The duration matters only with motion.
void SetFill(Image* image, std::function<void()> onComplete, float threshold, bool withMotion, float duration) {
    if (!image) {
        if (onComplete) onComplete();
        return;
    }
    // A tween still running on this image would go on writing its own values over the new one.
    Tweens::Kill(image);
    if (!withMotion) {
        image->SetFillAmount(threshold);
        if (onComplete) onComplete();
        return;
    }
    Tween fill = Tweens::To(
        *image, [image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); }, threshold,
        duration);
    if (onComplete) fill.OnComplete(std::move(onComplete));
}

}  // namespace

TopBarController::TopBarController(const Parts& parts)
    : _stageImage(parts.StageImage),
      _levelImage(parts.LevelImage),
      _chapterText(parts.ChapterText),
      _levelText(parts.LevelText) {}

void TopBarController::OnEnable() { Activated.Raise(); }

void TopBarController::Initialize() { Activated.Raise(); }

void TopBarController::SetStageBarValue(float threshold, bool withMotion, float duration) {
    SetFill(_stageImage.Get(), {}, threshold, withMotion, duration);
}

void TopBarController::SetLevelBarValue(std::function<void()> onComplete, float threshold, bool withMotion,
                                        float duration) {
    SetFill(_levelImage.Get(), std::move(onComplete), threshold, withMotion, duration);
}

void TopBarController::SetStageText(int stage) {
    if (Text* text = _chapterText.Get()) text->SetText("Stage " + std::to_string(stage));
}

void TopBarController::SetLevelText(int level) {
    if (Text* text = _levelText.Get()) text->SetText("Level " + std::to_string(level));
}

float TopBarController::GetLevelBarValue() const {
    Image* image = _levelImage.Get();
    return image ? image->FillAmount() : 0.0f;
}

float TopBarController::GetStageBarValue() const {
    Image* image = _stageImage.Get();
    return image ? image->FillAmount() : 0.0f;
}

// The stage length is read once, here. An earlier timer is stopped first, otherwise two routines
// would move the same bar and both would call back.
void TopBarController::StartStageTimer(std::function<void()> onStageComplete,
                                       std::function<void()> onDifferentEnemyStageComplete) {
    if (_stageRoutine) StopCoroutine(_stageRoutine);
    const float stageTime =
        static_cast<float>(ExperienceAndStageTimeHelper::GetCurrentStageTime(PlayerData::Instance().Stage()));
    _stageRoutine = StartCoroutine(StageTimer(stageTime, std::move(onStageComplete),
                                              std::move(onDifferentEnemyStageComplete))
                                       .Named("TopBarController", "StageTimer"));
}

Routine TopBarController::StageTimer(float stageTime, std::function<void()> onStageComplete,
                                     std::function<void()> onDifferentEnemyStageComplete) {
    const float step = stageTime * kNewEnemyFraction;
    float next = step;
    float elapsed = 0;
    while (elapsed < stageTime) {
        // Scaled frame time: the stage stands still during the skill choice.
        elapsed += Time::DeltaTime();
        SetStageBarValue(elapsed / stageTime, false, 0.1f);
        // At most one unlock is called per frame; if a long frame passes two marks, the second
        // follows on the next pass while the loop still runs.
        if (elapsed >= next) {
            if (onDifferentEnemyStageComplete) onDifferentEnemyStageComplete();
            next += step;
        }
        co_await NextFrame{};
    }
    // Cleared before the callback: if that starts a new timer, StartStageTimer must not stop the
    // routine it is being called from, and the new handle must not be wiped afterwards.
    _stageRoutine = {};
    if (onStageComplete) onStageComplete();
}

}  // namespace chef
