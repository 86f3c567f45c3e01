#pragma once
// Opens and closes the settings popup as the game's pause screen: from the settings
// button on the in-game panel, the escape key and a controller's Start button.
//
// The escape key never goes through Nav::HandleEscapeButton here. That rule sends every
// panel but "MainMenuPanel" home to it, and this game has no main-menu panel: the
// change would close the in-game or results panel and open nothing, leaving the run
// without a panel. So escape is the pause toggle, and leaving the game is the quit
// button of the pause screen.
//
// While another popup is open (the skill choice, which pauses the game itself) the
// pause screen does not open; a press during its grow or shrink animation is ignored.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace tavlo {
class PanelView;
}

namespace chef {

class PauseController : public engine::Component {
public:
    static constexpr const char* kSettingsButtonName = "SettingsButton";

    // Opens the settings popup, or closes it when it is fully open. Nothing when the
    // popup manager or the popup's definition is missing, or another popup is open.
    static void ToggleSettings();
    static bool IsPaused();

    // A round pause button in the top-left corner of `panel`, opening the settings popup.
    static engine::Button* AddSettingsButton(engine::Transform& panel);
    // Adds the button to the "InGamePanel" view once; false while there is none.
    bool AttachToInGamePanel();
    engine::Button* SettingsButton() const { return _settingsButton.Get(); }

    // The stored sound setting is loaded by now: the master volume follows it.
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Button> _settingsButton;
};

}  // namespace chef
