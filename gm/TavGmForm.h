#pragma once
// The form of a GM request: named text fields in the order they are added, sent as one
// URL-encoded POST body. Every value is turned into text here, in the protocol's formats,
// so no sender formats numbers on its own (and none can pick up the process locale).

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/http/HttpClient.h"

namespace tavlo {

class TavGmForm {
public:
    TavGmForm& AddField(std::string name, std::string value);
    TavGmForm& AddField(std::string name, std::string_view value) { return AddField(std::move(name), std::string(value)); }
    TavGmForm& AddField(std::string name, const char* value) { return AddField(std::move(name), std::string(value)); }
    // Integers in decimal digits with a leading "-" when negative.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TavGmForm& AddField(std::string name, T value) {
        return AddField(std::move(name), std::to_string(value));
    }
    // Booleans go as the integer 1 or 0; a bool never converts to a field silently.
    TavGmForm& AddField(std::string name, bool value) = delete;
    TavGmForm& AddFlag(std::string name, bool value) { return AddField(std::move(name), value ? "1" : "0"); }
    // Invariant numbers: point as separator, no grouping, shortest form (1.2, 3).
    TavGmForm& AddInvariant(std::string name, double value);
    TavGmForm& AddInvariant(std::string name, float value);

    const engine::HttpFields& Fields() const { return _fields; }
    bool Has(std::string_view name) const;
    // The application/x-www-form-urlencoded body, as the transport sends it.
    std::string Encode() const { return engine::EncodeForm(_fields); }

private:
    engine::HttpFields _fields;
};

// The endpoints under the GM base URL and their client timeouts in seconds of wall-clock
// time (0: no limit).
namespace TavGmEndpoints {
inline constexpr std::string_view Initialize = "/initialize";
inline constexpr std::string_view Performance = "/performance";
inline constexpr std::string_view Payment = "/payment";
inline constexpr std::string_view UpdatePlayerAppsFlyerAttributes = "/updatePlayerAppsFlyerAttributes";
inline constexpr std::string_view UpdatePlayerPushAttributes = "/updatePlayerPushAttributes";
inline constexpr std::string_view UpdatePlayerAbTestAttributes = "/updatePlayerAbTestAttributes";
inline constexpr std::string_view UpdatePlayerAdvertiserId = "/updatePlayerAdvertiserId";
inline constexpr std::string_view UpdateSession = "/updateSession";
inline constexpr std::string_view UpdateSessionData = "/updateSessionData";
inline constexpr std::string_view UpdateSessionDataSuccess = "/updateSessionDataSuccess";
inline constexpr std::string_view UpdatePlayerProgress = "/updatePlayerProgress";

inline constexpr double InitializeFirstTimeout = 5;
inline constexpr double InitializeRetryTimeout = 10;
inline constexpr double ReportTimeout = 10;    // attribution, push, A/B, advertiser id, session data
inline constexpr double ProgressTimeout = 30;
inline constexpr double NoTimeout = 0;         // performance, payment, updateSession
}  // namespace TavGmEndpoints

}  // namespace tavlo
