#pragma once
// The skill bar of the in-game panel: a fixed row of slots, each for an active or a
// passive skill. The number of slots of each kind limits how many different skills of
// that kind the hero can own in a run.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace chef {

class SkillBase;
class SkillUIElement;

class SkillUIController : public engine::Component {
public:
    explicit SkillUIController(std::vector<SkillUIElement*> elements = {});
    void SetElements(std::vector<SkillUIElement*> elements);
    std::vector<SkillUIElement*> Elements() const;

    // The first free slot of the skill's kind, now holding the skill; null (and the
    // error line "Full") when none is free.
    SkillUIElement* OpenSkill(SkillBase& skill);
    bool HaveSpaceFor(bool isActiveSkill) const;
    void ResetAll();

    // Every run starts with an empty bar: the panel is enabled once per run.
    void OnEnable() override;

private:
    std::vector<engine::Ref<SkillUIElement>> _elements;
};

// Builds the bar under `parent` (a UI object of the in-game panel): one slot per entry
// of `slots` (true: an active slot), in bar order, centred at the bottom of the parent.
SkillUIController* BuildSkillBar(engine::Transform& parent, const std::vector<bool>& slots);

}  // namespace chef
