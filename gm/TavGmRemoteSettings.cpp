/*
 * Fills the remote settings from the initialization answer or, when connecting waits or fails,
 * from the text kept in the preferences. Both paths write one static map and end in
 * SetRemoteSettingsReceived, which opens or closes the look-ups and schedules the ready signal.
 * The scalar getters convert the text form of what Lookup finds; their default covers an absent
 * key or settings not received, not a value that fails to convert.
 */
#include "gm/TavGmRemoteSettings.h"

#include "engine/prefs/Prefs.h"
#include "gm/GmText.h"

namespace tavlo {

namespace {

// A settings text that reads as an object, or nothing (not JSON, not an object, bad escape).
std::optional<JsonValue::Map> ReadSettingsText(const std::string& text) {
    try {
        JsonValue value = Json::Deserialize(text);
        if (value.IsMap()) return std::move(value.MutableMap());
    } catch (const JsonParseError&) {
    }
    return std::nullopt;
}

void SavePrefs() {
    // Without an open store the flush is skipped; the settings in use do not depend on it, as the
    // map is filled earlier.
    if (engine::Prefs::Store().IsOpen()) engine::Prefs::Save();
}

}  // namespace

JsonValue::Map& TavGmRemoteSettings::SettingsStorage() {
    static JsonValue::Map settings;
    return settings;
}

TavGmRemoteSettings::TavGmRemoteSettings() {
    _initializedHandle = TavGm::Initialized.Subscribe(
        [this](const TavGm::Parameters& p, const TavGmGameSettings& g) { KelGmOnInitialized(p, g); });
    _statusHandle = TavGm::StatusChanged.Subscribe([this](InitializationStatus s) { KelGmOnStatusChanged(s); });
}

// Both handlers capture `this`, so the subscriptions must end with the object.
TavGmRemoteSettings::~TavGmRemoteSettings() {
    TavGm::Initialized.Unsubscribe(_initializedHandle);
    TavGm::StatusChanged.Unsubscribe(_statusHandle);
}

void TavGmRemoteSettings::KelGmOnInitialized(const TavGm::Parameters& parameters, const TavGmGameSettings&) {
    // One answer is enough. Dropping the status subscription as well keeps a later waiting or
    // failed status from replacing fresh settings with the stored text.
    TavGm::Initialized.Unsubscribe(_initializedHandle);
    TavGm::StatusChanged.Unsubscribe(_statusHandle);

    auto it = parameters.find(_remoteSettingsKey);
    if (it == parameters.end()) {
        _log.Debug("Server did NOT return any RemoteSettings");
        // Nothing else would make the provider ready: use what the device kept.
        InitializeInOfflineMode();
        return;
    }
    const std::string text = ValueToText(it->second);
    std::optional<JsonValue::Map> settings = ReadSettingsText(text);
    if (!settings) {
        // Keep the last good settings (stored and in use) rather than replace them by nothing.
        _log.Error("Server returned RemoteSettings that are not a JSON object; the stored ones are used");
        InitializeInOfflineMode();
        return;
    }
    // The map must be filled before SetRemoteSettingsReceived, because that call raises its event
    // at once and a listener may look values up right there.
    SettingsStorage() = std::move(*settings);
    // Keeps the text as it was read, not the parsed map, so an offline start goes through the same
    // ReadSettingsText.
    engine::Prefs::SetString(_remoteSettingsKey, text);
    SavePrefs();
    SetRemoteSettingsReceived(true);
}

void TavGmRemoteSettings::KelGmOnStatusChanged(InitializationStatus status) {
    if (status != InitializationStatus::WaitingToConnectInternet && status != InitializationStatus::Failed) return;
    // Only the status subscription ends here. An answer that arrives after a later connection
    // still reaches KelGmOnInitialized, replaces the offline settings and announces them again.
    TavGm::StatusChanged.Unsubscribe(_statusHandle);
    InitializeInOfflineMode();
}

void TavGmRemoteSettings::InitializeInOfflineMode() {
    bool found = engine::Prefs::HasKey(_remoteSettingsKey);
    if (found) {
        // Only texts that read as an object are ever stored; one that does not counts as none.
        std::optional<JsonValue::Map> settings = ReadSettingsText(engine::Prefs::GetString(_remoteSettingsKey));
        found = settings.has_value();
        if (settings) SettingsStorage() = std::move(*settings);
    }
    // With false, Lookup gives null even if the shared map still holds entries from an earlier
    // load, so the getters fall back to their defaults.
    SetRemoteSettingsReceived(found);
}

// The pointer leads into the shared map and is good only until the settings are replaced or
// cleared, so the getters copy the value out at once.
const JsonValue* TavGmRemoteSettings::Lookup(std::string_view key) {
    if (!_isRemoteSettingsReceived) {
        _log.Error("KelRemoteSettings did NOT received!");
        return nullptr;
    }
    const auto& settings = SettingsStorage();
    auto it = settings.find(key);
    return it == settings.end() ? nullptr : &it->second;
}

bool TavGmRemoteSettings::HasKey(std::string_view key) { return Lookup(key) != nullptr; }

int TavGmRemoteSettings::GetInt(std::string_view key, int defaultValue) {
    const JsonValue* v = Lookup(key);
    // With a default of 5, an absent key gives 5 and a stored "12" gives 12, but a stored "abc"
    // gives 0: value_or acts on a failed parse, the default on a failed look-up.
    return v ? ParseInt32(ValueToText(*v)).value_or(0) : defaultValue;
}

float TavGmRemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    const JsonValue* v = Lookup(key);
    return v ? ParseFloat(ValueToText(*v)).value_or(0.0f) : defaultValue;
}

bool TavGmRemoteSettings::GetBool(std::string_view key, bool defaultValue) {
    const JsonValue* v = Lookup(key);
    return v ? ParseBool(ValueToText(*v)).value_or(false) : defaultValue;
}

std::string TavGmRemoteSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const JsonValue* v = Lookup(key);
    return v ? ValueToText(*v) : std::string(defaultValue);
}

JsonValue::Map TavGmRemoteSettings::GetObject(std::string_view key, const JsonValue::Map& defaultValue) {
    const JsonValue* v = Lookup(key);
    // A value of another type gives the default without a log line, unlike GetList.
    return (v && v->IsMap()) ? v->AsMap() : defaultValue;
}

std::optional<JsonValue::List> TavGmRemoteSettings::GetList(std::string_view key) {
    const JsonValue* v = Lookup(key);
    if (!v) return std::nullopt;
    if (!v->IsList()) {
        _log.Error("Incoming object is NOT list!!!!");
        return std::nullopt;
    }
    return v->AsList();
}

}  // namespace tavlo
