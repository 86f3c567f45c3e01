#pragma once
// Keeps the main camera above and behind the current level's hero at a fixed angle.
// It snaps to a new hero (a new level) and eases after the same one.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace chef {

struct CameraFollowerSettings {
    engine::Vector3 Offset{0, 14, -10};
    float Pitch = 54;           // degrees below the horizon
    float FollowSharpness = 8;  // 1/s; 0 follows rigidly
    // Moved onto the hero every frame (confetti and other effects around him).
    engine::GameObject* HeroAnchor = nullptr;
};

class CameraFollower : public engine::Component {
public:
    using Settings = CameraFollowerSettings;
    explicit CameraFollower(const Settings& settings = {})
        : _settings(settings), _heroAnchor(settings.HeroAnchor) {}

    void Awake() override;
    void LateUpdate() override;

private:
    Settings _settings;
    engine::Ref<engine::Component> _target;
    engine::Ref<engine::GameObject> _heroAnchor;
};

}  // namespace chef
