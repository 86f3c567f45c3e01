/*
 * Fades one full-screen image between its own colour and the same colour at zero alpha, and
 * reports the end of each fade through a callback. BeginTransition activates the object and fades
 * in; EndTransition fades out and deactivates it. Both share the image and its two colours, which
 * are read on first use.
 */
#include "game/run/CrossfadeBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace chef {

using namespace engine;

void CrossfadeBehaviour::Awake() {
    // BeginTransition sets the flag before it activates the object, so an Awake that runs during
    // that activation leaves the cover showing.
    if (!_triggered) GetGameObject().SetActive(false);
    if (!_instance)
        _instance.Reset(this);
    else if (_instance.Get() != this)
        GameObject::Destroy(&GetGameObject());
}

void CrossfadeBehaviour::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the cover in use.
    if (_instance.Get() == this) _instance.Reset();
}

Image* CrossfadeBehaviour::Image() {
    if (!_image) {
        _image = GetComponent<engine::Image>();
        if (_image) {
            _openColor = _image->GetColor();
            _closeColor = _openColor.WithAlpha(0.0f);
        }
    }
    return _image;
}

namespace {

Tween FadeTo(engine::Image& image, const Color& to, float seconds) {
    engine::Image* target = &image;
    return Tweens::To(
               image, [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); }, to,
               seconds)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Unscaled);
}

}  // namespace

void CrossfadeBehaviour::BeginTransition(std::function<void()> transitionActiveCallback) {
    LogSink::Info("Begin TRANSITION");
    engine::Image* image = Image();
    if (!image) {
        // The callback still runs, so a level change waiting on it goes ahead without a fade.
        _log.Error("The cover has no image");
        if (transitionActiveCallback) transitionActiveCallback();
        return;
    }
    if (Tweens::IsTweening(image)) Tweens::Kill(image, true);
    // Set after the old tween is completed, which would otherwise overwrite this starting colour.
    image->SetColor(_closeColor);
    _triggered = true;
    GetGameObject().SetActive(true);
    FadeTo(*image, _openColor, CrossfadeIn).OnComplete([cb = std::move(transitionActiveCallback)] {
        if (cb) cb();
    });
}

void CrossfadeBehaviour::EndTransition(std::function<void()> transitionCompleteCallback) {
    LogSink::Info("End TRANSITION");
    engine::Image* image = Image();
    if (!image) {
        _log.Error("The cover has no image");
        if (transitionCompleteCallback) transitionCompleteCallback();
        return;
    }
    if (Tweens::IsTweening(image)) Tweens::Kill(image, true);
    // Scaling by alpha keeps the fade speed constant: at alpha 0.5, 0.45 s becomes 0.225 s.
    const float duration = CrossfadeOut * image->Alpha();
    GameObject* cover = &GetGameObject();
    auto finish = [cover, cb = std::move(transitionCompleteCallback)] {
        // Hidden before the callback, so a callback that begins a new transition does not have its
        // cover switched off afterwards.
        cover->SetActive(false);
        if (cb) cb();
    };
    if (duration <= 0.0f) {
        // A transparent cover has nothing to fade: hide it now rather than a frame later.
        image->SetColor(_closeColor);
        finish();
        return;
    }
    FadeTo(*image, _closeColor, duration).OnComplete(std::move(finish));
}

}  // namespace chef
