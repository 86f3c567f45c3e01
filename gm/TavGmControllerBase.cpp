/*
 * Brings the service client up with the first scene and passes engine callbacks on to the game as
 * events. OnAwake prepares the schedule, the HTTP client and the offline flag and creates TavGm;
 * Start depends on that when it builds the configuration and initializes the client. Readiness
 * comes back through the remote settings, which set the shared flag and release the actions
 * waiting in DoAfterInitialized, OnReady among them. The flag and its event are static, so they
 * are not tied to one controller's lifetime.
 */
#include "gm/TavGmControllerBase.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "gm/GmSchedule.h"
#include "gm/GmText.h"
#include "gm/TavGm.h"
#include "gm/TavGmIDFAController.h"
#include "gm/TavGmLiveTune.h"
#include "gm/TavGmRemoteSettings.h"

namespace tavlo {

namespace {

constexpr const char* kCustomBuildNumberForcedKey = "IsCustomBuildNumberUsageForced";
constexpr const char* kCustomBuildNumberKey = "CustomBuildNumber";

// The preferences are written to disk at the moments a phone app could be killed next.
void SavePrefs() {
    if (engine::Prefs::Store().IsOpen()) engine::Prefs::Save();
}

}  // namespace

TavGmControllerBase::TavGmControllerBase(GmSettings settings)
    : _settings(std::move(settings)),
      _gameId(_settings.gameId),
      _secretKey(_settings.secretKey),
      _gameSettings(_settings.gameSettings) {}

TavGmControllerBase::~TavGmControllerBase() = default;

// Runs the action at once, inside this call, when the flag is already set; otherwise it waits for
// the event and runs once.
void TavGmControllerBase::DoAfterInitialized(std::function<void()> action) {
    if (_isInitialized) {
        action();
        return;
    }
    // The handler needs its own handle to unsubscribe, but Subscribe returns it only after the
    // lambda is built, so both share it through a pointer.
    auto handle = std::make_shared<engine::EventHandle>();
    *handle = Initialized.Subscribe([handle, action = std::move(action)] {
        // The event is also raised when the flag turns false; the action then keeps waiting.
        if (!_isInitialized) return;
        Initialized.Unsubscribe(*handle);
        action();
    });
}

// Raises on a change in either direction, so handlers must read the flag. It is set before the
// event, so a DoAfterInitialized call from inside a handler runs at once.
void TavGmControllerBase::SetIsInitialized(bool value) {
    if (_isInitialized == value) return;
    _isInitialized = value;
    Initialized.Raise();
}

bool TavGmControllerBase::IsCustomBuildNumberUsageForced() {
    return engine::Prefs::GetInt(kCustomBuildNumberForcedKey, 0) == 1;
}
void TavGmControllerBase::SetIsCustomBuildNumberUsageForced(bool value) {
    engine::Prefs::SetInt(kCustomBuildNumberForcedKey, value ? 1 : 0);
}
float TavGmControllerBase::CustomBuildNumber() { return engine::Prefs::GetFloat(kCustomBuildNumberKey, 0.0f); }
void TavGmControllerBase::SetCustomBuildNumber(float value) { engine::Prefs::SetFloat(kCustomBuildNumberKey, value); }

void TavGmControllerBase::OnAwake() {
    GetGameObject().DontDestroyOnLoad();
    _firstFrame = true;
    _log = TavLog(ClassName(), DebugLevels::Debug);

    // The callback fires later, when the controller may be gone, so it checks a Ref instead of
    // using a bare pointer. Until it runs, pause and focus changes are logged but not passed on.
    engine::Ref<TavGmControllerBase> self(this);
    gmschedule::AfterFixedStep(
        [self] {
            if (!self) return;
            self->_firstFrame = false;
            self->_log.Debug("First frame finished!");
        },
        {}, /*ignoreTimeScale=*/true);

    gmschedule::SetServiceUrl(_settings.baseUrl);
    gmschedule::InitializeConnectionMonitor();

    // Server certificates are always checked against the trusted roots and the host name;
    // a local service adds its own CA here.
    if (!_settings.caFile.empty() && !TavGm::Http().SetExtraCaFile(_settings.caFile))
        _log.Error("The CA file of the GM service could not be read: " + _settings.caFile);

    // Android uses the application identifier as its store id and iOS the configured one;
    // elsewhere it stays empty. The other settings are copied unchanged.
    std::string appStoreId;
    switch (engine::Device::PlatformKind()) {
        case engine::Platform::Android: appStoreId = engine::Device::ApplicationIdentifier(); break;
        case engine::Platform::IOS: appStoreId = _gameSettings.AppStoreId; break;
        default: break;
    }
    TavGmGameSettings gameSettings(appStoreId, _gameSettings.LegacyMarketingEnabled,
                                   _gameSettings.SubscriptionEnabled, _gameSettings.PersistentProgressEnabled);

    TavGm::TavGmTrackerUrl = _settings.baseUrl;
    // An empty URL forces offline play. The warning below is for that case alone, not for a game
    // set to offline on purpose.
    TavGm::OfflineMode = _settings.offline || _settings.baseUrl.empty();
    if (!_settings.offline && _settings.baseUrl.empty()) _log.Warning("No GM base URL is set; playing offline");
    TavGm::Create(std::move(gameSettings));

    // LiveTune exists only after Create. The lambda holds a bare this, so OnDestroy has to
    // unsubscribe it through the kept handle.
    _qualityHandle = TavGm::LiveTune()->QualitySettingsApplied.Subscribe(
        [this](int qualitySetting) { OnQualitySettingsApplied(qualitySetting); });
}

void TavGmControllerBase::Start() {
    Initialize();
    engine::Ref<TavGmControllerBase> self(this);
    DoAfterInitialized([self] {
        if (self) self->OnReady();
    });
}

void TavGmControllerBase::Initialize() {
    _log.Debug("Initializing");
    auto config = std::make_shared<TavGmConfig>(_gameId, _secretKey);
    // Constructing the configuration may have written a new device id and the first-launch mark;
    // saving now keeps them if the app is killed early.
    SavePrefs();
    // The controller counts as ready when the remote settings are, not when a player id arrives.
    // This is registered before either path below starts.
    TavGm::RemoteSettings().DoAfterInitialized([] { SetIsInitialized(true); });
    TavGm::Initialize(config);
    if (_gameId == 0) {
        // The client stays unstarted without a valid game id; the game still starts, offline.
        if (auto* remote = dynamic_cast<TavGmRemoteSettings*>(&TavGm::RemoteSettings()))
            remote->InitializeInOfflineMode();
    }
}

void TavGmControllerBase::OnReady() {
    if (IdfaAuthenticationOnInitialize) TavGmIDFAController::TryToInitiateAuthorization(true, true, {});
    // No value means there is no player id to go with a minimum version, as in offline play;
    // UpdateRequired is then not raised.
    if (std::optional<bool> required = IsUpdateRequired(); required && *required) {
        _log.Error("Min Client Version requirement does NOT satisfied!");
        UpdateRequired.Raise();
    }
}

std::optional<bool> TavGmControllerBase::IsUpdateRequired() {
    if (!TavGm::IsInitialized()) {
        _log.Error("Tavlo GM is not initialized yet!");
        return std::nullopt;
    }
    const float clientVersion = TavGmConfig::ClientVersion();
    const float minClientVersion = TavGm::GameSettings().MinClientVersion();
    _log.Debug("ClientVersion: " + FormatInvariant(clientVersion));
    _log.Debug("MinClientVersion: " + FormatInvariant(minClientVersion));
    // An equal version passes. A client "1.4.2" reads as 1.4, so a minimum of 1.5 asks for an
    // update and 1.3 does not.
    return minClientVersion > clientVersion;
}

void TavGmControllerBase::OnApplicationPause(bool paused) {
    _log.Debug(std::string("OnApplicationPause: ") + BoolText(paused));
    // Only leaving the app is recorded, not coming back. The configuration is null until Start has
    // initialized the client.
    if (paused && !_firstFrame && TavGm::Config()) {
        TavGmConfig::SetLastActiveAt(GmClock::UtcNow());
        SavePrefs();
    }
    if (_firstFrame) {
        _log.Debug("On first frame. Will not fire Pause event.");
        return;
    }
    PauseStateChanged.Raise(paused);
}

void TavGmControllerBase::OnApplicationFocus(bool hasFocus) {
    _log.Debug(std::string("OnApplicationFocus: ") + BoolText(hasFocus));
    if (_firstFrame) {
        _log.Debug("On first frame. Will not fire Focus event.");
        return;
    }
    FocusStateChanged.Raise(hasFocus);
}

// Quitting is announced even during the first frame, unlike pause and focus. The last active day
// is saved before the handlers run.
void TavGmControllerBase::OnApplicationQuit() {
    if (TavGm::Config()) {
        TavGmConfig::SetLastActiveAt(GmClock::UtcNow());
        SavePrefs();
    }
    ApplicationQuit.Raise();
}

void TavGmControllerBase::OnDestroy() {
    // LiveTune is null once TavGm has been reset, and then there is nothing to unsubscribe from.
    if (TavGmLiveTune* liveTune = TavGm::LiveTune()) liveTune->QualitySettingsApplied.Unsubscribe(_qualityHandle);
}

void TavGmControllerBase::OnQualitySettingsApplied(int qualitySetting) {
    // Setting 10 gives 18/18, the full size; setting 1 gives 9/18, so an initial width of 1080
    // becomes 540.
    const float multiplier = static_cast<float>(qualitySetting + 8) / 18.0f;
    _log.Debug("QualitySetting: " + std::to_string(qualitySetting) + "Multiplier: " + FormatInvariant(multiplier),
               "ApplyQualitySettings");
    const TavGmLiveTune* liveTune = TavGm::LiveTune();
    if (!liveTune) return;
    // Halves go to the even neighbour (the default rounding mode).
    const int width = static_cast<int>(std::nearbyint(multiplier * static_cast<float>(liveTune->InitialWidth())));
    const int height = static_cast<int>(std::nearbyint(multiplier * static_cast<float>(liveTune->InitialHeight())));
    ResolutionScaleChanged.Raise(multiplier);
    _log.Debug("Resolution is set. W: " + std::to_string(width) + ", H: " + std::to_string(height));
    // Compared with the initial size, so at setting 10 only the scale event is raised.
    if (width != liveTune->InitialWidth() || height != liveTune->InitialHeight()) {
        _log.Debug("Resolution is changed!");
        ResolutionChanged.Raise(width, height);
    }
}

void TavGmControllerBase::ResetStatics() {
    // Set directly, not through SetIsInitialized, so the subscribers about to be cleared are not
    // called.
    _isInitialized = false;
    SetInstance(nullptr);
    Initialized.Clear();
    PauseStateChanged.Clear();
    FocusStateChanged.Clear();
    ApplicationQuit.Clear();
    UpdateRequired.Clear();
    ResolutionChanged.Clear();
    ResolutionScaleChanged.Clear();
}

}  // namespace tavlo
