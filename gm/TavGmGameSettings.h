#pragma once
// Per-game switches and values: the local record set on the services controller, and the
// object GM sends in the initialization answer, copied over the local start values.

#include <optional>
#include <string>
#include <string_view>

namespace tavlo {

// The local record of the services controller (a setting of the build).
struct GameSettings {
    std::string AppStoreId;  // the store id on iOS
    bool PersistentProgressEnabled = false;
    // Not settable: always false locally, GM turns them on.
    bool SubscriptionEnabled = false;
    bool LegacyMarketingEnabled = false;
};

class TavGmGameSettings {
public:
    // Used when reading GM's JSON object: every member empty.
    TavGmGameSettings() = default;
    // The start values of the services controller.
    TavGmGameSettings(std::string appStoreId, bool legacyMarketingEnabled, bool subscriptionEnabled,
                      bool persistentProgressEnabled);

    // Reads GM's JSON object text. Keys it lacks (or holds with another type, or as null)
    // leave the member empty. Nothing when the text is not a JSON object.
    static std::optional<TavGmGameSettings> FromJson(std::string_view text);

    // Copies GM's values over these: texts that GM sent (an empty one too), a non-zero
    // minimum client version, and every switch, so a switch GM left out turns off.
    // PersistentProgressEnabled stays the local value.
    void CopyFrom(const TavGmGameSettings& gameSettings);

    const std::string& AdjustFirstOpenEventToken() const { return Text(adjustFirstOpenEvent); }
    const std::string& AdjustFirstLevelCompletedEvent() const { return Text(adjustFirstLevelCompletedEvent); }
    const std::string& AdjustInterstitialAttemptEvent() const { return Text(adjustInterstitialAttemptEvent); }
    const std::string& AdjustInterstitialShowEvent() const { return Text(adjustInterstitialShowEvent); }
    const std::string& AdjustRewardedShowEvent() const { return Text(adjustRewardedShowEvent); }
    const std::string& AdjustPaymentInitEventToken() const { return Text(adjustPaymentInitEvent); }
    const std::string& AdjustGiftEventToken() const { return Text(adjustGiftEvent); }
    float MinClientVersion() const { return minClientVersion; }
    const std::string& AppStoreId() const { return Text(appStoreId); }
    bool TrackProgress() const { return trackProgress; }
    bool PushEnabled() const { return pushEnabled; }
    bool LiveTuneEnabled() const { return liveTuneEnabled; }
    bool SubscriptionEnabled() const { return subscriptionEnabled; }
    bool LeaderboardEnabled() const { return leaderboardEnabled; }
    bool LegacyMarketingEnabled() const { return legacyMarketingEnabled; }

    // The serialized members, under their JSON names. A text that was never set is
    // nothing, which is how CopyFrom tells "not sent" from "sent empty".
    std::optional<std::string> adjustFirstOpenEvent;
    std::optional<std::string> adjustFirstLevelCompletedEvent;
    std::optional<std::string> adjustInterstitialAttemptEvent;
    std::optional<std::string> adjustInterstitialShowEvent;
    std::optional<std::string> adjustRewardedShowEvent;
    std::optional<std::string> adjustPaymentInitEvent;
    std::optional<std::string> adjustGiftEvent;
    float minClientVersion = 0;
    std::optional<std::string> appStoreId;
    bool trackProgress = false;
    bool pushEnabled = false;
    bool liveTuneEnabled = false;
    bool subscriptionEnabled = false;
    bool leaderboardEnabled = false;
    bool legacyMarketingEnabled = false;

    // From the local record only; handed to the progress tracker.
    bool PersistentProgressEnabled = false;

private:
    static const std::string& Text(const std::optional<std::string>& value);
};

}  // namespace tavlo
