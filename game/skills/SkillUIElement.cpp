/*
 * Switches the parts of one slot between its locked and its taken look. InitializeElement ties the
 * slot to a skill and marks it taken; ResetToDefaults undoes both, which makes the slot free
 * again. Each part is checked before use, so a slot built without some of them still works, just
 * without that part of the display.
 */
#include "game/skills/SkillUIElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/skills/SkillBase.h"

namespace chef {

using namespace engine;

// The parts are taken at once, not on the first frame: the bar may reset its slots
// before they wake when the panel is shown for the first time.
SkillUIElement::SkillUIElement(const SkillUIElementParts& parts)
    : _parts(parts),
      _isActiveSkill(parts.IsActiveSkill),
      _activeSkillBackground(parts.ActiveSkillBackground),
      _passiveSkillBackground(parts.PassiveSkillBackground),
      _lockContainer(parts.LockContainer),
      _unlockContainer(parts.UnlockContainer),
      _fillImage(parts.FillImage),
      _iconImage(parts.IconImage) {}

void SkillUIElement::Awake() { SetBackground(_isActiveSkill); }

float SkillUIElement::FillAmount() const {
    Image* fill = _fillImage.Get();
    return fill ? fill->FillAmount() : 0.0f;
}

void SkillUIElement::SetBackground(bool isActiveSkill) {
    if (GameObject* active = _activeSkillBackground.Get()) active->SetActive(isActiveSkill);
    if (GameObject* passive = _passiveSkillBackground.Get()) passive->SetActive(!isActiveSkill);
    // A passive slot shows no cooldown, so the fill's whole object is switched off.
    if (Image* fill = _fillImage.Get()) fill->GetGameObject().SetActive(isActiveSkill);
}

void SkillUIElement::InitializeElement(SkillBase& skill) {
    _currentSkillBase.Reset(&skill);
    if (Image* icon = _iconImage.Get()) icon->SetSprite(skill.SkillData().Icon());
    LockElement(false);
    SetFillAmount(0);
    _isInitialized = true;
}

void SkillUIElement::LockElement(bool state) {
    if (GameObject* locked = _lockContainer.Get()) locked->SetActive(state);
    if (GameObject* unlocked = _unlockContainer.Get()) unlocked->SetActive(!state);
}

void SkillUIElement::SetFillAmount(float value) {
    if (Image* fill = _fillImage.Get()) fill->SetFillAmount(value);
}

// The old icon and fill amount stay on the images, hidden with the unlocked container, until
// InitializeElement overwrites them.
void SkillUIElement::ResetToDefaults() {
    LockElement(true);
    _currentSkillBase.Reset();
    _isInitialized = false;
}

}  // namespace chef
