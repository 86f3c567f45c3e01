/*
 * Draws a bar from two quads and keeps it turned the camera's way. CreateHealthBar puts both
 * components on one object. SetValue tweens the fill amount, and each step goes through
 * SetFillAmount, which calls Layout to resize the fill quad.
 */
#include "game/combat/HealthBarBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

void HealthBarImage::Awake() {
    // The quads face -Z, towards a camera whose forward the bar copies.
    GameObject* back = GameObject::Create("Back", &GetTransform());
    back->GetTransform().SetLocalScale(Vector3{_settings.Width, _settings.Height, 1});
    _back.Reset(back->AddComponent<MeshRenderer>(MeshId::Quad, _settings.Back, MaterialFlags::Unlit | MaterialFlags::NoFog));
    GameObject* fill = GameObject::Create("Fill", &GetTransform());
    _fill.Reset(fill->AddComponent<MeshRenderer>(MeshId::Quad, _settings.Fill, MaterialFlags::Unlit | MaterialFlags::NoFog));
    Layout();
}

void HealthBarImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    Layout();
}

void HealthBarImage::Layout() {
    MeshRenderer* fill = _fill.Get();
    // Before Awake there is no fill quad; the amount is kept and Awake's own Layout call applies
    // it.
    if (!fill) return;
    // With the default 1.4 by 0.16 bar the inset is 0.032 and the full width 1.336. At half fill
    // the width is 0.668 and the centre sits at x = -0.334, so the left end stays at -0.668.
    const float inset = _settings.Height * 0.2f;
    const float full = std::max(0.0f, _settings.Width - 2 * inset);
    const float width = full * _fillAmount;
    Transform& t = fill->GetTransform();
    // Slightly towards the camera so the fill never fights the back for depth.
    t.SetLocalPosition(Vector3{-full * 0.5f + width * 0.5f, 0, -0.01f});
    // The x scale stays above zero; an empty bar is hidden by disabling its renderer instead.
    t.SetLocalScale(Vector3{std::max(width, 1e-4f), _settings.Height - 2 * inset, 1});
    fill->SetEnabled(_fillAmount > 0.0f);
}

void HealthBarBehaviour::Awake() {
    if (!_healthImage) _healthImage.Reset(GetComponentInChildren<HealthBarImage>(true));
}

void HealthBarBehaviour::Start() { _cam.Reset(CameraComponent::Main()); }

void HealthBarBehaviour::SetValue(float threshold, float duration) {
    HealthBarImage* image = _healthImage.Get();
    if (!image) return;
    // An earlier tween still running would keep writing the fill amount against the new one.
    Tweens::Kill(image);
    Tweens::To(
        *image, [image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
        std::clamp(threshold, 0.0f, 1.0f), duration);
}

void HealthBarBehaviour::FixedUpdate() {
    CameraComponent* cam = _cam.Get();
    if (!cam) {
        // Made before the camera existed: take it once it does.
        _cam.Reset(CameraComponent::Main());
        if (!(cam = _cam.Get())) return;
    }
    Transform& t = GetTransform();
    t.LookAt(t.Position() + cam->GetTransform().Forward());
}

HealthBarBehaviour* CreateHealthBar(Transform* parent, const Vector3& localPosition,
                                    const HealthBarSettings& settings) {
    GameObject* bar = GameObject::Create("HealthBar", parent);
    bar->GetTransform().SetLocalPosition(localPosition);
    // The image is added first so that the behaviour's Awake can find it.
    bar->AddComponent<HealthBarImage>(settings);
    return bar->AddComponent<HealthBarBehaviour>();
}

}  // namespace chef
