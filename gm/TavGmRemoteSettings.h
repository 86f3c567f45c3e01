#pragma once
// The GM remote settings: taken from the "settings" text of the initialization answer and
// kept under the preferences key "settings" for offline starts.

#include "engine/core/Event.h"
#include "gm/TavGm.h"
#include "gm/TavRemoteSettingsProvider.h"

namespace tavlo {

class TavGmRemoteSettings final : public TavRemoteSettingsProvider {
public:
    // Both the answer's key and the preferences key of the last settings text.
    static constexpr const char* _remoteSettingsKey = "settings";

    // Subscribes to TavGm::Initialized and TavGm::StatusChanged.
    TavGmRemoteSettings();
    ~TavGmRemoteSettings() override;

    bool HasKey(std::string_view key) override;
    int GetInt(std::string_view key, int defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    bool GetBool(std::string_view key, bool defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    JsonValue::Map GetObject(std::string_view key, const JsonValue::Map& defaultValue = {}) override;

    void KelGmOnInitialized(const TavGm::Parameters& parameters, const TavGmGameSettings& gameSettings);
    void KelGmOnStatusChanged(InitializationStatus status);
    // Settings from the stored text, when there is one.
    void InitializeInOfflineMode();

    // The settings in use (shared by every instance, like the stored text).
    static const JsonValue::Map& Settings() { return SettingsStorage(); }
    static void ClearSettings() { SettingsStorage().clear(); }

protected:
    std::optional<JsonValue::List> GetList(std::string_view key) override;

private:
    // The value under `key` once settings were received; logs and gives null before.
    const JsonValue* Lookup(std::string_view key);

    // A function-local static, so remote variables made during static initialization are safe.
    static JsonValue::Map& SettingsStorage();
    engine::EventHandle _initializedHandle;
    engine::EventHandle _statusHandle;
};

}  // namespace tavlo
