#pragma once
// The three hand hints: a pulsing tap, a drag along a path, and a press-and-hold with a
// pulsing press marker.
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/TutorialBase.h"

namespace chef {

class TapTutorial : public TutorialBase {
public:
    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseTime = 0.6f;  // seconds per half pulse at speed 1

    using TutorialBase::TutorialBase;
    void Animate(std::function<void()> onComplete, std::string text, float speedMultiplier) override;

private:
    engine::Vector3 _initialScale{1, 1, 1};
};

class DragTutorial : public TutorialBase {
public:
    static constexpr float kPathTime = 1.0f;  // seconds per run along the path

    DragTutorial(const Parts& parts, std::vector<engine::RectTransform*> pathTransforms);
    void Animate(std::function<void()> onComplete, std::string text, float speedMultiplier) override;

private:
    std::vector<engine::Ref<engine::RectTransform>> _pathTransforms;
};

class HoldTutorial : public TutorialBase {
public:
    static constexpr float kPressScale = 0.9f;
    static constexpr float kMarkerScale = 1.5f;
    static constexpr float kStepTime = 0.9f;     // seconds at speed 1
    static constexpr float kHoldPause = 0.5f;    // seconds
    static constexpr float kReleaseTime = 0.6f;  // seconds at speed 1

    HoldTutorial(const Parts& parts, engine::RectTransform* holdPoint);
    void Animate(std::function<void()> onComplete, std::string text, float speedMultiplier) override;

    engine::Ref<engine::RectTransform> holdPoint;

private:
    engine::Vector3 _initialScale{1, 1, 1};
};

}  // namespace chef
