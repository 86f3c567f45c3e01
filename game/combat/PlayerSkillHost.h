#pragma once
// What the hero needs of the skills library, which sits above the combat world: the
// skill controller (a child of the hero) implements PlayerSkillHost, and the upgrade
// buttons raise SkillSelected when the player picks a skill. The hero opens the upgrade
// popup through OpenPopUp after a level-up and stops every skill by deactivating the
// host's object when he dies.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/skills/SkillTypes.h"

namespace chef {

class PlayerSkillHost : public engine::Component {
public:
    // The choice of the skill-upgrade popup; the hero, the skills and the popup listen.
    static inline engine::Event<SkillType> SkillSelected;

    // Pauses the game and queues the upgrade popup (isStarter: the run's first offer).
    virtual void OpenPopUp(bool isStarter) = 0;
};

}  // namespace chef
