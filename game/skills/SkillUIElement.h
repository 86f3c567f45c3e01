#pragma once
// One slot of the skill bar: an active-skill or a passive-skill slot. It starts locked
// and is taken by the first skill of its kind picked while it is free; an active slot
// shows its skill's remaining cooldown as a fill over the icon.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace chef {

class SkillBase;

// The parts of a slot, made by its builder.
struct SkillUIElementParts {
    bool IsActiveSkill = true;
    engine::GameObject* ActiveSkillBackground = nullptr;
    engine::GameObject* PassiveSkillBackground = nullptr;
    engine::GameObject* LockContainer = nullptr;
    engine::GameObject* UnlockContainer = nullptr;
    engine::Image* FillImage = nullptr;
    engine::Image* IconImage = nullptr;
};

class SkillUIElement : public engine::Component {
public:
    explicit SkillUIElement(const SkillUIElementParts& parts = {});

    bool IsActiveSkill() const { return _isActiveSkill; }
    bool IsInitialized() const { return _isInitialized; }
    SkillBase* CurrentSkill() const { return _currentSkillBase.Get(); }
    // 0..1 of the cooldown gauge (0 without a fill image).
    float FillAmount() const;

    void InitializeElement(SkillBase& skill);
    // Locked look exactly when `state`.
    void LockElement(bool state);
    void SetBackground(bool isActiveSkill);
    void SetFillAmount(float value);
    void ResetToDefaults();

    void Awake() override;

    // For tests and the debug page: the slot's parts.
    const SkillUIElementParts& Parts() const { return _parts; }

private:
    SkillUIElementParts _parts;
    bool _isActiveSkill = true;
    engine::Ref<engine::GameObject> _activeSkillBackground, _passiveSkillBackground, _lockContainer, _unlockContainer;
    engine::Ref<engine::Image> _fillImage, _iconImage;
    engine::Ref<SkillBase> _currentSkillBase;
    bool _isInitialized = false;
};

}  // namespace chef
