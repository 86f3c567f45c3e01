#pragma once
// GM service client: the maker's game-management service, reached over HTTPS with
// URL-encoded form POSTs and JSON answers. Sits on engine/ and foundation/ only; the
// game reaches it through TavGm and the services controller component.
//
// TavGm is the client's static facade: it registers the install ("/initialize"), keeps the
// player id, the status, the last answer, the game settings and the server clock offset,
// owns the reporting, tuning, remote-settings and progress objects, and runs actions once
// the service is initialized. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/http/HttpClient.h"
#include "engine/routine/Routine.h"
#include "foundation/Json.h"
#include "foundation/TavLog.h"
#include "gm/GmTime.h"
#include "gm/TavGmConfig.h"
#include "gm/TavGmForm.h"
#include "gm/TavGmGameSettings.h"

namespace tavlo {

class TavGmReporting;
class TavGmLiveTune;
class TavGmPlayerProgress;
class TavRemoteSettingsProvider;

// There is no value 4.
enum class InitializationStatus : int {
    Failed = -1,
    NotStarted = 0,
    Initializing = 1,
    RetryingToSolveConnectionProblems = 2,
    WaitingToConnectInternet = 3,
    Initialized = 5,
};
const char* ToString(InitializationStatus status);

// Waits until the predicate holds or `timeout` seconds of scaled frame time have passed,
// whichever comes first.
class WaitUntilWithTimeout final : public engine::CustomYieldInstruction {
public:
    WaitUntilWithTimeout(std::function<bool()> predicate, float timeout)
        : _predicate(std::move(predicate)), _timeout(timeout) {}
    bool KeepWaiting() override;

private:
    std::function<bool()> _predicate;
    float _timeout;
};

class TavGm {
public:
    using Parameters = JsonValue::Map;
    using InitializedAction = std::function<void(const Parameters&, const TavGmGameSettings&)>;

    // Raised once, when initialization succeeds, with the answer and the game settings.
    // PlayerId and GameSettings are already set inside the handlers; Status is not yet.
    static inline engine::Event<const Parameters&, const TavGmGameSettings&> Initialized;
    static inline engine::Event<InitializationStatus> StatusChanged;

    // The one construction, by the services controller when it wakes: stores the game
    // settings' start values and creates Reporting, LiveTune and PlayerProgress in this order.
    static void Create(TavGmGameSettings gameSettings);

    static TavGmReporting* Reporting();
    static TavGmLiveTune* LiveTune();
    static TavGmPlayerProgress* PlayerProgress();
    // The remote settings provider (a TavGmRemoteSettings), created on first use.
    static TavRemoteSettingsProvider& RemoteSettings();
    static std::shared_ptr<TavRemoteSettingsProvider> RemoteSettingsShared();

    // 0 means none.
    static std::int64_t PlayerId();
    static bool IsInitialized() { return PlayerId() != 0; }
    static InitializationStatus Status();
    // A different value is stored and announced; the same value does nothing.
    static void SetStatus(InitializationStatus status);
    static const TavGmGameSettings& GameSettings();
    // The last successful initialization answer (empty before).
    static const Parameters& LastParameters();

    // The received server time (MinDate() until one arrives); setting it also sets the
    // difference between the device and server clocks.
    static UtcTime ServerTime();
    static void SetServerTime(UtcTime serverTime);
    // The device's UTC time, moved onto the server's clock once initialized.
    static UtcTime ServerTimeNow();

    static constexpr double ClientApiVersion = 1.2;  // sent as "clientApiVersion"
    static constexpr int RetryIntervalInSeconds = 10;
    static constexpr const char* GameSettingsKey = "gameSettings";
    static constexpr const char* ServerTimeKey = "serverTime";

    // The GM base URL; an endpoint's URL is this followed by the endpoint path.
    static inline std::string TavGmTrackerUrl;
    // The platform id sent from platforms other than iOS and Android.
    static inline int SimulatePlatform = 0;
    // When set, the client behaves as if there were no connection and sends nothing.
    static inline bool OfflineMode = false;

    static const TavLog& Log();
    // The configuration handed to Initialize; null before.
    static TavGmConfig* Config();

    static void Initialize(std::shared_ptr<TavGmConfig> config);
    // One attempt of registration.
    static engine::Routine InitializeRoutine();
    static void OnInitializationFailed();

    // A new form holding the three fields every request starts with.
    static TavGmForm CreateRequest();
    // POSTs a form to an endpoint under the base URL; co_await the result in a routine.
    static engine::HttpSend Post(std::string_view endpoint, const TavGmForm& form, double timeoutSeconds);
    // The HTTP client the GM parts send with: the process's one unless a test set its own.
    static engine::HttpClient& Http();
    static void SetHttpClient(engine::HttpClient* client);

    static void DoAfterInitialized(InitializedAction action);
    static void DoAfterInitialized(std::function<void()> action);

    // The game's page in the platform store, opened with UrlOpener.
    static std::string StorePageUrl();
    static void OpenStorePage();
    static inline std::function<void(const std::string&)> UrlOpener;

    // Forgets everything: back to the state before Create. For tests and restarts.
    static void Reset();
};

}  // namespace tavlo
