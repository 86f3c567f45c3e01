/*
 * Turns reachability values into a connected flag and announces its changes. Initialize takes one
 * reading and starts a keyed polling routine; each reading passes through SetInternetReachability
 * and SetHasConnection, which drop repeats. Readings come from the installed provider or, without
 * one, from the network interfaces.
 */
#include "foundation/InternetConnectionController.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <utility>

#include "foundation/CoroutineController.h"

namespace tavlo {

void InternetConnectionController::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    // Read at once so that HasConnection() is already right when Initialize returns.
    SetInternetReachability(ReadPlatformReachability());
    CoroutineController::StartCoroutine(CheckConnection(), false, {});
}

engine::Routine InternetConnectionController::CheckConnection() {
    // The names give the polling routine its registry key; unnamed, it would register under "".
    return PollReachability().Named("InternetConnectionController", "CheckConnection");
}

engine::Routine InternetConnectionController::PollReachability() {
    while (true) {
        SetInternetReachability(ReadPlatformReachability());
        co_await engine::WaitForSecondsRealtime{1.0};  // real time: polling goes on while the game is paused
    }
}

void InternetConnectionController::SetInternetReachability(int value) {
    if (value == _internetReachability) return;
    _internetReachability = value;
    // Going from carrier (1) to local network (2) leaves this true, so no event follows. A value
    // outside the enum counts as not connected.
    SetHasConnection(value == static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork) ||
                     value == static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork));
}

void InternetConnectionController::SetHasConnection(bool value) {
    if (value == _hasConnection) return;
    _hasConnection = value;
    StatusChanged.Raise(value);
}

void InternetConnectionController::DoAfterConnectionAvailable(std::function<void()> action) {
    if (_hasConnection) {
        if (action) action();
        return;
    }
    // The handler needs its own handle, which exists only once Subscribe returns; the shared
    // pointer lets it be filled in afterwards.
    auto handle = std::make_shared<engine::EventHandle>();
    *handle = StatusChanged.Subscribe([handle, action = std::move(action)](bool hasConnection) {
        if (!hasConnection) return;
        // Unsubscribing before the action keeps a status change made by the action from running it
        // again.
        StatusChanged.Unsubscribe(*handle);
        if (action) action();
    });
}

void InternetConnectionController::SetReachabilityProvider(std::function<int()> provider) {
    _provider = std::move(provider);
}

int InternetConnectionController::ReadPlatformReachability() {
    return _provider ? _provider() : DesktopReachability(_loopbackCounts);
}

int InternetConnectionController::DesktopReachability(bool loopbackCounts) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return static_cast<int>(NetworkReachability::NotReachable);
    bool reachable = false;
    for (ifaddrs* it = list; it && !reachable; it = it->ifa_next) {
        // An interface may have no address, so this must come before the family is read.
        if (!it->ifa_addr) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = it->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        if ((flags & IFF_LOOPBACK) && !loopbackCounts) continue;
        reachable = true;
    }
    freeifaddrs(list);
    return static_cast<int>(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                      : NetworkReachability::NotReachable);
}

// Judges the text alone, without a name lookup, so another host name that resolves to loopback
// gives false. "[::1]" is tested as "::1".
bool InternetConnectionController::IsLoopbackHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "localhost.") return true;
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// Sets the fields directly, so no change is announced. Clearing StatusChanged also drops actions
// still waiting for a connection.
void InternetConnectionController::ResetForTests() {
    _hasConnection = false;
    _internetReachability = static_cast<int>(NetworkReachability::NotReachable);
    _isInitialized = false;
    _loopbackCounts = false;
    _provider = nullptr;
    StatusChanged.Clear();
}

}  // namespace tavlo
