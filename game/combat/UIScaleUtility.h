#pragma once
// Scales a UI element for screens whose aspect differs from the reference phone
// screen: factor = screen aspect / reference aspect, limited to 0.5..ClampScale.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace chef {

class UIScaleUtility : public engine::Component {
public:
    struct Settings {
        engine::Vector2 ReferenceResolution{1125, 2436};
        float ClampScale = 1.7f;
        // Scale `Content` (the first child when unset) instead of this object.
        bool ScaleContent = false;
        engine::Transform* Content = nullptr;
    };
    UIScaleUtility() = default;
    explicit UIScaleUtility(const Settings& settings)
        : _referenceResolution(settings.ReferenceResolution),
          _clampScale(settings.ClampScale),
          _scaleContent(settings.ScaleContent),
          _content(settings.Content ? &settings.Content->GetGameObject() : nullptr) {}

    static float Factor(engine::Vector2 screen, engine::Vector2 reference, float clampScale);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transform* Target();

    engine::Vector2 _referenceResolution{1125, 2436};
    float _clampScale = 1.7f;
    bool _scaleContent = false;
    engine::Ref<engine::GameObject> _content;
    engine::Vector3 _initScale{1, 1, 1};
    engine::Ref<engine::GameObject> _scaled;
};

}  // namespace chef
