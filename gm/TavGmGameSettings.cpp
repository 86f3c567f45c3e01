/*
 * Turns GM's JSON object into a settings value and lays such a value over another one. FromJson
 * fills a fresh value through two tolerant readers that skip absent or mistyped keys. CopyFrom
 * then merges by kind: texts when they are present, the version when it is non-zero, switches
 * without condition.
 */
#include "gm/TavGmGameSettings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace tavlo {

namespace {

using nlohmann::json;

void ReadText(const json& object, const char* key, std::optional<std::string>& out) {
    auto it = object.find(key);
    if (it != object.end() && it->is_string()) out = it->get<std::string>();
}

// Takes true or false, or an integer where non-zero means on: 2 gives true, 0 gives false. A
// decimal such as 1.0 or the text "1" leaves `out` as it was.
void ReadSwitch(const json& object, const char* key, bool& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else if (it->is_number_integer()) out = it->get<long long>() != 0;
}

}  // namespace

// appStoreId is set even for an empty argument, so it then counts as a present empty text, not as
// an unset one.
TavGmGameSettings::TavGmGameSettings(std::string appStoreId, bool legacyMarketingEnabled, bool subscriptionEnabled,
                                     bool persistentProgressEnabled)
    : appStoreId(std::move(appStoreId)),
      subscriptionEnabled(subscriptionEnabled),
      legacyMarketingEnabled(legacyMarketingEnabled),
      PersistentProgressEnabled(persistentProgressEnabled) {}

// The getters return references, so an unset text needs an object that outlives the call; the
// static empty string is that object.
const std::string& TavGmGameSettings::Text(const std::optional<std::string>& value) {
    static const std::string kEmpty;
    return value ? *value : kEmpty;
}

std::optional<TavGmGameSettings> TavGmGameSettings::FromJson(std::string_view text) {
    // The false argument turns exceptions off: malformed text comes back as a discarded value,
    // tested on the next line.
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return std::nullopt;
    TavGmGameSettings s;
    ReadText(object, "adjustFirstOpenEvent", s.adjustFirstOpenEvent);
    ReadText(object, "adjustFirstLevelCompletedEvent", s.adjustFirstLevelCompletedEvent);
    ReadText(object, "adjustInterstitialAttemptEvent", s.adjustInterstitialAttemptEvent);
    ReadText(object, "adjustInterstitialShowEvent", s.adjustInterstitialShowEvent);
    ReadText(object, "adjustRewardedShowEvent", s.adjustRewardedShowEvent);
    ReadText(object, "adjustPaymentInitEvent", s.adjustPaymentInitEvent);
    ReadText(object, "adjustGiftEvent", s.adjustGiftEvent);
    if (auto it = object.find("minClientVersion"); it != object.end() && it->is_number())
        s.minClientVersion = it->get<float>();
    ReadText(object, "appStoreId", s.appStoreId);
    ReadSwitch(object, "trackProgress", s.trackProgress);
    ReadSwitch(object, "pushEnabled", s.pushEnabled);
    ReadSwitch(object, "liveTuneEnabled", s.liveTuneEnabled);
    ReadSwitch(object, "subscriptionEnabled", s.subscriptionEnabled);
    ReadSwitch(object, "leaderboardEnabled", s.leaderboardEnabled);
    ReadSwitch(object, "legacyMarketingEnabled", s.legacyMarketingEnabled);
    return s;
}

void TavGmGameSettings::CopyFrom(const TavGmGameSettings& g) {
    auto copyText = [](const std::optional<std::string>& from, std::optional<std::string>& to) {
        if (from) to = from;
    };
    copyText(g.adjustFirstOpenEvent, adjustFirstOpenEvent);
    copyText(g.adjustFirstLevelCompletedEvent, adjustFirstLevelCompletedEvent);
    copyText(g.adjustInterstitialAttemptEvent, adjustInterstitialAttemptEvent);
    copyText(g.adjustInterstitialShowEvent, adjustInterstitialShowEvent);
    copyText(g.adjustRewardedShowEvent, adjustRewardedShowEvent);
    copyText(g.adjustPaymentInitEvent, adjustPaymentInitEvent);
    copyText(g.adjustGiftEvent, adjustGiftEvent);
    copyText(g.appStoreId, appStoreId);
    // Zero stands for "not sent": 0 fails this test and keeps the present minimum, 1.2 passes and
    // replaces it. GM therefore cannot bring a minimum back to 0 through this copy.
    if (std::fabs(g.minClientVersion) > std::numeric_limits<float>::denorm_min()) minClientVersion = g.minClientVersion;
    trackProgress = g.trackProgress;
    pushEnabled = g.pushEnabled;
    liveTuneEnabled = g.liveTuneEnabled;
    subscriptionEnabled = g.subscriptionEnabled;
    leaderboardEnabled = g.leaderboardEnabled;
    legacyMarketingEnabled = g.legacyMarketingEnabled;
}

}  // namespace tavlo
