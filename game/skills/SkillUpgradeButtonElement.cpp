/*
 * Fills one button of the upgrade popup from a skill and turns a tap into the shared selection
 * event. Awake takes the parts into references and subscribes to the Button, so it has to run
 * before InitializeElement can show anything. InitializeElement previews the level after the
 * skill's current one, and a tap then reports the type of the skill last given to it. The two
 * property lines share a parent object, which is hidden when the button is disabled and shown when
 * it is filled again.
 */
#include "game/skills/SkillUpgradeButtonElement.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/skills/SkillBase.h"

namespace chef {

using namespace engine;

namespace {

// Titles are upper-cased the way the "en-US" culture does it; the titles are ASCII.
std::string UpperInvariant(std::string text) {
    // std::toupper is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

SkillUpgradeButtonElement::SkillUpgradeButtonElement(const SkillUpgradeButtonParts& parts) : _parts(parts) {}

void SkillUpgradeButtonElement::Awake() {
    _titleText.Reset(_parts.TitleText);
    _iconBgImage.Reset(_parts.IconBgImage);
    _iconImage.Reset(_parts.IconImage);
    _levelText.Reset(_parts.LevelText);
    _property1Text.Reset(_parts.Property1Text);
    _property2Text.Reset(_parts.Property2Text);
    _button.Reset(GetComponent<engine::Button>());
    if (Text* second = _property2Text.Get())
        if (Transform* parent = second->GetTransform().Parent())
            _layoutGroup.Reset(parent->GetGameObject().GetComponentInParent<VerticalLayoutGroup>());
    if (engine::Button* button = _button.Get())
        _clickHandle = button->OnClick.Subscribe([this] { OnButtonClick(); });
}

// The click handler captured a bare this, so it must be taken off before the element goes, or a
// later press would call into a dead object.
void SkillUpgradeButtonElement::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->OnClick.Unsubscribe(_clickHandle);
}

GameObject* SkillUpgradeButtonElement::PropertiesObject() const {
    Text* second = _property2Text.Get();
    Transform* parent = second ? second->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

void SkillUpgradeButtonElement::OnDisable() {
    if (GameObject* properties = PropertiesObject()) properties->SetActive(false);
}

void SkillUpgradeButtonElement::InitializeElement(SkillBase& skill) {
    _skillBase.Reset(&skill);
    const chef::SkillData& data = skill.SkillData();
    if (Text* title = _titleText.Get()) title->SetText(UpperInvariant(data.Title()));
    if (Image* icon = _iconImage.Get()) icon->SetSprite(data.Icon());
    if (Text* level = _levelText.Get()) level->SetText("LVL " + std::to_string(skill.SkillLevel() + 1));
    if (Image* bg = _iconBgImage.Get()) bg->SetSprite(data.IsActiveSkill() ? _parts.ActiveSkillSprite : _parts.PassiveSkillSprite);

    // A skill at level 2 reads the entry for level 3, in step with the "LVL 3" written above.
    const UpgradeDataClass* next = EntryAtLevel(data.UpgradeData(), skill.SkillLevel() + 1);
    Text* first = _property1Text.Get();
    Text* second = _property2Text.Get();
    GameObject* properties = PropertiesObject();
    // At level 0 there is no earlier value to compare with, so an active skill shows its
    // description and a passive one its initial property. One line is enough, and the layout
    // refresh below is skipped.
    if (skill.SkillLevel() == 0) {
        if (first) {
            if (data.IsActiveSkill())
                first->SetText(data.Description());
            else if (next && !next->DataList.empty())
                first->SetText(skill.GetInitialPassiveSkillPropertyString(next->DataList[0].Type, data.IsPercentage()));
        }
        if (second) second->GetGameObject().SetActive(false);
        if (properties) properties->SetActive(true);
        return;
    }
    // Without data for the next level the column is left as it is: hidden, if the button was
    // disabled since it was last filled.
    if (!next || next->DataList.empty()) return;
    if (first) first->SetText(skill.GetPropertyString(next->DataList[0].Type, data.IsPercentage()));
    const bool two = next->DataList.size() >= 2;
    if (second) {
        if (two) second->SetText(skill.GetPropertyString(next->DataList[1].Type, data.IsPercentage()));
        second->GetGameObject().SetActive(two);
    }
    if (properties) properties->SetActive(true);
    if (IsActiveAndEnabled()) StartCoroutine(std::move(RefreshLayout()).Named("SkillUpgradeButtonElement", "RefreshLayout"));
}

Routine SkillUpgradeButtonElement::RefreshLayout() {
    // The second line may have just appeared or gone: let the group settle for one frame
    // end, then lay the column out at once.
    if (VerticalLayoutGroup* group = _layoutGroup.Get()) group->SetEnabled(false);
    // The group is looked up again after the wait, not kept across it, since it may have been
    // destroyed in the meantime.
    co_await WaitForEndOfFrame{};
    if (VerticalLayoutGroup* group = _layoutGroup.Get()) {
        group->SetEnabled(true);
        if (auto* rect = group->GetGameObject().GetComponent<RectTransform>()) group->Apply(*rect);
    }
}

void SkillUpgradeButtonElement::OnButtonClick() {
    SkillBase* skill = _skillBase.Get();
    if (!skill) return;
    // The flag is set before the event goes out, so listeners that read it already see the first
    // choice as made. StartProgress runs after the listeners and may be unset.
    if (!PlayerData::Instance().IsFirstSkillSelected()) PlayerData::Instance().SetIsFirstSkillSelected(true);
    if (OnSkillSelected.HasSubscribers()) OnSkillSelected.Raise(skill->SkillData().SkillType());
    if (StartProgress) StartProgress();
}

}  // namespace chef
