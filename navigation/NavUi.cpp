#include "navigation/NavUi.h"

#include <cstdlib>

#include "engine/tween/Tweens.h"

#if NAV_HAS_UI
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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

int CanvasSortingOrder(const engine::GameObject& object) {
    const engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
    return canvas ? canvas->SortingOrder() : 0;
}

engine::Ref<engine::Button> ButtonRef(engine::Button* button) { return engine::Ref<engine::Button>(button); }

engine::GameObject& ButtonObject(engine::Button& button) { return button.GetGameObject(); }

std::uint64_t AddClickListener(engine::Button& button, std::function<void()> listener) {
    return button.OnClick.Subscribe(std::move(listener)).id;
}

void RemoveClickListener(engine::Button& button, std::uint64_t id) { button.OnClick.Unsubscribe(engine::EventHandle{id}); }

float ImageAlpha(const engine::Image& image) { return image.Alpha(); }

void SetImageAlpha(engine::Image& image, float alpha) { image.SetAlpha(alpha); }

#else
// Without the UI widgets in the build no button, image or canvas can exist.
int CanvasSortingOrder(const engine::GameObject&) { return 0; }
engine::Ref<engine::Button> ButtonRef(engine::Button*) { return {}; }
engine::GameObject& ButtonObject(engine::Button&) { std::abort(); }
std::uint64_t AddClickListener(engine::Button&, std::function<void()>) { return 0; }
void RemoveClickListener(engine::Button&, std::uint64_t) {}
float ImageAlpha(const engine::Image&) { return 1.0f; }
void SetImageAlpha(engine::Image&, float) {}
#endif

}  // namespace tavlo::navui
