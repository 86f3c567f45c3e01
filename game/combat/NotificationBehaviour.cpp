/*
 * Shows one pulsing banner text and hides it when the pulse ends. Awake records where the text
 * rests, Show puts it back there before animating, and _canAnimate stays false until the tween
 * completes or a run starts. The latest instance to wake is the one Instance returns.
 */
#include "game/combat/NotificationBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/InGameController.h"

namespace chef {

using namespace engine;

NotificationBehaviour::NotificationBehaviour(Text* notificationText) : _notificationText(notificationText) {}

void NotificationBehaviour::Awake() {
    _instance.Reset(this);
    // The search includes inactive children, so a banner that starts hidden is still found.
    if (!_notificationText) _notificationText.Reset(GetComponentInChildren<engine::Text>(true));
    if (Text* text = _notificationText.Get()) {
        _initialTextPosition = text->GetTransform().Position();
        if (auto* rect = text->GetComponent<RectTransform>()) {
            _initialAnchoredPosition = rect->AnchoredPosition();
            _anchored = true;
        }
    }
}

void NotificationBehaviour::OnDestroy() {
    // A newer banner may have taken over the instance; only the current holder clears it.
    if (_instance.Get() == this) _instance.Reset();
}

void NotificationBehaviour::OnEnable() {
    _gameStartedHandle = InGameController::GameStarted.Subscribe([this] { OnGameStarted(); });
}

void NotificationBehaviour::OnDisable() { InGameController::GameStarted.Unsubscribe(_gameStartedHandle); }

void NotificationBehaviour::Show(const std::string& message) {
    Text* text = _notificationText.Get();
    if (!_canAnimate || !text) return;
    _canAnimate = false;
    text->SetText(message);
    Transform& banner = text->GetTransform();
    auto* rect = _anchored ? text->GetComponent<RectTransform>() : nullptr;
    if (rect)
        rect->SetAnchoredPosition(_initialAnchoredPosition);
    else
        banner.SetPosition(_initialTextPosition);
    text->GetGameObject().SetActive(true);
    Tweens::Kill(&banner);
    banner.SetLocalScale(1.0f);
    // Four yoyo loops of half a second go 1, 1.1, 1, 1.1, 1, so the banner is up for two seconds.
    // An odd loop count would end it enlarged.
    DOScale(banner, kPulseScale, kPulseSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(kPulseLoops, LoopType::Yoyo)
        .OnComplete([this] {
            if (Text* t = _notificationText.Get()) t->GetGameObject().SetActive(false);
            _canAnimate = true;
        });
}

void NotificationBehaviour::OnGameStarted() {
    if (Text* text = _notificationText.Get()) {
        // Ends a pulse left from the previous run, then resets scale, visibility and flag here
        // instead of waiting for its completion.
        Tweens::Kill(&text->GetTransform());
        text->GetTransform().SetLocalScale(1.0f);
        text->GetGameObject().SetActive(false);
    }
    _canAnimate = true;
}

}  // namespace chef
