#pragma once
// The views' scale tweens and the popup manager's canvas order, kept in one place.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tavlo::navui {

// Sorting order of the canvas on `object`; 0 without a canvas.
int CanvasSortingOrder(const engine::GameObject& object);

enum class ScaleEase { OutBack, InBack };
enum class TweenTime { Scaled, Unscaled };
// Tweens the owner's local scale to `to` on all axes (tween time scale 1); onComplete
// runs at the end. The tween dies with the owner's object, without calling onComplete.
void TweenScale(engine::Component& owner, float to, float seconds, ScaleEase ease, TweenTime time,
                std::function<void()> onComplete);

}  // namespace tavlo::navui
