/*
 * Ends the online and offline paths in two stages: listeners hear the outcome at once, then a
 * scheduled step marks the provider initialized and releases the waiting actions.
 */
#include "gm/TavRemoteSettingsProvider.h"

#include "gm/GmSchedule.h"

namespace tavlo {

void TavRemoteSettingsProvider::DoAfterInitialized(std::function<void()> action) {
    if (_isInitialized) {
        action();
        return;
    }
    // The outcome flag is dropped, so the action also runs when no settings were found.
    Initialized.SubscribeOnce([action = std::move(action)](bool) { action(); });
}

void TavRemoteSettingsProvider::SetRemoteSettingsReceived(bool isSuccess) {
    _isRemoteSettingsReceived = isSuccess;
    RemoteSettingsReceived.Raise(isSuccess);
    // Scaled time, so a paused game holds the ready signal back with everything else.
    std::weak_ptr<TavRemoteSettingsProvider> self = weak_from_this();
    gmschedule::AfterFixedStep(
        [self, isSuccess] {
            // The weak reference lets the provider be destroyed while the step waits. A provider
            // not owned by a shared_ptr gives an empty one and never becomes initialized.
            auto provider = self.lock();
            if (!provider) return;
            provider->_isInitialized = true;
            provider->Initialized.Raise(isSuccess);
        },
        "gmRemoteSettingsInitialization", /*ignoreTimeScale=*/false);
}

}  // namespace tavlo
