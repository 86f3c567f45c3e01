#include "game/combat/FloatingTextBehaviour.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

// The one watcher of the world's live numbers, on an object of its own that outlives
// scene loads. It turns them after the frame's late updates have placed the camera, and
// only when the camera is another one or has turned since it last did.
class FloatingTextFacing : public Component {
public:
    static void Add(FloatingTextBehaviour& text);
    static void Remove(FloatingTextBehaviour& text);

    void LateUpdate() override;

private:
    static FloatingTextFacing& Watcher();

    // Enabled numbers in any order; a few hundred in a big fight, so the room is kept.
    static inline std::vector<FloatingTextBehaviour*> _live;
    static inline Ref<FloatingTextFacing> _watcher;  // dies with its world
    Ref<CameraComponent> _camera;  // the camera the numbers last faced
    Quaternion _rotation{1, 0, 0, 0};
    // Some number may not face _camera's rotation: one was enabled without a camera,
    // or with a camera that had turned since the last pass.
    bool _stale = true;
};

FloatingTextFacing& FloatingTextFacing::Watcher() {
    if (FloatingTextFacing* watcher = _watcher.Get()) return *watcher;
    GameObject* object = GameObject::Create("FloatingTextFacing");
    object->DontDestroyOnLoad();
    FloatingTextFacing* watcher = object->AddComponent<FloatingTextFacing>();
    _watcher.Reset(watcher);
    return *watcher;
}

void FloatingTextFacing::Add(FloatingTextBehaviour& text) {
    constexpr std::size_t kRoom = 1024;
    if (_live.capacity() < kRoom) _live.reserve(kRoom);
    text._liveIndex = static_cast<int>(_live.size());
    _live.push_back(&text);
    FloatingTextFacing& watcher = Watcher();
    CameraComponent* cam = CameraComponent::Main();
    if (!cam) {
        // Made before the camera existed: the watcher turns it once one does.
        watcher._stale = true;
        return;
    }
    const Quaternion rotation = cam->GetTransform().Rotation();
    if (cam != watcher._camera.Get() || rotation != watcher._rotation) watcher._stale = true;
    text.Face(rotation * math::Forward());
}

void FloatingTextFacing::Remove(FloatingTextBehaviour& text) {
    const int index = text._liveIndex;
    if (index < 0) return;
    FloatingTextBehaviour* last = _live.back();
    _live[static_cast<std::size_t>(index)] = last;
    last->_liveIndex = index;
    _live.pop_back();
    text._liveIndex = -1;
}

void FloatingTextFacing::LateUpdate() {
    CameraComponent* cam = CameraComponent::Main();
    if (!cam) return;
    const Quaternion rotation = cam->GetTransform().Rotation();
    if (!_stale && cam == _camera.Get() && rotation == _rotation) return;
    _camera.Reset(cam);
    _rotation = rotation;
    _stale = false;
    const Vector3 forward = rotation * math::Forward();
    for (FloatingTextBehaviour* text : _live) text->Face(forward);
}

void FloatingTextBehaviour::Awake() { _floatingText = GetComponent<WorldText>(); }

void FloatingTextBehaviour::OnEnable() {
    FloatingTextFacing::Add(*this);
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
    FloatingTextFacing::Remove(*this);
    if (_floatingText) {
        _floatingText->TextColor = Color::White();
        // A number cut short (by the level's disposal) must not fade its next use.
        Tweens::Kill(_floatingText);
    }
    Tweens::Kill(&GetTransform());
}

void FloatingTextBehaviour::Face(const Vector3& forward) {
    Transform& t = GetTransform();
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
