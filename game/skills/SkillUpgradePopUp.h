#pragma once
// The upgrade popup: the three offered skills on three buttons, with a starter or a
// level-up heading. The game's time scale is 0 while it shows, so its animations run
// on real time. A tap on a button closes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/skills/SkillTypes.h"
#include "navigation/PopupView.h"

namespace engine {
class Text;
}

namespace chef {

class SkillBase;
class SkillUpgradeButtonElement;

class SkillUpgradePopUpParams : public tavlo::PopupParams {
public:
    SkillUpgradePopUpParams(std::string contentType, std::vector<SkillBase*> list, int currentLevel,
                            tavlo::NavigationType navigationType = tavlo::NavigationType::Queue, bool forceShow = false,
                            bool showBackgroundImage = false);

    // The offer, in the order the buttons show it. Skills destroyed meanwhile read null.
    std::vector<engine::Ref<SkillBase>> SkillList;
    // The hero's level.
    int CurrentLevel = 1;
};

struct SkillUpgradePopUpParts {
    std::vector<SkillUpgradeButtonElement*> Elements;
    engine::Text* LevelUpText = nullptr;
    engine::Text* ChooseText = nullptr;
    engine::Text* Text = nullptr;
};

class SkillUpgradePopUp : public tavlo::PopupView {
public:
    static constexpr const char* kContentType = "SkillUpgradePopup";
    static constexpr const char* kPrefabPath = "UI/Popups/SkillUpgradePopup";

    explicit SkillUpgradePopUp(const SkillUpgradePopUpParts& parts = {});

    // The upgrade popup that is open now (active and its buttons live), or null.
    static SkillUpgradePopUp* Active();
    // The skills on the buttons, in screen order.
    std::vector<SkillBase*> Offers() const;
    // Taps button `index` as the player would; false when there is no such live button.
    bool Pick(int index);
    const std::vector<engine::Ref<SkillUpgradeButtonElement>>& Elements() const { return _elements; }
    const SkillUpgradePopUpParts& Parts() const { return _parts; }

    void OnSkillUpgraded(SkillType skillType);

    void Awake() override;
    void OnDestroy() override;

protected:
    using tavlo::PopupView::Open;
    void Open(std::shared_ptr<tavlo::PopupParams> params) override;
    void OpeningAnimation() override;
    void ClosingAnimation() override;

private:
    SkillUpgradePopUpParts _parts;
    std::vector<engine::Ref<SkillUpgradeButtonElement>> _elements;
    engine::Ref<engine::Text> _levelUpText, _chooseText, _text;
    std::shared_ptr<SkillUpgradePopUpParams> _popUpParams;
    engine::EventHandle _selectedHandle;
    bool _buttonsLive = false;
};

// Builds the popup's view (hidden), as the popup manager's content definitions expect
// under SkillUpgradePopUp::kPrefabPath.
engine::GameObject* BuildSkillUpgradePopup(engine::Transform* parent);

}  // namespace chef
