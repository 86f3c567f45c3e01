#include "navigation/NavUi.h"

#include <cstdlib>

#include "engine/tween/Tweens.h"

#if __has_include("engine/ui/Button.h")
#define NAV_HAS_UI 1
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#else
#define NAV_HAS_UI 0
#endif

namespace tavlo::navui {

void TweenScale(engine::Component& owner, float to, float seconds, ScaleEase ease, TweenTime time,
                std::function<void()> onComplete) {
    engine::DOScale(owner.GetTransform(), to, seconds)
        .SetEase(ease == ScaleEase::OutBack ? engine::Ease::OutBack : engine::Ease::InBack)
        .SetUpdate(time == TweenTime::Unscaled ? engine::UpdateType::Unscaled : engine::UpdateType::Normal)
        .OnComplete(std::move(onComplete));
}

#if NAV_HAS_UI
#error "wire the UI widgets"
#else
// Until the UI widgets are in the tree no button, image or canvas can exist.
int CanvasSortingOrder(const engine::GameObject&) { return 0; }
engine::Ref<engine::Button> ButtonRef(engine::Button*) { return {}; }
engine::GameObject& ButtonObject(engine::Button&) { std::abort(); }
std::uint64_t AddClickListener(engine::Button&, std::function<void()>) { return 0; }
void RemoveClickListener(engine::Button&, std::uint64_t) {}
float ImageAlpha(const engine::Image&) { return 1.0f; }
void SetImageAlpha(engine::Image&, float) {}
#endif

}  // namespace tavlo::navui
