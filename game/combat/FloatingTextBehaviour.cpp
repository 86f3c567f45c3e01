#include "game/combat/FloatingTextBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

void FloatingTextBehaviour::Awake() { _floatingText = GetComponent<WorldText>(); }

void FloatingTextBehaviour::Start() { _cam.Reset(CameraComponent::Main()); }

void FloatingTextBehaviour::OnEnable() {
    if (!_floatingText) return;
    WorldText* text = _floatingText;
    text->TextColor.a = 1.0f;
    // Only the alpha is tweened, so the colour the spawner writes after activation stays.
    Tweens::To(*text, [text] { return text->TextColor.a; }, [text](float a) { text->TextColor.a = a; }, 0.0f,
               kLifetime);
    Transform& t = GetTransform();
    GameObject* self = &GetGameObject();
    DOLocalMoveY(t, t.LocalPosition().y + kRise, kLifetime).OnComplete([self] { self->SetActive(false); });
}

void FloatingTextBehaviour::OnDisable() {
    if (_floatingText) {
        _floatingText->TextColor = Color::White();
        // A number cut short (by the level's disposal) must not fade its next use.
        Tweens::Kill(_floatingText);
    }
    Tweens::Kill(&GetTransform());
}

void FloatingTextBehaviour::FixedUpdate() {
    CameraComponent* cam = _cam.Get();
    if (!cam) {
        // Made before the camera existed: take it once it does.
        _cam.Reset(CameraComponent::Main());
        if (!(cam = _cam.Get())) return;
    }
    Transform& t = GetTransform();
    const Vector3 forward = cam->GetTransform().Forward();
    // The camera does not turn, so after its first step a number already faces its way;
    // hundreds of numbers are up at once in a big fight. The world rotation is the one
    // Transform::Rotation() gives, without the world matrix it would compose for a number
    // that its rise has moved.
    const Transform* parent = t.Parent();
    const Quaternion rotation = parent ? parent->Rotation() * t.LocalRotation() : t.LocalRotation();
    if (glm::dot(rotation * math::Forward(), forward) > 0.999999f) return;
    t.LookAt(t.Position() + forward);
}

Color DamageTextColor(int damage, const std::array<Color, 5>& colors) {
    // Lower bounds (exclusive) of colours 4, 3, 2 and 1.
    constexpr int kAbove[] = {25, 20, 15, 10};
    for (int i = 0; i < 4; ++i)
        if (damage > kAbove[i]) return colors[static_cast<std::size_t>(4 - i)];
    return colors[0];
}

GameObject* BuildDamageText(Transform* parent) {
    GameObject* object = GameObject::Create("DamageText", parent);
    auto* text = object->AddComponent<WorldText>();
    text->Height = 0.7f;
    text->Bold = true;
    object->AddComponent<FloatingTextBehaviour>();
    return object;
}

void RegisterDamageTextPrefab() { Resources::Register(kDamageTextPrefab, BuildDamageText); }

}  // namespace chef
