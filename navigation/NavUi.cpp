/*
 * Reads a canvas's sorting order and builds the views' scale tween from the caller's choice of
 * ease and clock.
 */
#include "navigation/NavUi.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace tavlo::navui {

int CanvasSortingOrder(const engine::GameObject& object) {
    const engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
    return canvas ? canvas->SortingOrder() : 0;
}

void TweenScale(engine::Component& owner, float to, float seconds, ScaleEase ease, TweenTime time,
                std::function<void()> onComplete) {
    // Anything but OutBack becomes InBack, and anything but Unscaled becomes Normal, so a new enum
    // value needs its own branch here.
    engine::DOScale(owner.GetTransform(), to, seconds)
        .SetEase(ease == ScaleEase::OutBack ? engine::Ease::OutBack : engine::Ease::InBack)
        .SetUpdate(time == TweenTime::Unscaled ? engine::UpdateType::Unscaled : engine::UpdateType::Normal)
        .OnComplete(std::move(onComplete));
}

}  // namespace tavlo::navui
