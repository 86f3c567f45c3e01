/*
 * Settles who this install is and keeps the client's lasting values in the preferences store. The
 * constructor fixes the device id, reads the device facts, records a first launch and then asks
 * for the advertising id, whose answer comes back through OnAdvertisingIdReceived. The static
 * accessors go straight to the store through the small text, date and flag helpers, so no copy has
 * to be kept in step. Nothing here saves the store to disk; the controller does that right after
 * construction.
 */
#include "gm/TavGmConfig.h"

#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "foundation/DeviceUtility.h"
#include "gm/GmText.h"
#include "gm/TavGm.h"

namespace tavlo {

namespace {

using engine::Prefs;

// Only a missing key reads as nothing. A text cleared through WriteText still has its key and
// reads back as an empty string, so a caller asking for "no value" must test both, as
// GetNonEmptyRefSource does.
std::optional<std::string> ReadText(const char* key) {
    if (!Prefs::HasKey(key)) return std::nullopt;
    return Prefs::GetString(key);
}

// A cleared text is stored empty: the client never deletes its keys.
void WriteText(const char* key, const std::optional<std::string>& value) { Prefs::SetString(key, value.value_or("")); }

// The fallback is not written back, so while the date is missing or unreadable each read gives the
// current time again, and UserAge stays at 0.
UtcTime ReadDate(const char* key) {
    if (Prefs::HasKey(key)) {
        if (auto date = ParseStoredDate(Prefs::GetString(key))) return *date;
    }
    return GmClock::UtcNow();
}

// Only a stored 1 counts as true; a missing key or another number is false.
bool ReadFlag(const char* key) { return Prefs::GetInt(key, 0) == 1; }
void WriteFlag(const char* key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

constexpr const char* kLimitedAdvertisingId = "00000000-0000-0000-0000-000000000000";

}  // namespace

TavGmConfig::TavGmConfig(int gameId, std::string secretKey) : _gameId(gameId), _secretKey(std::move(secretKey)) {
    // A saved id wins over the one the device reports, so the install keeps its identity across
    // launches even if the device's answer changes later.
    _deviceId = SavedDeviceId();
    if (_deviceId.empty()) {
        _deviceId = DeviceUtility::GetDeviceUniqueId();
        SetSavedDeviceId(_deviceId);
    }
    _language = engine::Device::SystemLanguage();
    _deviceModel = DeviceUtility::GetDeviceModel();
    _deviceOs = DeviceUtility::GetDeviceOs();

    // The key's presence is the mark, not its value, which is 0. The launch date is written only
    // in this branch, so later sessions keep counting UserAge from the first one.
    if (Prefs::HasKey(IsFirstTimeKey)) {
        _isFirstSession = false;
    } else {
        _isFirstSession = true;
        Prefs::SetInt(IsFirstTimeKey, 0);
        SetInitialLaunchTime(GmClock::UtcNow());
    }
    // Comes last because a non-empty id is handled inside this call: it is stored and
    // AdvertisingIdReceived is raised before the constructor returns. The controller passes the
    // object to TavGm::Initialize only afterwards, so such handlers cannot yet reach it through
    // TavGm::Config().
    GetAdvertisingId();
}

std::optional<std::string> TavGmConfig::AdvertisingId() { return ReadText(AdvertisingIdKey); }
void TavGmConfig::SetAdvertisingId(const std::optional<std::string>& v) { WriteText(AdvertisingIdKey, v); }
std::optional<std::string> TavGmConfig::ConversionData() { return ReadText(ConversionDataKey); }
void TavGmConfig::SetConversionData(const std::optional<std::string>& v) { WriteText(ConversionDataKey, v); }
std::optional<std::string> TavGmConfig::RefSource() { return ReadText(RefSourceKey); }
void TavGmConfig::SetRefSource(const std::optional<std::string>& v) { WriteText(RefSourceKey, v); }
std::optional<std::string> TavGmConfig::RefCampaign() { return ReadText(RefCampaignKey); }
void TavGmConfig::SetRefCampaign(const std::optional<std::string>& v) { WriteText(RefCampaignKey, v); }
std::optional<std::string> TavGmConfig::RefAdGroup() { return ReadText(RefAdGroupKey); }
void TavGmConfig::SetRefAdGroup(const std::optional<std::string>& v) { WriteText(RefAdGroupKey, v); }
std::optional<std::string> TavGmConfig::RefCreative() { return ReadText(RefCreativeKey); }
void TavGmConfig::SetRefCreative(const std::optional<std::string>& v) { WriteText(RefCreativeKey, v); }
std::optional<std::string> TavGmConfig::PushToken() { return ReadText(PushTokenKey); }
void TavGmConfig::SetPushToken(const std::optional<std::string>& v) { WriteText(PushTokenKey, v); }

UtcTime TavGmConfig::InitialLaunchTime() { return ReadDate(InitialLaunchTimeKey); }
// Times are UTC throughout, so the conversion to UTC before writing is the identity here.
void TavGmConfig::SetInitialLaunchTime(UtcTime v) { Prefs::SetString(InitialLaunchTimeKey, FormatLongDate(v)); }
UtcTime TavGmConfig::LastActiveAt() { return ReadDate(LastActiveAtKey); }
void TavGmConfig::SetLastActiveAt(UtcTime v) { Prefs::SetString(LastActiveAtKey, FormatLongDate(v)); }

bool TavGmConfig::IsAttributionUpdated() { return ReadFlag(IsAttributionUpdatedKey); }
void TavGmConfig::SetIsAttributionUpdated(bool v) { WriteFlag(IsAttributionUpdatedKey, v); }
bool TavGmConfig::IsPushTokenSent() { return ReadFlag(IsPushTokenSentKey); }
void TavGmConfig::SetIsPushTokenSent(bool v) { WriteFlag(IsPushTokenSentKey, v); }
// Unlike the other texts, a missing id reads as empty, the one case the constructor tests for.
std::string TavGmConfig::SavedDeviceId() { return Prefs::GetString(SavedDeviceIdKey, ""); }
void TavGmConfig::SetSavedDeviceId(const std::string& v) { Prefs::SetString(SavedDeviceIdKey, v); }
bool TavGmConfig::IsAdvertisingIdUpdated() { return ReadFlag(IsAdvertisingIdUpdatedKey); }
void TavGmConfig::SetIsAdvertisingIdUpdated(bool v) { WriteFlag(IsAdvertisingIdUpdatedKey, v); }

int TavGmConfig::PlatformId() {
    switch (engine::Device::PlatformKind()) {
        case engine::Platform::IOS: return 1;
        case engine::Platform::Android: return 2;
        default: return TavGm::SimulatePlatform;
    }
}

float ParseClientVersion(std::string_view version) {
    // Keep "major" or "major.minor": the protocol carries one decimal number.
    std::size_t end = 0;
    while (end < version.size() && version[end] >= '0' && version[end] <= '9') ++end;
    if (end == 0) return 0;
    if (end < version.size() && version[end] == '.') {
        // The dot is kept only if a digit follows. For "1.4.2", end is 1 and minor runs from 2 to
        // 3, leaving "1.4"; for "1.", minor stays at 2 and the result is "1".
        std::size_t minor = end + 1;
        while (minor < version.size() && version[minor] >= '0' && version[minor] <= '9') ++minor;
        if (minor > end + 1) end = minor;
    }
    return ParseFloat(version.substr(0, end)).value_or(0.0f);
}

float TavGmConfig::ClientVersion() { return ParseClientVersion(engine::Device::ApplicationVersion()); }

int TavGmConfig::UserAge() {
    // The launch date reads back as midnight, so the age follows UTC days: a launch at 22:00 is
    // stored as 00:00, and at 01:00 the next day the difference is 25 hours, which gives 1.
    const auto age = GmClock::UtcNow() - InitialLaunchTime();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(age).count());
}

void TavGmConfig::GetAdvertisingId() {
    // Desktop systems have no advertising identifier and so never answer; a platform that
    // has one answers through OnAdvertisingIdReceived.
    const std::string id = engine::Device::AdvertisingId();
    if (!id.empty()) OnAdvertisingIdReceived(id, true, {});
}

void TavGmConfig::OnAdvertisingIdReceived(const std::string& advertisingId, bool trackingEnabled, const std::string&) {
    _log.Debug("Advertising Id Received. Id: " + advertisingId + ", TrackingEnabled: " + BoolText(trackingEnabled));
    IsAdvertisingIdReceived = true;
    // This id counts as an answer without a usable id: the flag above stays true, the stored text
    // is cleared and the event is not raised.
    if (advertisingId == kLimitedAdvertisingId) {
        SetAdvertisingId(std::nullopt);
        return;
    }
    // Stored before the event, so handlers can read the new id from AdvertisingId().
    SetAdvertisingId(advertisingId);
    AdvertisingIdReceived.Raise();
}

std::string TavGmConfig::GetNonEmptyRefSource() {
    auto source = RefSource();
    return (source && !source->empty()) ? *source : "Organic";
}

}  // namespace tavlo
