#pragma once
// Health bars above the hero and the boss: a flat bar in the world that turns to face
// the camera every fixed step. The bar's fill is a HealthBarImage: a dark back quad and
// a coloured fill quad whose width follows the fill amount from the left end.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class CameraComponent;
}  // namespace engine

namespace chef {

struct HealthBarSettings {
    float Width = 1.4f;  // world units
    float Height = 0.16f;
    engine::Color Fill = engine::Color::FromHex(0x4CD964);
    engine::Color Back = engine::Color(0.1f, 0.1f, 0.12f, 1.0f);
};

class HealthBarImage : public engine::Component {
public:
    using Settings = HealthBarSettings;
    explicit HealthBarImage(const Settings& settings = {}) : _settings(settings) {}

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    engine::MeshRenderer* FillRenderer() const { return _fill.Get(); }

    void Awake() override;

private:
    void Layout();
    Settings _settings;
    float _fillAmount = 1.0f;
    engine::Ref<engine::MeshRenderer> _back;
    engine::Ref<engine::MeshRenderer> _fill;
};

class HealthBarBehaviour : public engine::Component {
public:
    // Tweens the fill to `threshold` (0..1) over `duration` seconds of game time.
    void SetValue(float threshold, float duration);
    HealthBarImage* Image() const { return _healthImage.Get(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<HealthBarImage> _healthImage;
    engine::Ref<engine::CameraComponent> _cam;
};

// A bar object under `parent` at `localPosition` (above a character's head).
HealthBarBehaviour* CreateHealthBar(engine::Transform* parent, const engine::Vector3& localPosition,
                                    const HealthBarSettings& settings = {});

}  // namespace chef
