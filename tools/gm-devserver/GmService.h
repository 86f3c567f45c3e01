#pragma once
// The endpoints of the local GM service: form fields in, an HTTP status and a JSON answer
// out. Transport, faults and logging live in DevServer; this part only knows the protocol.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gm-devserver/DevConfig.h"
#include "tools/gm-devserver/FormCodec.h"
#include "tools/gm-devserver/Store.h"

namespace gmdev {

// "ServerReturnCode" values (documented in README.md).
enum ReturnCode : int {
    kReturnOk = 0,
    kReturnTryLater = -1,  // only ever sent by an injected fault
    kReturnBadRequest = 1,
    kReturnUnknownGame = 2,
    kReturnWrongSecretKey = 3,
    kReturnUnknownPlayer = 4,
    kReturnUnknownEndpoint = 5,
};

struct Answer {
    int status = 200;
    nlohmann::json body;
};

class GmService {
public:
    explicit GmService(Store& store) : _store(store) {}

    // `endpoint` is the request path after the base path, such as "/initialize".
    Answer Handle(const std::string& endpoint, const Fields& fields, const ServiceConfig& config);

    // The eleven endpoint paths, in protocol order.
    static const std::vector<std::string>& Endpoints();

private:
    class Reader;
    Answer Initialize(Reader& in, const ServiceConfig& config);
    Answer Performance(Reader& in);
    Answer Payment(Reader& in, std::int64_t playerId);
    Answer AppsFlyerAttributes(Reader& in, std::int64_t playerId, const ServiceConfig& config);
    Answer PushAttributes(Reader& in, std::int64_t playerId);
    Answer AbTestAttributes(Reader& in, std::int64_t playerId);
    Answer AdvertiserId(Reader& in, std::int64_t playerId);
    Answer UpdateSession(Reader& in);
    Answer UpdateSessionData(Reader& in, std::int64_t playerId);
    Answer UpdateSessionDataSuccess(Reader& in);
    Answer UpdatePlayerProgress(Reader& in, std::int64_t playerId);

    Store& _store;
};

Answer ErrorAnswer(int status, int code, const std::string& message);

}  // namespace gmdev
