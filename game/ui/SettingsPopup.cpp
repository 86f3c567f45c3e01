/*
 * Pauses the game while the settings popup is up and lets the player switch the sound, resume or
 * quit. OpenPopup records the time scale and sets it to 0; OnClosed or OnDestroy puts it back. The
 * two tweens call OnOpened and OnClosed when they end, and _fullyOpen marks the span in which
 * Resume is accepted. The switch and ToggleVolume both go through SetVolume, which keeps the
 * stored setting and the master volume in step.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "navigation/Nav.h"
#include "navigation/NavUi.h"

namespace chef {

using namespace engine;

SettingsPopup::SettingsPopup() : SettingsPopup(Parts{}) {}

SettingsPopup::SettingsPopup(const Parts& parts)
    : _audioButton(parts.audioButton), _resumeButton(parts.resumeButton), _quitButton(parts.quitButton) {}

SettingsPopup* SettingsPopup::Active() {
    // The result is null both without a popup manager and when the active popup is of another
    // type.
    tavlo::PopupManager* popups = tavlo::Nav::Popup();
    return popups ? dynamic_cast<SettingsPopup*>(popups->ActivePopupView()) : nullptr;
}

void SettingsPopup::ApplyStoredVolume() {
    Audio::SetMasterVolume(PlayerData::Instance().SoundEnabled() ? 1.0f : 0.0f);
}

void SettingsPopup::Awake() {
    // Each handler captures this Ref and resolves it when the event fires, so one that outlives
    // the popup does nothing.
    const Ref<SettingsPopup> self(this);
    // The switch drives the setting through its on and off events, so setting it to the
    // stored state when the popup opens changes nothing.
    if (SliderButton* audio = _audioButton.Get()) {
        audio->OnSwitchedOn.Subscribe([self] {
            if (SettingsPopup* popup = self.Get()) popup->SetVolume(true);
        });
        audio->OnSwitchedOff.Subscribe([self] {
            if (SettingsPopup* popup = self.Get()) popup->SetVolume(false);
        });
    }
    if (Button* resume = _resumeButton.Get())
        resume->OnClick.Subscribe([self] {
            if (SettingsPopup* popup = self.Get()) popup->Resume();
        });
    if (Button* quit = _quitButton.Get())
        quit->OnClick.Subscribe([self] {
            if (SettingsPopup* popup = self.Get()) popup->Quit();
        });
}

bool SettingsPopup::OpenPopup(std::shared_ptr<tavlo::PopupParams> params) {
    if (SliderButton* audio = _audioButton.Get()) audio->Initialize(PlayerData::Instance().SoundEnabled());
    // If the popup is opened again while it holds time, the scale is already 0, and recording that
    // would leave the game frozen after closing. The first value found, say 1, is kept.
    if (!_holdsTime) {
        _foundTimeScale = Time::TimeScale();
        _holdsTime = true;
    }
    Time::SetTimeScale(0);
    _fullyOpen = false;
    return tavlo::PopupView::OpenPopup(std::move(params));
}

void SettingsPopup::OnOpened() {
    _fullyOpen = true;
    tavlo::PopupView::OnOpened();
}

void SettingsPopup::OnClosed() {
    _fullyOpen = false;
    // Before the managers hear of it: whatever opens next sees the game running again.
    ReleaseTime();
    tavlo::PopupView::OnClosed();
}

void SettingsPopup::ReleaseTime() {
    // Closing and later destruction both come here. The flag lets only the first restore the
    // scale, so a value set in between is not overwritten.
    if (!_holdsTime) return;
    _holdsTime = false;
    Time::SetTimeScale(_foundTimeScale);
}

void SettingsPopup::OnDestroy() {
    // Covers a popup destroyed while open, which would otherwise leave the time scale at 0.
    ReleaseTime();
}

void SettingsPopup::OpeningAnimation() {
    // Unscaled, because OpenPopup has set the time scale to 0 and a scaled tween would not
    // progress.
    tavlo::navui::TweenScale(*this, 1.0f, 0.3f, tavlo::navui::ScaleEase::OutBack,
                             tavlo::navui::TweenTime::Unscaled, [self = Ref<SettingsPopup>(this)] {
                                 if (SettingsPopup* popup = self.Get()) {
                                     popup->OnOpened();
                                     popup->SetCloseButtonVisibility(true);
                                 }
                             });
}

void SettingsPopup::ClosingAnimation() {
    // Cleared as the animation starts, so that a Resume click during the shrink does not ask for a
    // second close.
    _fullyOpen = false;
    tavlo::navui::TweenScale(*this, 0.3f, 0.2f, tavlo::navui::ScaleEase::InBack,
                             tavlo::navui::TweenTime::Unscaled, [self = Ref<SettingsPopup>(this)] {
                                 if (SettingsPopup* popup = self.Get()) {
                                     popup->ContentBase::Close();
                                     popup->OnClosed();
                                 }
                             });
}

void SettingsPopup::ToggleVolume() {
    SetVolume(!PlayerData::Instance().SoundEnabled());
}

void SettingsPopup::SetVolume(bool volume) {
    PlayerData::Instance().SetSoundEnabled(volume);
    Audio::SetMasterVolume(volume ? 1.0f : 0.0f);
}

void SettingsPopup::Resume() {
    if (!_fullyOpen) return;
    if (tavlo::PopupManager* popups = tavlo::Nav::Popup()) popups->Close();
}

void SettingsPopup::Quit() {
    // Saved before the quit is requested, so that changed stats do not depend on what still runs
    // afterwards.
    PlayerStats::SaveDirtyStats();
    if (World* world = World::Current()) world->RequestQuit();
}

}  // namespace chef
