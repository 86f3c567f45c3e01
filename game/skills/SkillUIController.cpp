/*
 * Hands the bar's slots out to skills, first free slot first within each kind. Whether a slot is
 * free is kept in the slot itself, so this component holds just references in bar order, and
 * ResetAll makes the slots free again. HaveSpaceFor makes the same test as OpenSkill without
 * taking the slot.
 */
#include "game/skills/SkillUIController.h"

#include "engine/core/LogSink.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillUIElement.h"

namespace chef {

using namespace engine;

SkillUIController::SkillUIController(std::vector<SkillUIElement*> elements) { SetElements(std::move(elements)); }

void SkillUIController::SetElements(std::vector<SkillUIElement*> elements) {
    _elements.clear();
    for (SkillUIElement* element : elements) _elements.emplace_back(element);
}

std::vector<SkillUIElement*> SkillUIController::Elements() const {
    std::vector<SkillUIElement*> out;
    for (auto& element : _elements)
        if (SkillUIElement* e = element.Get()) out.push_back(e);
    return out;
}

void SkillUIController::OnEnable() { ResetAll(); }

SkillUIElement* SkillUIController::OpenSkill(SkillBase& skill) {
    for (auto& ref : _elements) {
        SkillUIElement* element = ref.Get();
        // Slots of the other kind are passed over: with active, active, passive all free, a
        // passive skill takes the third slot.
        if (!element || element->IsInitialized() || element->IsActiveSkill() != skill.SkillData().IsActiveSkill())
            continue;
        element->InitializeElement(skill);
        return element;
    }
    LogSink::Error("Full");
    return nullptr;
}

bool SkillUIController::HaveSpaceFor(bool isActiveSkill) const {
    for (auto& ref : _elements)
        if (SkillUIElement* e = ref.Get(); e && !e->IsInitialized() && e->IsActiveSkill() == isActiveSkill) return true;
    return false;
}

void SkillUIController::ResetAll() {
    for (auto& ref : _elements)
        if (SkillUIElement* e = ref.Get()) e->ResetToDefaults();
}

}  // namespace chef
