/*
 * Checks a parsed form request step by step and answers it with an HTTP status and a JSON body.
 * Handle goes through endpoint, shared fields, game, key and, where one is needed, player, then
 * passes a Reader to the handler for that path. The Reader remembers a field error, so a handler
 * can read several fields, test Ok() once and return an empty Answer, which Handle replaces with a
 * 400. Handlers change the Store only after their checks pass, and Handle stores a report of the
 * request only when the answer is a success.
 */
#include "tools/gm-devserver/GmService.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>

namespace gmdev {

using nlohmann::json;

namespace {

std::optional<std::int64_t> ParseInt(const std::string& text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be used up, so "12x" is refused although from_chars reads 12 from it. A
    // value too large for 64 bits fails through ec.
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}

// An invariant decimal: digits with at most one point and an optional leading "-".
bool IsDecimal(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    // The fixed format stops at an exponent, so "1e5" leaves "e5" unread and is refused.
    // from_chars also accepts "inf" and "nan", which is why isfinite is tested below.
    auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    return !text.empty() && ec == std::errc() && p == end && std::isfinite(v);
}

// Compares without stopping at the first difference, so timing does not reveal the key.
bool SameSecret(const std::string& a, const std::string& b) {
    // The length difference has to be noted here: the shorter text is padded with zero bytes in
    // the loop, and padding alone would make "a" equal to "a" followed by a zero byte.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// The base of the success answers; handlers add their own keys to it.
json Ok() { return json{{"ServerReturnCode", kReturnOk}}; }

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The HTTP status and the code are separate because one status can cover several causes: 403 goes
// out for both an unknown game and a wrong key.
Answer ErrorAnswer(int status, int code, const std::string& message) {
    return Answer{status, json{{"ServerReturnCode", code}, {"message", message}}};
}

// Reads required and optional fields; the first problem is kept as the request's error.
class GmService::Reader {
public:
    explicit Reader(const Fields& fields) : _fields(fields) {}

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    void Fail(const std::string& message) {
        if (_error.empty()) _error = message;
    }

    std::optional<std::string> Optional(const char* name) const { return FindField(_fields, name); }

    // A missing field yields an empty string and records the failure instead of throwing, so the
    // caller can keep reading and test Ok() afterwards.
    std::string String(const char* name, bool allowEmpty = true) {
        auto v = Optional(name);
        if (!v) {
            Fail(std::string("missing field \"") + name + "\"");
            return {};
        }
        if (!allowEmpty && v->empty()) Fail(std::string("field \"") + name + "\" must not be empty");
        return *v;
    }
    std::int64_t Int(const char* name) {
        const std::string text = String(name);
        // An earlier failure also ends up here, so a returned 0 means nothing until Ok() has been
        // tested.
        if (!Ok()) return 0;
        auto v = ParseInt(text);
        if (!v) Fail(std::string("field \"") + name + "\" must be an integer");
        return v.value_or(0);
    }
    bool Flag(const char* name) {
        const std::string text = String(name);
        if (Ok() && text != "0" && text != "1") Fail(std::string("field \"") + name + "\" must be 1 or 0");
        return text == "1";
    }
    // Returns the text as received rather than a number, so the digits reach the database without
    // rounding.
    std::string Decimal(const char* name) {
        const std::string text = String(name);
        if (Ok() && !IsDecimal(text)) Fail(std::string("field \"") + name + "\" must be an invariant decimal");
        return text;
    }
    const Fields& All() const { return _fields; }

private:
    // A reference, not a copy: the Fields must outlive the Reader, as they do within Handle.
    const Fields& _fields;
    // Empty means no problem so far, so Fail needs a non-empty message to have an effect.
    std::string _error;
};

// Handle accepts only paths from this list, and its last branch takes whatever the earlier ones
// did not match. A path added here without a branch of its own would therefore run
// UpdatePlayerProgress.
const std::vector<std::string>& GmService::Endpoints() {
    static const std::vector<std::string> kEndpoints = {
        "/initialize",
        "/performance",
        "/payment",
        "/updatePlayerAppsFlyerAttributes",
        "/updatePlayerPushAttributes",
        "/updatePlayerAbTestAttributes",
        "/updatePlayerAdvertiserId",
        "/updateSession",
        "/updateSessionData",
        "/updateSessionDataSuccess",
        "/updatePlayerProgress",
    };
    return kEndpoints;
}

Answer GmService::Handle(const std::string& endpoint, const Fields& fields, const ServiceConfig& config) {
    const auto& known = Endpoints();
    if (std::find(known.begin(), known.end(), endpoint) == known.end()) {
        return ErrorAnswer(404, kReturnUnknownEndpoint, "unknown endpoint \"" + endpoint + "\"");
    }

    // The shared fields are read in one go and tested once. If several are bad, the answer names
    // the first one in reading order.
    Reader in(fields);
    in.Decimal("clientApiVersion");
    const std::string secretKey = in.String("secretKey");
    const std::int64_t gameId = in.Int("gameId");
    if (!in.Ok()) return ErrorAnswer(400, kReturnBadRequest, in.Error());
    if (gameId != config.gameId) return ErrorAnswer(403, kReturnUnknownGame, "unknown gameId");
    if (!SameSecret(secretKey, config.secretKey)) {
        return ErrorAnswer(403, kReturnWrongSecretKey, "secretKey does not match the game");
    }

    // The player-bound endpoints name their player first; check it before anything else.
    std::int64_t playerId = 0;
    const bool playerBound = endpoint != "/initialize" && endpoint != "/performance" &&
                             endpoint != "/updateSessionDataSuccess";
    if (playerBound) {
        playerId = in.Int("playerId");
        if (!in.Ok()) return ErrorAnswer(400, kReturnBadRequest, in.Error());
        // The lookup includes the game, so the id of a player from another game counts as unknown.
        if (!_store.PlayerExists(config.gameId, playerId)) {
            return ErrorAnswer(404, kReturnUnknownPlayer, "unknown playerId " + std::to_string(playerId));
        }
    }

    Answer answer;
    if (endpoint == "/initialize") answer = Initialize(in, config);
    else if (endpoint == "/performance") answer = Performance(in);
    else if (endpoint == "/payment") answer = Payment(in, playerId);
    else if (endpoint == "/updatePlayerAppsFlyerAttributes") answer = AppsFlyerAttributes(in, playerId, config);
    else if (endpoint == "/updatePlayerPushAttributes") answer = PushAttributes(in, playerId);
    else if (endpoint == "/updatePlayerAbTestAttributes") answer = AbTestAttributes(in, playerId);
    else if (endpoint == "/updatePlayerAdvertiserId") answer = AdvertiserId(in, playerId);
    else if (endpoint == "/updateSession") answer = UpdateSession(in);
    else if (endpoint == "/updateSessionData") answer = UpdateSessionData(in, playerId);
    else if (endpoint == "/updateSessionDataSuccess") answer = UpdateSessionDataSuccess(in);
    else answer = UpdatePlayerProgress(in, playerId);

    // This must come before the status test below. A handler that gave up returns a default
    // Answer, whose status is 200, and it would otherwise be reported as a success and stored.
    if (!in.Ok()) return ErrorAnswer(400, kReturnBadRequest, in.Error());
    if (answer.status == 200) {
        // A player made or found by this request is known only from the answer. For "/performance"
        // and "/updateSessionDataSuccess" the id stays 0, which AddReport stores as no player.
        if (endpoint == "/initialize") playerId = answer.body.value("playerId", std::int64_t{0});
        _store.AddReport(endpoint, playerId, fields);
    }
    return answer;
}

Answer GmService::Initialize(Reader& in, const ServiceConfig& config) {
    DeviceInfo device;
    device.platform = static_cast<int>(in.Int("platform"));
    // Must be present and an integer, but the value goes nowhere except into the stored report.
    in.Int("environment");
    device.deviceId = in.String("deviceId", false);
    device.userAge = static_cast<int>(in.Int("userAge"));
    device.lang = in.String("lang");
    device.deviceModel = in.String("deviceModel");
    device.deviceOs = in.String("deviceOs");
    device.clientVersion = in.Decimal("clientVersion");
    // May be missing; FindOrCreatePlayer then keeps the id it already has for this player.
    device.advertiserId = in.Optional("advertiserId");
    // Nothing may reach the store with a half-read device, so this test stands before the first
    // call to it.
    if (!in.Ok()) return {};

    bool created = false;
    const std::int64_t playerId = _store.FindOrCreatePlayer(config.gameId, device, created);
    json body = Ok();
    body["playerId"] = playerId;
    // Settings that are not configured are left out of the answer rather than sent as null.
    if (!config.abTestId.is_null()) body["abTestId"] = config.abTestId;
    if (!config.abTestGroup.is_null()) body["abTestGroup"] = config.abTestGroup;
    if (config.gameSettingsText) body["gameSettings"] = *config.gameSettingsText;
    if (config.settingsText) body["settings"] = *config.settingsText;
    if (!config.qualitySetting.is_null()) body["qualitySetting"] = config.qualitySetting;
    // The offset is in seconds and the answer in milliseconds: 1.5 adds 1500, and a negative
    // offset moves the reported time back.
    body["serverTime"] = NowMilliseconds() + std::llround(config.serverTimeOffsetSeconds * 1000.0);
    return {200, body};
}

// Only checks the fields; the values are kept solely in the report that Handle stores. The success
// answer returned at the end is dropped by Handle if a check failed.
Answer GmService::Performance(Reader& in) {
    in.String("deviceModel");
    in.String("deviceOs");
    const std::int64_t quality = in.Int("qualitySetting");
    in.Int("initialFps");
    in.Int("finalFps");
    if (in.Ok() && (quality < 1 || quality > 10)) in.Fail("field \"qualitySetting\" must be 1..10");
    return {200, Ok()};
}

Answer GmService::Payment(Reader& in, std::int64_t playerId) {
    PaymentRecord p;
    p.isSubscription = in.Flag("isSubscription");
    p.receipt = in.String("receipt", false);
    // Optional is asked first because Decimal treats a missing field as an error. A price that is
    // sent but empty is still refused.
    if (in.Optional("price")) p.price = in.Decimal("price");
    p.currency = in.Optional("currency");
    p.userInitiated = in.Flag("userInitiated");
    if (!in.Ok()) return {};
    const std::int64_t paymentId = _store.AddPayment(playerId, p);
    json body = Ok();
    body["paymentId"] = paymentId;
    body["isSubscription"] = p.isSubscription;
    // The receipt is only required to be non-empty, and this value is the same for every stored
    // payment.
    body["validated"] = true;
    return {200, body};
}

Answer GmService::AppsFlyerAttributes(Reader& in, std::int64_t playerId, const ServiceConfig& config) {
    const std::string conversionData = in.String("conversionData");
    if (!in.Ok()) return {};
    // The text is stored as received, before parsing, so it is kept even when it is not JSON.
    _store.SetPlayerField(playerId, PlayerField::ConversionData, conversionData);
    json body = Ok();
    if (config.attribution.is_object()) {
        // Configured keys are copied over the base answer, so one with the same name, even
        // "ServerReturnCode", replaces it.
        for (auto& [k, v] : config.attribution.items()) body[k] = v;
        return {200, body};
    }
    // Without a fixed answer, the attribution is read from the usual conversion data keys.
    const json data = json::parse(conversionData, nullptr, false);
    if (!data.is_object()) return {200, body};
    // A key holding something other than a string is treated like a missing one.
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = data.find(key);
        if (it == data.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    // A named source wins over the status. {"af_status":"Organic","campaign":"c1"} gives refSource
    // "Organic" and refCampaign "c1", while an added "media_source" would take the place of
    // "Organic".
    if (auto v = text("media_source")) body["refSource"] = *v;
    else if (text("af_status").value_or("") == "Organic") body["refSource"] = "Organic";
    if (auto v = text("campaign")) body["refCampaign"] = *v;
    if (auto v = text("adgroup")) body["refAdGroup"] = *v;
    else if (auto w = text("af_adset")) body["refAdGroup"] = *w;
    if (auto v = text("af_ad")) body["refCreative"] = *v;
    return {200, body};
}

Answer GmService::PushAttributes(Reader& in, std::int64_t playerId) {
    const std::string token = in.String("pushToken", false);
    if (!in.Ok()) return {};
    _store.SetPlayerField(playerId, PlayerField::PushToken, token);
    return {200, Ok()};
}

Answer GmService::AbTestAttributes(Reader& in, std::int64_t playerId) {
    const std::int64_t id = in.Int("abTestId");
    const std::int64_t group = in.Int("abTestGroup");
    if (!in.Ok()) return {};
    _store.SetPlayerAbTest(playerId, static_cast<int>(id), static_cast<int>(group));
    return {200, Ok()};
}

// Replaces the stored id, which Initialize does only when the field was sent.
Answer GmService::AdvertiserId(Reader& in, std::int64_t playerId) {
    const std::string id = in.String("advertiserId", false);
    if (!in.Ok()) return {};
    _store.SetPlayerField(playerId, PlayerField::AdvertiserId, id);
    return {200, Ok()};
}

// The values are checked as integers and not added up anywhere; they survive only in the stored
// report.
Answer GmService::UpdateSession(Reader& in) {
    for (const char* name : {"duration", "rewardedWatched", "interstitialWatched", "bannerWatched",
                             "estBannerRevenue", "estInterstitialRevenue", "estRewardedRevenue"}) {
        in.Int(name);
    }
    return {200, Ok()};
}

Answer GmService::UpdateSessionData(Reader& in, std::int64_t playerId) {
    const std::string text = in.String("sessionData");
    if (!in.Ok()) return {};
    const json data = json::parse(text, nullptr, false);
    const json* list = nullptr;
    // The order matters: data is const, and operator[] on a const object requires that the key
    // exists.
    if (data.is_object() && data.contains("impressionDataList") && data["impressionDataList"].is_array()) {
        list = &data["impressionDataList"];
    }
    if (!list) {
        in.Fail("field \"sessionData\" must be a JSON object with an \"impressionDataList\" array");
        return {};
    }
    std::vector<SessionReport> reports;
    json keys = json::array();
    // Every report is checked before the first is stored, so one bad entry rejects the whole list.
    for (const json& r : *list) {
        if (!r.is_object() || !r.contains("k") || !r["k"].is_string() || r["k"].get<std::string>().empty() ||
            !r.contains("d") || !r["d"].is_number_integer() || (r.contains("i") && !r["i"].is_string())) {
            in.Fail("field \"sessionData\": each report needs \"k\" (text), \"d\" (integer) and \"i\" (text)");
            return {};
        }
        // A report without "i" is stored with the text "{}".
        reports.push_back({.key = r["k"].get<std::string>(),
                           .duration = r["d"].get<std::int64_t>(),
                           .impressions = r.value("i", std::string("{}"))});
        keys.push_back(reports.back().key);
    }
    _store.AddSessionReports(playerId, reports);
    json body = Ok();
    // Lists every key received, including those the store already had and ignored, so a client
    // that sends a list again gets the same keys back.
    body["Keys"] = keys;
    return {200, body};
}

Answer GmService::UpdateSessionDataSuccess(Reader& in) {
    const std::string text = in.String("keys", false);
    if (!in.Ok()) return {};
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        // Empty parts are skipped: "a,,b" gives "a" and "b", and "," alone gives no keys and a
        // count of 0.
        if (end > start) keys.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Counts only reports that change to confirmed now, so sending the same keys a second time
    // answers 0.
    const int confirmed = _store.ConfirmSessionReports(keys);
    json body = Ok();
    body["confirmed"] = confirmed;
    return {200, body};
}

Answer GmService::UpdatePlayerProgress(Reader& in, std::int64_t playerId) {
    const std::string text = in.String("progress");
    if (!in.Ok()) return {};
    const json data = json::parse(text, nullptr, false);
    if (!data.is_array()) {
        in.Fail("field \"progress\" must be a JSON array of progress records");
        return {};
    }
    std::vector<ProgressRecord> records;
    for (const json& r : data) {
        // Used only after is_object has passed, and each get below runs only after its type test,
        // because the conditions stop at the first failure.
        auto intAt = [&](const char* key) { return r.contains(key) && r[key].is_number_integer(); };
        if (!r.is_object() || !r.contains("stepName") || !r["stepName"].is_string() || !intAt("stepCount") ||
            !intAt("stepDuration") || !intAt("status") || r["stepCount"].get<std::int64_t>() < 0 ||
            r["stepDuration"].get<std::int64_t>() < 0 || r["status"].get<int>() < 0 || r["status"].get<int>() > 2) {
            in.Fail("field \"progress\": each record needs \"stepName\", \"stepCount\", \"stepDuration\" and "
                    "\"status\" (0, 1 or 2)");
            return {};
        }
        records.push_back({.stepName = r["stepName"].get<std::string>(),
                           .stepCount = r["stepCount"].get<std::int64_t>(),
                           .stepDuration = r["stepDuration"].get<std::int64_t>(),
                           .status = r["status"].get<int>()});
    }
    // Reached only when all records are valid. An empty array is accepted too and answers 0.
    _store.AddProgress(playerId, records);
    json body = Ok();
    body["accepted"] = static_cast<std::int64_t>(records.size());
    return {200, body};
}

}  // namespace gmdev
