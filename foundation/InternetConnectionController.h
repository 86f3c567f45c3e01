#pragma once
// Whether the device has a network connection, announced on change, and actions run as
// soon as one is there. "Connection" is what the platform's reachability report says;
// no server is contacted. Polled once per second of real time on the keyed routine
// worker once initialized.
//
// The reachability feed is a function (SetReachabilityProvider) so that tests and other
// platforms can supply their own. The desktop default reads the network interfaces: one
// that is up, running, not loopback and has an IPv4 or IPv6 address means a local-area
// network; none means not reachable. Loopback rule: when the configured service host is
// itself a loopback address (a GM service run on this machine), the loopback interface
// counts as a connection too, so a machine whose only network is loopback can still
// reach it. The services layer turns this on from its URL (SetLoopbackCounts).
//
// Main thread only.

#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/TavLog.h"

namespace tavlo {

// The platform's reachability values.
enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class InternetConnectionController {
public:
    // Raised with the new value whenever HasConnection changes.
    static inline engine::Event<bool> StatusChanged;
    static inline TavLog Log{"InternetConnectionController", DebugLevels::Info};

    // Starts monitoring; only the first call has an effect.
    static void Initialize();
    static bool HasConnection() { return _hasConnection; }
    // Feeds a reachability value (a NetworkReachability as int).
    static void SetInternetReachability(int value);
    // Calls `action` at once when connected, otherwise once, on the first change to connected.
    static void DoAfterConnectionAvailable(std::function<void()> action);

    // The platform feed; an empty function restores the desktop default.
    static void SetReachabilityProvider(std::function<int()> provider);
    static void SetLoopbackCounts(bool loopbackCounts) { _loopbackCounts = loopbackCounts; }
    static bool LoopbackCounts() { return _loopbackCounts; }

    // The desktop default feed (see the header comment).
    static int DesktopReachability(bool loopbackCounts);
    // "localhost", 127.0.0.0/8 and ::1 (with or without brackets).
    static bool IsLoopbackHost(std::string_view host);

    // Back to the state at program start, for tests.
    static void ResetForTests();

private:
    static void SetHasConnection(bool value);
    static int ReadPlatformReachability();
    static engine::Routine CheckConnection();
    static engine::Routine PollReachability();

    static inline bool _hasConnection = false;
    static inline int _internetReachability = static_cast<int>(NetworkReachability::NotReachable);
    static inline bool _isInitialized = false;
    static inline bool _loopbackCounts = false;
    static inline std::function<int()> _provider;
};

}  // namespace tavlo
