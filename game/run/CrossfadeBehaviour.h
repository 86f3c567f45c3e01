#pragma once
// The full-screen cover that hides every level change. One per application: a second
// copy destroys itself. Fades run on unscaled time, so they play while the game is
// paused, and a new fade first completes the one in progress so the cover never
// carries two tweens.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/TavLog.h"

namespace engine {
class Image;
}

namespace chef {

class CrossfadeBehaviour : public engine::Component {
public:
    static CrossfadeBehaviour* Instance() { return _instance.Get(); }

    // Seconds of the fade to the opaque cover, and of a fade-out from a fully opaque one.
    float CrossfadeIn = 0.35f;
    float CrossfadeOut = 0.45f;

    // The image on this object; the first access takes its colour as the open colour.
    engine::Image* Image();

    // Fades the cover in from transparent; runs the callback once it is opaque.
    void BeginTransition(std::function<void()> transitionActiveCallback = {});
    // Fades the cover out in CrossfadeOut x its present alpha, then hides it and runs
    // the callback (at once when the cover is already transparent).
    void EndTransition(std::function<void()> transitionCompleteCallback = {});

    const engine::Color& OpenColor() const { return _openColor; }
    const engine::Color& CloseColor() const { return _closeColor; }
    bool Triggered() const { return _triggered; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Image* _image = nullptr;
    engine::Color _openColor;
    engine::Color _closeColor;
    bool _triggered = false;
    tavlo::TavLog _log{"CrossfadeBehaviour", tavlo::DebugLevels::Info};
    static inline engine::Ref<CrossfadeBehaviour> _instance;
};

}  // namespace chef
