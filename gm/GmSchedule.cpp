/*
 * Forwards the GM client's waits to CoroutineController and its connectivity questions to
 * InternetConnectionController; the one piece of logic here is SetServiceUrl, which cuts the host
 * out of the service URL and has the monitor count loopback when that host is a loopback one.
 */
#include "gm/GmSchedule.h"

#include <string_view>

#include "foundation/CoroutineController.h"
#include "foundation/InternetConnectionController.h"

namespace tavlo::gmschedule {

namespace {

// The host of "scheme://host[:port]/path", brackets of an IPv6 literal kept.
std::string_view HostOf(std::string_view url) {
    const auto scheme = url.find("://");
    // Without a scheme the host is reported as empty.
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? rest : rest.substr(0, close + 1);
    }
    return rest.substr(0, rest.find(':'));
}

}  // namespace

void Start(engine::Routine routine) { CoroutineController::StartCoroutine(std::move(routine), false, {}); }

void AfterRealSeconds(double seconds, std::function<void()> action) {
    CoroutineController::DoAfterGivenTime(seconds, std::move(action), {}, false, /*ignoreTimeScale=*/true);
}

void AfterFixedStep(std::function<void()> action, const std::string& key, bool ignoreTimeScale) {
    CoroutineController::DoAfterFixedUpdate(std::move(action), key, ignoreTimeScale);
}

void InitializeConnectionMonitor() { InternetConnectionController::Initialize(); }
bool HasConnection() { return InternetConnectionController::HasConnection(); }
void DoAfterConnectionAvailable(std::function<void()> action) {
    InternetConnectionController::DoAfterConnectionAvailable(std::move(action));
}

void SetServiceUrl(const std::string& url) {
    // The view from HostOf points into url, which outlives this call.
    InternetConnectionController::SetLoopbackCounts(InternetConnectionController::IsLoopbackHost(HostOf(url)));
}

void ResetForTests() {
    CoroutineController::ResetForTests();
    InternetConnectionController::ResetForTests();
}

}  // namespace tavlo::gmschedule
