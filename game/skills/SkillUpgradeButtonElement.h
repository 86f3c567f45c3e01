#pragma once
// One button of the upgrade popup: the offered skill's title, icon, next level and
// what that level changes. A tap raises the static selection event that the skills,
// the hero and the popup listen to.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiTypes.h"
#include "game/combat/PlayerSkillHost.h"
#include "game/skills/SkillTypes.h"

namespace engine {
class Button;
class Image;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

namespace chef {

class SkillBase;

struct SkillUpgradeButtonParts {
    engine::Text* TitleText = nullptr;
    engine::Image* IconBgImage = nullptr;
    engine::Image* IconImage = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* Property1Text = nullptr;
    engine::Text* Property2Text = nullptr;
    engine::Sprite ActiveSkillSprite;
    engine::Sprite PassiveSkillSprite;
};

class SkillUpgradeButtonElement : public engine::Component {
public:
    // Raised when any upgrade button is tapped, with the skill it shows. The hero
    // hears it as PlayerSkillHost::SkillSelected: one event under both names.
    static inline engine::Event<SkillType>& OnSkillSelected = PlayerSkillHost::SkillSelected;
    // A choice starts the next step of the services layer's progress tracking (its
    // StartProgress); the program wires it, as it wires the hero's StopProgress.
    static inline std::function<void()> StartProgress;

    explicit SkillUpgradeButtonElement(const SkillUpgradeButtonParts& parts = {});

    void InitializeElement(SkillBase& skill);
    void OnButtonClick();

    SkillBase* Skill() const { return _skillBase.Get(); }
    engine::Button* Button() const { return _button.Get(); }
    const SkillUpgradeButtonParts& Parts() const { return _parts; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine RefreshLayout();
    engine::GameObject* PropertiesObject() const;

    SkillUpgradeButtonParts _parts;
    engine::Ref<engine::Text> _titleText, _levelText, _property1Text, _property2Text;
    engine::Ref<engine::Image> _iconBgImage, _iconImage;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
    engine::Ref<SkillBase> _skillBase;
    engine::EventHandle _clickHandle;
};

}  // namespace chef
