/*
 * Runs the client's session with the GM service: it sends the initialization request, checks the
 * answer, publishes the player id, settings and server clock, and schedules another attempt after
 * a failure. Create builds the controllers, Initialize stores the configuration and waits for a
 * connection, and InitializeRoutine carries out the exchange as a coroutine. They share one
 * process-wide State, reached through S(). Code that needs the answer passes through
 * DoAfterInitialized, which acts at once or waits for the Initialized event. Reset puts the state
 * back to its beginning.
 */
#include "gm/TavGm.h"

#include <optional>

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "gm/GmSchedule.h"
#include "gm/GmText.h"
#include "gm/TavGmHelper.h"
#include "gm/TavGmLiveTune.h"
#include "gm/TavGmPlayerProgress.h"
#include "gm/TavGmRemoteSettings.h"
#include "gm/TavGmReporting.h"

namespace tavlo {

namespace {

// Owns the controllers, which are null until Create. The provider is shared because remote
// variables refer to it weakly, and this share keeps it alive for them. The HTTP client is
// borrowed; null selects the default instance.
struct State {
    std::unique_ptr<TavGmReporting> reporting;
    std::unique_ptr<TavGmLiveTune> liveTune;
    std::unique_ptr<TavGmPlayerProgress> playerProgress;
    std::shared_ptr<TavRemoteSettingsProvider> remoteSettings;
    std::int64_t playerId = 0;
    InitializationStatus status = InitializationStatus::NotStarted;
    // Stays set until Reset, so each attempt after the first failure counts as a retry.
    bool failedOnce = false;
    TavGm::Parameters parameters;
    TavGmGameSettings gameSettings;
    // Device time minus server time, positive when the device clock is ahead.
    UtcSpan serverClientTimeDiff{0};
    UtcTime serverTime = MinDate();
    std::shared_ptr<TavGmConfig> config;
    engine::HttpClient* http = nullptr;
};

// Function-local, so remote variables built during static initialization find it ready.
State& S() {
    static State state;
    return state;
}

// What a success answer must carry, read before anything is changed, so that a malformed
// answer leaves the client as it was and counts as a failed attempt.
struct InitializationAnswer {
    std::int64_t playerId = 0;
    // Empty when the answer has no "abTestId"; a group sent without an id is ignored.
    std::optional<std::pair<int, int>> abTest;
    TavGmGameSettings gameSettings;
    std::optional<UtcTime> serverTime;
};

// Fills a local answer and touches no shared state. On failure it returns nothing and puts the
// reason in `problem` for the caller's log. The player id and the game settings are required, the
// A/B test and the server time optional.
std::optional<InitializationAnswer> ReadAnswer(const TavGm::Parameters& p, std::string& problem) {
    InitializationAnswer a;
    // Gives null for an absent key, otherwise a pointer into `p`, valid while that map is
    // unchanged.
    auto find = [&](const char* key) -> const JsonValue* {
        auto it = p.find(key);
        return it == p.end() ? nullptr : &it->second;
    };
    const JsonValue* playerId = find("playerId");
    // Stricter than the fields below: the text "123" is refused here, while an "abTestId" of "7"
    // converts. Zero is refused because PlayerId() returns it before there is a player.
    if (!playerId || !playerId->IsInt64() || playerId->AsInt64() == 0) {
        problem = "\"playerId\" is missing or not a non-zero integer";
        return std::nullopt;
    }
    a.playerId = playerId->AsInt64();
    if (const JsonValue* abTestId = find("abTestId")) {
        const JsonValue* abTestGroup = find("abTestGroup");
        std::optional<int> id = ConvertToInt32(*abTestId);
        // An absent group converts to 0, as a missing value does.
        std::optional<int> group = abTestGroup ? ConvertToInt32(*abTestGroup) : std::optional<int>(0);
        if (!id || !group) {
            problem = "\"abTestId\" or \"abTestGroup\" is not a 32-bit integer";
            return std::nullopt;
        }
        a.abTest = std::pair{*id, *group};
    }
    const JsonValue* gameSettings = find(TavGm::GameSettingsKey);
    // ValueToText turns an object into compact JSON and leaves a string as it is, so the settings
    // may arrive either as an object or as a string holding one.
    std::optional<TavGmGameSettings> settings =
        gameSettings ? TavGmGameSettings::FromJson(ValueToText(*gameSettings)) : std::nullopt;
    if (!settings) {
        problem = "\"gameSettings\" is missing or not a JSON object";
        return std::nullopt;
    }
    a.gameSettings = std::move(*settings);
    if (const JsonValue* serverTime = find(TavGm::ServerTimeKey)) {
        std::optional<std::int64_t> ms = ConvertToInt64(*serverTime);
        if (!ms) {
            problem = "\"serverTime\" is not an integer";
            return std::nullopt;
        }
        // Zero or less would put the server clock at the minimum date: treat as not sent.
        if (*ms > 0) a.serverTime = FromUnixTimestampMilliseconds(*ms);
    }
    return a;
}

}  // namespace

const char* ToString(InitializationStatus status) {
    switch (status) {
        case InitializationStatus::Failed: return "Failed";
        case InitializationStatus::NotStarted: return "NotStarted";
        case InitializationStatus::Initializing: return "Initializing";
        case InitializationStatus::RetryingToSolveConnectionProblems: return "RetryingToSolveConnectionProblems";
        case InitializationStatus::WaitingToConnectInternet: return "WaitingToConnectInternet";
        case InitializationStatus::Initialized: return "Initialized";
    }
    return "Unknown";
}

// Called repeatedly, with each call taking one frame's time off the timeout. The time is tested
// before the predicate, so the call that uses it up ends the wait without asking. With 5 s and
// frames of 0.5 s, that is the tenth call. The result does not tell whether the condition was met
// or the time ran out.
bool WaitUntilWithTimeout::KeepWaiting() {
    _timeout -= engine::Time::DeltaTime();
    if (_timeout <= 0) return false;
    return !_predicate();
}

const TavLog& TavGm::Log() {
    static TavLog log{"TavGm", DebugLevels::Debug};
    return log;
}

// The settings are stored first because the progress controller reads its switch from the stored
// copy; the argument has been moved from by then. A second call destroys the earlier controllers,
// so pointers obtained from the accessors below must not be kept across it.
void TavGm::Create(TavGmGameSettings gameSettings) {
    State& s = S();
    s.gameSettings = std::move(gameSettings);
    s.reporting = std::make_unique<TavGmReporting>();
    s.liveTune = std::make_unique<TavGmLiveTune>();
    s.playerProgress = std::make_unique<TavGmPlayerProgress>(s.gameSettings.PersistentProgressEnabled);
}

TavGmReporting* TavGm::Reporting() { return S().reporting.get(); }
TavGmLiveTune* TavGm::LiveTune() { return S().liveTune.get(); }
TavGmPlayerProgress* TavGm::PlayerProgress() { return S().playerProgress.get(); }

std::shared_ptr<TavRemoteSettingsProvider> TavGm::RemoteSettingsShared() {
    State& s = S();
    // Made on first request and not in Create, so a remote variable built before Create still
    // finds a provider to subscribe to.
    if (!s.remoteSettings) s.remoteSettings = std::make_shared<TavGmRemoteSettings>();
    return s.remoteSettings;
}
// The state holds a share, so the reference stays good after the temporary pointer is gone, until
// Reset gives up that share.
TavRemoteSettingsProvider& TavGm::RemoteSettings() { return *RemoteSettingsShared(); }

std::int64_t TavGm::PlayerId() { return S().playerId; }
InitializationStatus TavGm::Status() { return S().status; }

void TavGm::SetStatus(InitializationStatus status) {
    // Setting the same status again raises no event. The new status is stored before the event, so
    // handlers that call Status() see it.
    if (S().status == status) return;
    S().status = status;
    StatusChanged.Raise(status);
}

const TavGmGameSettings& TavGm::GameSettings() { return S().gameSettings; }
const TavGm::Parameters& TavGm::LastParameters() { return S().parameters; }
UtcTime TavGm::ServerTime() { return S().serverTime; }

void TavGm::SetServerTime(UtcTime serverTime) {
    S().serverTime = serverTime;
    // With the device at 12:00:10 and the server at 12:00:00 the difference is +10 s, and
    // ServerTimeNow subtracts it from the device clock to get server time.
    S().serverClientTimeDiff = GmClock::UtcNow() - serverTime;
    const double seconds = std::chrono::duration<double>(S().serverClientTimeDiff).count();
    Log().Info("Server Time is set to " + FormatGeneral(ServerTimeNow()) + " Time Difference is " +
               FormatInvariant(seconds));
}

UtcTime TavGm::ServerTimeNow() {
    const UtcTime now = GmClock::UtcNow();
    // Until initialization is complete the device clock is used uncorrected.
    return IsInitialized() ? now - S().serverClientTimeDiff : now;
}

TavGmConfig* TavGm::Config() { return S().config.get(); }

void TavGm::Initialize(std::shared_ptr<TavGmConfig> config) {
    if (IsInitialized()) {
        Log().Error("Already initialized!", "Initialize");
        return;
    }
    S().config = std::move(config);
    // Leaves without changing the status or scheduling an attempt, so another call with a usable
    // configuration is needed.
    if (!S().config || S().config->GameId() == 0) {
        Log().Error("Please change default gameId to a valid value!");
        return;
    }
    if (OfflineMode) {
        // Offline play: as without a connection, except that no attempt ever follows.
        Log().Debug("Offline mode: the GM service is not contacted");
        SetStatus(InitializationStatus::WaitingToConnectInternet);
        return;
    }
    if (!gmschedule::HasConnection()) SetStatus(InitializationStatus::WaitingToConnectInternet);
    gmschedule::DoAfterConnectionAvailable([] {
        Log().Debug("Initialization is started");
        SetStatus(InitializationStatus::Initializing);
        gmschedule::Start(InitializeRoutine().Named("TavGm", "InitializeRoutine"));
    });
}

engine::Routine TavGm::InitializeRoutine() {
    // Checked again because Initialize can be called more than once before an attempt completes,
    // and another routine may have succeeded meanwhile.
    if (IsInitialized()) {
        Log().Error("Already initialized!", "InitializeRoutine");
        co_return;
    }
    // Held by the routine: a test or a restart may replace the configuration meanwhile.
    const std::shared_ptr<TavGmConfig> config = S().config;
    // Without a configuration the routine ends quietly, with no failure recorded and no retry.
    if (!config) co_return;

    if (engine::Device::PlatformKind() == engine::Platform::IOS) {
        // Waits up to five seconds for the advertising id, then goes on with or without it. The
        // lambda holds its own share of the configuration.
        WaitUntilWithTimeout wait([config] { return config->IsAdvertisingIdReceived; }, 5.0f);
        co_await wait;
    }

    // Read after the wait, so that an id which arrived during it is included.
    const std::optional<std::string> advertisingId = TavGmConfig::AdvertisingId();
    const int userAge = TavGmConfig::UserAge();
    // Never the secret key.
    Log().Debug("GameId: " + std::to_string(config->GameId()) + ", PlatformId: " +
                std::to_string(TavGmConfig::PlatformId()) + ", DeviceId: " + config->DeviceId() +
                ", AdvertisingId: " + advertisingId.value_or("") + ", UserAge: " + std::to_string(userAge) +
                ", Language: " + config->Language() + ", DeviceModel: " + config->DeviceModel() +
                ", DeviceOs: " + config->DeviceOs());

    TavGmForm form = CreateRequest();
    form.AddField("platform", TavGmConfig::PlatformId())
        .AddField("environment", TavGmConfig::Environment())
        .AddField("deviceId", config->DeviceId())
        .AddField("userAge", userAge)
        .AddField("lang", config->Language())
        .AddField("deviceModel", config->DeviceModel())
        .AddField("deviceOs", config->DeviceOs())
        .AddInvariant("clientVersion", TavGmConfig::ClientVersion());
    // A missing and an empty id both count as not sent. The result is kept because the id is
    // marked as updated only once a request that carried it has succeeded.
    const bool advertisingIdSent = advertisingId && !advertisingId->empty();
    if (advertisingIdSent) form.AddField("advertiserId", *advertisingId);

    Log().Debug("Sending INITIALIZATION request to server: " + TavGmTrackerUrl);
    double timeout = TavGmEndpoints::InitializeFirstTimeout;
    if (S().failedOnce) {
        SetStatus(InitializationStatus::RetryingToSolveConnectionProblems);
        timeout = TavGmEndpoints::InitializeRetryTimeout;
    }
    // Kept in a local because the response is read from it by reference after the await.
    engine::HttpSend send = Post(TavGmEndpoints::Initialize, form, timeout);
    co_await send;
    Log().Debug("Received initialization response.");

    const engine::HttpResponse& response = send.Response();
    std::optional<Parameters> result;
    // Status 200 is not enough: GetServerResult must also accept the body, and ReadAnswer its
    // fields, before the state changes.
    if (response.status == 200 && TavGmHelper::GetServerResult(response.body, result)) {
        std::string problem;
        if (std::optional<InitializationAnswer> answer = ReadAnswer(*result, problem)) {
            State& s = S();
            // The answer holds its own values, so moving the parameters away does not affect it.
            s.parameters = std::move(*result);
            s.playerId = answer->playerId;
            if (answer->abTest) {
                // Without A/B data in the answer, the configuration keeps the values it had.
                config->AbTestId = answer->abTest->first;
                config->AbTestGroup = answer->abTest->second;
            }
            if (advertisingIdSent) TavGmConfig::SetIsAdvertisingIdUpdated(true);
            s.gameSettings.CopyFrom(answer->gameSettings);
            if (answer->serverTime) SetServerTime(*answer->serverTime);
            // Raised after the player id, settings and server time are in place, so handlers can
            // read them. The status changes afterwards, so StatusChanged listeners hear of it once
            // these handlers have run.
            Initialized.Raise(s.parameters, s.gameSettings);
            SetStatus(InitializationStatus::Initialized);
            Log().Debug("Initialization to GM server completed! PlayerId: " + std::to_string(s.playerId),
                        "InitializeRoutine");
            co_return;
        }
        Log().Error("Initialization answer is malformed: " + problem);
    }
    // Reached by a failed request, a refused body and a malformed answer alike; the last has
    // already logged its own reason.
    Log().Error("Initialization FAILED!\nresponseCode: " + std::to_string(response.status) +
                "\nerror: " + response.error + "\ntext: " + response.body);
    OnInitializationFailed();
}

void TavGm::OnInitializationFailed() {
    S().failedOnce = true;
    std::shared_ptr<TavGmConfig> config = S().config;
    // The retry goes back through Initialize, so the offline and connection checks are made again.
    // Attempts are not counted or limited. The lambda's share keeps the configuration alive during
    // the delay.
    gmschedule::AfterRealSeconds(RetryIntervalInSeconds, [config] { Initialize(config); });
    SetStatus(InitializationStatus::Failed);
}

// Starts a request with the fields that identify the game. Without a configuration it sends an
// empty key and game 0 instead of following a null pointer.
TavGmForm TavGm::CreateRequest() {
    TavGmForm form;
    const TavGmConfig* config = Config();
    form.AddInvariant("clientApiVersion", ClientApiVersion)
        .AddField("secretKey", config ? config->SecretKey() : std::string())
        .AddField("gameId", config ? config->GameId() : 0);
    return form;
}

engine::HttpClient& TavGm::Http() { return S().http ? *S().http : engine::HttpClient::Instance(); }
// The client is not owned: it must live until it is replaced or Reset is called. Null returns to
// the default instance.
void TavGm::SetHttpClient(engine::HttpClient* client) { S().http = client; }

engine::HttpSend TavGm::Post(std::string_view endpoint, const TavGmForm& form, double timeoutSeconds) {
    // The two parts are joined as they are, with no slash put between them.
    return Http().Send(engine::HttpRequest{
        .url = TavGmTrackerUrl + std::string(endpoint), .form = form.Fields(), .timeoutSeconds = timeoutSeconds});
}

// After initialization the action runs before this call returns. Otherwise it waits for the
// Initialized event and runs once; a failed attempt leaves it waiting for the next, and Reset
// discards it.
void TavGm::DoAfterInitialized(InitializedAction action) {
    if (IsInitialized()) {
        action(S().parameters, S().gameSettings);
        return;
    }
    Initialized.SubscribeOnce(
        [action = std::move(action)](const Parameters&, const TavGmGameSettings&) { action(S().parameters, S().gameSettings); });
}

void TavGm::DoAfterInitialized(std::function<void()> action) {
    if (IsInitialized()) {
        action();
        return;
    }
    Initialized.SubscribeOnce([action = std::move(action)](const Parameters&, const TavGmGameSettings&) { action(); });
}

std::string TavGm::StorePageUrl() {
    const std::string& id = GameSettings().AppStoreId();
    // One id serves both stores, and every platform other than Android gets the App Store address.
    if (engine::Device::PlatformKind() == engine::Platform::Android)
        return "https://play.google.com/store/apps/details?id=" + id;
    return "https://apps.apple.com/app/id" + id;
}

void TavGm::OpenStorePage() {
    const std::string url = StorePageUrl();
    if (UrlOpener) UrlOpener(url);
    else Log().Warning("No URL opener is set; the store page is " + url);
}

// Drops the controllers, the answer, the configuration and the event subscribers, and clears the
// service address and switches. Create and Initialize must be called again afterwards. Remote
// variables bind only in their constructors, so existing ones do not move to the provider made
// after a reset.
void TavGm::Reset() {
    State& s = S();
    s.reporting.reset();
    s.liveTune.reset();
    s.playerProgress.reset();
    s.remoteSettings.reset();
    TavGmRemoteSettings::ClearSettings();
    s.playerId = 0;
    // Assigned directly rather than through SetStatus, so StatusChanged is not raised.
    s.status = InitializationStatus::NotStarted;
    s.failedOnce = false;
    s.parameters.clear();
    s.gameSettings = TavGmGameSettings();
    s.serverClientTimeDiff = UtcSpan{0};
    s.serverTime = MinDate();
    s.config.reset();
    s.http = nullptr;
    Initialized.Clear();
    StatusChanged.Clear();
    TavGmTrackerUrl.clear();
    SimulatePlatform = 0;
    OfflineMode = false;
    UrlOpener = nullptr;
}

}  // namespace tavlo
