/*
 * Routes the key, the gamepad button and the on-screen button into one switch, ToggleSettings,
 * which closes the settings popup if it is the active one and otherwise tries to open it. Start
 * applies the stored volume and tries to place the button; Update repeats the attempt until the
 * panel's view is there.
 */
#include "game/ui/PauseController.h"

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/TavButton.h"
#include "navigation/ContentTypes.h"
#include "navigation/Nav.h"

namespace chef {

using namespace engine;

void PauseController::ToggleSettings() {
    tavlo::PopupManager* popups = tavlo::Nav::Popup();
    if (!popups) return;
    tavlo::PopupView* active = popups->ActivePopupView();
    if (auto* settings = dynamic_cast<SettingsPopup*>(active)) {
        settings->Resume();
        return;
    }
    if (active || !popups->Definitions().count(SettingsPopup::kContentType)) return;
    popups->Open(SettingsPopup::kContentType, tavlo::NavigationType::Stack);
}

// Read from the popup itself, with no flag kept here that could get out of step with it.
bool PauseController::IsPaused() {
    return SettingsPopup::Active() != nullptr;
}

Button* PauseController::AddSettingsButton(Transform& panel) {
    const Color ink(0.11f, 0.09f, 0.14f, 1.0f);
    Image* face = CreateImage(kSettingsButtonName, &panel, UiSprite::Circle, Color(1.0f, 0.96f, 0.88f, 0.95f),
                              {150, 150});
    RectTransform& rect = face->GetRectTransform();
    // Anchor and pivot both sit at the top-left corner, so the position is the gap between the
    // corners: 40 to the right and 250 down.
    rect.SetAnchor({0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({40, -250});
    // The pause sign: two bars.
    for (float x : {-22.0f, 22.0f}) {
        // Each bar is 26 wide and centred 22 from the middle, so they span -35 to -9 and 9 to 35,
        // with a gap of 18.
        Image* bar = CreateImage("Bar", &face->GetTransform(), UiSprite::RoundedRect, ink, {26, 74});
        bar->SetCornerRadius(8);
        // Presses pass through the bars to the round face, which is the button's target graphic.
        bar->SetRaycastTarget(false);
        bar->GetRectTransform().SetAnchoredPosition({x, 0});
    }
    auto* button = face->GetGameObject().AddComponent<TavButton>();
    button->SetTargetGraphic(face);
    button->OnClick.Subscribe([] { ToggleSettings(); });
    return button;
}

bool PauseController::AttachToInGamePanel() {
    if (_settingsButton) return true;
    tavlo::PanelManager* panels = tavlo::Nav::Panel();
    if (!panels) return false;
    auto& definitions = panels->Definitions();
    auto it = definitions.find(tavlo::GameContentTypes::InGamePanel);
    // An entry may exist with no view in it; that counts as not there yet.
    if (it == definitions.end() || !it->second) return false;
    Transform& panel = it->second->GetTransform();
    _settingsButton.Reset(AddSettingsButton(panel));
    return true;
}

void PauseController::Start() {
    SettingsPopup::ApplyStoredVolume();
    AttachToInGamePanel();
}

void PauseController::Update() {
    // One condition for both inputs, so pressing both in the same frame toggles once and does not
    // open and close.
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start))
        ToggleSettings();
    if (!_settingsButton) AttachToInGamePanel();
}

}  // namespace chef
