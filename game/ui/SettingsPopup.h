#pragma once
// The settings popup, which is also the game's pause screen: a sound switch, a resume
// button and a quit button. While it is open the game's time stands still; the time
// scale it found is restored when it has closed. Its own animations run in real time
// for that reason.
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/SliderButton.h"
#include "navigation/PopupView.h"

namespace chef {

class SettingsPopup : public tavlo::PopupView {
public:
    static constexpr const char* kContentType = "SettingsPopup";
    static constexpr const char* kPrefabPath = "UI/Popups/SettingsPopup";

    struct Parts {
        SliderButton* audioButton = nullptr;
        engine::Button* resumeButton = nullptr;
        engine::Button* quitButton = nullptr;
    };

    SettingsPopup();
    explicit SettingsPopup(const Parts& parts);

    // The settings popup that is active in the popup manager, or null.
    static SettingsPopup* Active();
    // The master volume that the stored sound setting asks for (at start-up).
    static void ApplyStoredVolume();

    bool OpenPopup(std::shared_ptr<tavlo::PopupParams> params) override;
    void ClosePopup() override { tavlo::PopupView::ClosePopup(); }
    void OnOpened() override;
    void OnClosed() override;

    void ToggleVolume();
    void SetVolume(bool volume);
    // Saves the changed player data and ends the program.
    void Quit();
    // Closes through the popup manager once fully open (as the resume button does).
    void Resume();

    // Opened and not closing: the state in which it may be closed again.
    bool IsFullyOpen() const { return _fullyOpen; }
    SliderButton* AudioButton() const { return _audioButton.Get(); }
    engine::Button* ResumeButton() const { return _resumeButton.Get(); }
    engine::Button* QuitButton() const { return _quitButton.Get(); }

    void Awake() override;
    void OnDestroy() override;

protected:
    void OpeningAnimation() override;
    void ClosingAnimation() override;

private:
    void ReleaseTime();

    engine::Ref<SliderButton> _audioButton;
    engine::Ref<engine::Button> _resumeButton;
    engine::Ref<engine::Button> _quitButton;
    bool _holdsTime = false;
    float _foundTimeScale = 1;
    bool _fullyOpen = false;
};

}  // namespace chef
