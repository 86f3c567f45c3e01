/*
 * Shows the offered skills on the popup's buttons and closes it after one choice. Open fills the
 * buttons and makes them live; a tap or Pick leads through the button to the static selection
 * event, which comes back to OnSkillUpgraded, where the buttons are locked and closing starts. The
 * _buttonsLive flag marks the time between those two points, and Active and Pick both refuse
 * outside it. Callbacks that run later hold a Ref to the popup and do nothing once it is gone.
 */
#include "game/skills/SkillUpgradePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/combat/AutoplayPlayer.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillUpgradeButtonElement.h"
#include "navigation/Nav.h"
#include "navigation/NavUi.h"

namespace chef {

using namespace engine;

SkillUpgradePopUpParams::SkillUpgradePopUpParams(std::string contentType, std::vector<SkillBase*> list,
                                                 int currentLevel, tavlo::NavigationType navigationType, bool forceShow,
                                                 bool showBackgroundImage)
    : tavlo::PopupParams(std::move(contentType), navigationType, forceShow, showBackgroundImage),
      CurrentLevel(currentLevel) {
    // Skills are kept as Refs, so one that is gone by the time Open reads the list counts as
    // missing and its button is hidden.
    for (SkillBase* skill : list) SkillList.emplace_back(skill);
}

SkillUpgradePopUp::SkillUpgradePopUp(const SkillUpgradePopUpParts& parts) : _parts(parts) {}

// Until this has run _elements is empty: Open would fill no button and Pick would refuse any
// index.
void SkillUpgradePopUp::Awake() {
    for (SkillUpgradeButtonElement* element : _parts.Elements) _elements.emplace_back(element);
    _levelUpText.Reset(_parts.LevelUpText);
    _chooseText.Reset(_parts.ChooseText);
    _text.Reset(_parts.Text);
    _selectedHandle = SkillUpgradeButtonElement::OnSkillSelected.Subscribe([this](SkillType t) { OnSkillUpgraded(t); });
}

// The event is static and outlives the popup, while its handler holds a bare this, so it has to be
// removed here.
void SkillUpgradePopUp::OnDestroy() { SkillUpgradeButtonElement::OnSkillSelected.Unsubscribe(_selectedHandle); }

SkillUpgradePopUp* SkillUpgradePopUp::Active() {
    tavlo::PopupManager* popups = tavlo::Nav::Popup();
    auto* popup = popups ? dynamic_cast<SkillUpgradePopUp*>(popups->ActivePopupView()) : nullptr;
    // A popup still shrinking after a choice is in the hierarchy but no longer live, so it does
    // not count as active.
    if (!popup || !popup->GetGameObject().ActiveInHierarchy() || !popup->_buttonsLive) return nullptr;
    return popup;
}

std::vector<SkillBase*> SkillUpgradePopUp::Offers() const {
    std::vector<SkillBase*> out;
    for (auto& element : _elements)
        if (SkillUpgradeButtonElement* e = element.Get(); e && e->GetGameObject().ActiveSelf() && e->Skill())
            out.push_back(e->Skill());
    return out;
}

// Goes through the Button's own press, so a pick takes the same path as a tap; without a Button
// the click handler is called directly. False means that nothing was chosen.
bool SkillUpgradePopUp::Pick(int index) {
    if (!_buttonsLive || index < 0 || index >= static_cast<int>(_elements.size())) return false;
    SkillUpgradeButtonElement* element = _elements[static_cast<std::size_t>(index)].Get();
    if (!element || !element->GetGameObject().ActiveSelf() || !element->Skill()) return false;
    if (engine::Button* button = element->Button()) {
        if (!button->IsInteractable()) return false;
        button->Press();
    } else {
        element->OnButtonClick();
    }
    return true;
}

void SkillUpgradePopUp::Open(std::shared_ptr<tavlo::PopupParams> params) {
    tavlo::PopupView::Open(params);
    auto skillParams = std::dynamic_pointer_cast<SkillUpgradePopUpParams>(params);
    // The cast gives null both for null params and for params of another popup, and then no
    // heading or button is touched.
    if (!skillParams) {
        LogSink::Error("Panel params required");
        return;
    }
    _popUpParams = skillParams;
    // Level 1 shows the choose heading without a number; level 4 shows the level-up heading and a
    // 4 on the badge.
    const bool starter = skillParams->CurrentLevel == 1;
    if (Text* choose = _chooseText.Get()) choose->GetGameObject().SetActive(starter);
    if (Text* levelUp = _levelUpText.Get()) levelUp->GetGameObject().SetActive(!starter);
    if (Text* number = _text.Get()) {
        number->GetGameObject().SetActive(!starter);
        if (!starter) number->SetText(std::to_string(skillParams->CurrentLevel));
    }
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        SkillUpgradeButtonElement* element = _elements[i].Get();
        if (!element) continue;
        // The offer always has three skills; a shorter list hides the spare buttons
        // rather than showing stale ones.
        SkillBase* skill = i < skillParams->SkillList.size() ? skillParams->SkillList[i].Get() : nullptr;
        // The button is switched on before it is filled, because InitializeElement starts its
        // layout routine only on an active element.
        element->GetGameObject().SetActive(skill != nullptr);
        if (!skill) continue;
        element->InitializeElement(*skill);
        // Undoes the lock that OnSkillUpgraded put on the buttons at the last choice.
        if (engine::Button* button = element->Button()) button->SetInteractable(true);
    }
    _buttonsLive = true;
    Canvas::ForceUpdateCanvases();
    // The built-in player, when it runs, taps one of the buttons a moment later.
    std::vector<AutoplayOffer> offers;
    for (SkillBase* skill : Offers()) offers.push_back({skill->SkillData().SkillType(), skill->SkillLevel()});
    // The answer may come after a tap has already chosen; Pick then refuses, as the buttons are no
    // longer live.
    if (!offers.empty())
        AutoplayPlayer::OfferShown(std::move(offers), [self = Ref<SkillUpgradePopUp>(this)](int index) {
            if (SkillUpgradePopUp* popup = self.Get()) popup->Pick(index);
        });
}

// Unscaled time lets the popup grow even while the game's time scale is 0. OnOpened and the close
// button wait for the end of the tween.
void SkillUpgradePopUp::OpeningAnimation() {
    tavlo::navui::TweenScale(*this, 1.0f, 0.3f, tavlo::navui::ScaleEase::OutBack, tavlo::navui::TweenTime::Unscaled,
                             [self = Ref<SkillUpgradePopUp>(this)] {
                                 if (SkillUpgradePopUp* popup = self.Get()) {
                                     popup->OnOpened();
                                     popup->SetCloseButtonVisibility(true);
                                 }
                             });
}

void SkillUpgradePopUp::OnSkillUpgraded(SkillType) {
    // The event reaches this popup even while it is hidden, and a hidden popup has nothing to lock
    // or close.
    if (!GetGameObject().ActiveInHierarchy()) return;
    // One choice per opening: a second tap while the popup shrinks away would level a
    // second skill.
    _buttonsLive = false;
    for (auto& element : _elements)
        if (SkillUpgradeButtonElement* e = element.Get())
            if (engine::Button* button = e->Button()) button->SetInteractable(false);
    ClosePopup();
}

// The popup is really closed when the shrinking ends, so it stays visible for the whole tween.
void SkillUpgradePopUp::ClosingAnimation() {
    tavlo::navui::TweenScale(*this, 0.3f, 0.2f, tavlo::navui::ScaleEase::InBack, tavlo::navui::TweenTime::Unscaled,
                             [self = Ref<SkillUpgradePopUp>(this)] {
                                 if (SkillUpgradePopUp* popup = self.Get()) popup->ClosePopupNow();
                             });
}

}  // namespace chef
