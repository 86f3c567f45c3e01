#pragma once
// The GM client's configuration: the game's id and secret key, the device's identity, the
// first-launch date and the values the client keeps in the preferences store (keys that
// begin with "gm"). Created by the services controller when it starts; reached as
// TavGm::Config() afterwards. Main thread only.

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "foundation/TavLog.h"
#include "gm/GmTime.h"

namespace tavlo {

class TavGmConfig {
public:
    // Raised when a usable (not all-zero) advertising id has arrived.
    static inline engine::Event<> AdvertisingIdReceived;

    // Reads or makes the device id, reads the device facts, marks the first launch and asks
    // the platform for the advertising id. The secret key is kept, never logged.
    TavGmConfig(int gameId, std::string secretKey);
    TavGmConfig(const TavGmConfig&) = delete;
    TavGmConfig& operator=(const TavGmConfig&) = delete;

    int GameId() const { return _gameId; }
    const std::string& SecretKey() const { return _secretKey; }

    // True once the platform answered the advertising-id request, whatever the answer.
    bool IsAdvertisingIdReceived = false;

    const std::string& DeviceId() const { return _deviceId; }
    const std::string& DeviceModel() const { return _deviceModel; }
    void SetDeviceModel(std::string model) { _deviceModel = std::move(model); }
    const std::string& DeviceOs() const { return _deviceOs; }
    void SetDeviceOs(std::string os) { _deviceOs = std::move(os); }
    const std::string& Language() const { return _language; }
    void SetLanguage(std::string language) { _language = std::move(language); }
    bool IsFirstSession() const { return _isFirstSession; }

    // Assigned by GM's initialization answer; memory only. The debug page may set them.
    int AbTestId = 0;
    int AbTestGroup = 0;

    static constexpr const char* AdvertisingIdKey = "gmAdvertisingId";
    static constexpr const char* ConversionDataKey = "gmConversionData";
    static constexpr const char* RefSourceKey = "gmRefSource";
    static constexpr const char* RefCampaignKey = "gmRefCampaign";
    static constexpr const char* RefAdGroupKey = "gmRefAdGroup";
    static constexpr const char* RefCreativeKey = "gmRefCreative";
    static constexpr const char* PushTokenKey = "gmPushToken";
    static constexpr const char* InitialLaunchTimeKey = "gmInitialLaunchTime";
    static constexpr const char* IsFirstTimeKey = "gmIsFirstTime";
    static constexpr const char* LastActiveAtKey = "gmLastActiveAt";
    static constexpr const char* IsAttributionUpdatedKey = "gmIsAttributionUpdated";
    static constexpr const char* IsPushTokenSentKey = "gmIsPushTokenSent";
    static constexpr const char* SavedDeviceIdKey = "gmDeviceId";
    static constexpr const char* IsAdvertisingIdUpdatedKey = "gmAdvertisingIdUpdated";

    const TavLog& Log() const { return _log; }

    // Stored values: each access reads or writes the preferences store. A text that was
    // never stored reads as nothing.
    static std::optional<std::string> AdvertisingId();
    static void SetAdvertisingId(const std::optional<std::string>& value);
    static std::optional<std::string> ConversionData();
    static void SetConversionData(const std::optional<std::string>& value);
    static std::optional<std::string> RefSource();
    static void SetRefSource(const std::optional<std::string>& value);
    static std::optional<std::string> RefCampaign();
    static void SetRefCampaign(const std::optional<std::string>& value);
    static std::optional<std::string> RefAdGroup();
    static void SetRefAdGroup(const std::optional<std::string>& value);
    static std::optional<std::string> RefCreative();
    static void SetRefCreative(const std::optional<std::string>& value);
    static std::optional<std::string> PushToken();
    static void SetPushToken(const std::optional<std::string>& value);
    // Dates are stored as the long date of the day and read back as its midnight; a missing
    // or unreadable value reads as now.
    static UtcTime InitialLaunchTime();
    static void SetInitialLaunchTime(UtcTime value);
    static UtcTime LastActiveAt();
    static void SetLastActiveAt(UtcTime value);
    static bool IsAttributionUpdated();
    static void SetIsAttributionUpdated(bool value);
    static bool IsPushTokenSent();
    static void SetIsPushTokenSent(bool value);
    static std::string SavedDeviceId();
    static void SetSavedDeviceId(const std::string& value);
    static bool IsAdvertisingIdUpdated();
    static void SetIsAdvertisingIdUpdated(bool value);

    // 1 on iOS, 2 on Android, otherwise TavGm::SimulatePlatform.
    static int PlatformId();
    static constexpr int Environment() { return 3; }
    // The application version read as a number. A version of more parts ("1.4.2") counts by
    // its first two ("1.4"); a version that does not begin with a number gives 0.
    static float ClientVersion();
    // Whole days from the first launch to now, truncated.
    static int UserAge();

    void GetAdvertisingId();
    void OnAdvertisingIdReceived(const std::string& advertisingId, bool trackingEnabled, const std::string& error);
    // RefSource, or "Organic" when it is empty or was never stored.
    static std::string GetNonEmptyRefSource();

private:
    TavLog _log{"TavGmConfig", DebugLevels::Debug};
    int _gameId;
    std::string _secretKey;
    std::string _deviceId;
    std::string _deviceModel;
    std::string _deviceOs;
    std::string _language;
    bool _isFirstSession = false;
};

// The application version read as a number, with the rule of TavGmConfig::ClientVersion.
float ParseClientVersion(std::string_view version);

}  // namespace tavlo
