#pragma once
// The single banner message (the boss's arrival). One banner at a time: a Show while
// one is pulsing is dropped, not queued. Every run start clears it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace chef {

class NotificationBehaviour : public engine::Component {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.5f;  // one way; four of them make two pulses
    static constexpr int kPulseLoops = 4;

    explicit NotificationBehaviour(engine::Text* notificationText = nullptr);

    static NotificationBehaviour* Instance() { return _instance.Get(); }

    void Show(const std::string& text);
    bool CanAnimate() const { return _canAnimate; }
    engine::Text* NotificationText() const { return _notificationText.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGameStarted();

    engine::Ref<engine::Text> _notificationText;
    engine::Vector3 _initialTextPosition{0, 0, 0};
    // UI text goes back to its anchored place, which survives screen-size changes.
    engine::Vector2 _initialAnchoredPosition{0, 0};
    bool _anchored = false;
    bool _canAnimate = true;
    engine::EventHandle _gameStartedHandle;
    static inline engine::Ref<NotificationBehaviour> _instance;
};

}  // namespace chef
