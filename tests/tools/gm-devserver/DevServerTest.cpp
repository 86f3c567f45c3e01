// The local GM service over real loopback HTTP(S): every endpoint, request checks, the
// request log, injected faults and what survives a restart in SQLite.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "DevServerTestSupport.h"

using gmdevtest::Common;
using gmdevtest::DevServerFixture;
using gmdevtest::InitializeFields;
using gmdevtest::Reply;
using gmdevtest::With;
using nlohmann::json;
using testing::HasSubstr;

namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Expects one JSON document on each line. A line that does not parse throws, which fails the
// calling test.
std::vector<json> ReadJsonLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// A file that cannot be opened reads as an empty string, so a check that some text is absent means
// something only after the file is known to have content.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two session reports, each with its key in "k" and further JSON carried as escaped text in "i".
// Tests that confirm reports send these same keys, so a change here must be repeated there.
const char* kSessionData =
    R"({"impressionDataList":[{"k":"7_1700000000","d":30,"i":"{\"impressionDataList\":[]}"},)"
    R"({"k":"7_1700000030","d":12,"i":"{}"}]})";
// One step with a count of 2 and a duration of 95; the restart test sends it twice and expects the
// sums.
const char* kProgress = R"([{"stepName":"L001","stepCount":2,"stepDuration":95,"status":0}])";

}  // namespace

using DevServerEndpoints = DevServerFixture;

// Follows one device through repeated calls, then adds a second. Three calls for two device ids
// must leave two players in the store.
TEST_F(DevServerEndpoints, InitializeRegistersTheDeviceOnce) {
    const Reply first = Post("/initialize", InitializeFields("device-a"));
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.Code(), 0);
    // A missing playerId reads as 0 and fails the next check, rather than throwing.
    const std::int64_t id = first.json.value("playerId", std::int64_t{0});
    EXPECT_GT(id, 0);
    // Both documents travel as JSON strings holding JSON object text.
    ASSERT_TRUE(first.json["gameSettings"].is_string());
    EXPECT_EQ(json::parse(first.json["gameSettings"].get<std::string>())["trackProgress"], true);
    ASSERT_TRUE(first.json["settings"].is_string());
    EXPECT_TRUE(json::parse(first.json["settings"].get<std::string>()).is_object());
    // Both values are milliseconds since the epoch; the tolerance of 60,000 allows a minute
    // between the server's reading and this one.
    EXPECT_NEAR(static_cast<double>(first.json["serverTime"].get<std::int64_t>()), static_cast<double>(NowMs()),
                60'000.0);
    // Values without a configured setting are left out of the answer altogether, not sent as null
    // or zero.
    EXPECT_FALSE(first.json.contains("qualitySetting"));
    EXPECT_FALSE(first.json.contains("abTestId"));

    EXPECT_EQ(Initialize("device-a"), id) << "same device, same player";
    EXPECT_NE(Initialize("device-b"), id);
    EXPECT_EQ(server->GetStore().CountPlayers(), 2);
}

// Sends one valid request to each listed endpoint and checks the answer, the report count and
// finally the stored state. The cases share one server and run in table order, which matters: the
// session reports have to be stored by updateSessionData before updateSessionDataSuccess can
// confirm them.
TEST_F(DevServerEndpoints, EveryEndpointAnswersSuccess) {
    const std::string player = std::to_string(Initialize("device-a"));
    struct Case {
        const char* endpoint;
        engine::HttpFields fields;
        const char* answerKey;  // a key the success answer carries beyond the code, if any
    };
    // Each case lists only the fields particular to its endpoint; the loop combines them with the
    // common ones.
    const Case cases[] = {
        {"/performance",
         {{"deviceModel", "Test PC"}, {"deviceOs", "Linux"}, {"qualitySetting", "7"}, {"initialFps", "-1"},
          {"finalFps", "58"}},
         nullptr},
        {"/payment",
         {{"playerId", player}, {"isSubscription", "0"}, {"receipt", "receipt-1"}, {"price", "1.99"},
          {"currency", "EUR"}, {"userInitiated", "1"}},
         "paymentId"},
        {"/updatePlayerAppsFlyerAttributes",
         {{"playerId", player}, {"conversionData", R"({"media_source":"ads","campaign":"spring","af_ad":"c1"})"}},
         "refSource"},
        {"/updatePlayerPushAttributes", {{"playerId", player}, {"pushToken", "token-1"}}, nullptr},
        {"/updatePlayerAbTestAttributes", {{"playerId", player}, {"abTestId", "7"}, {"abTestGroup", "2"}}, nullptr},
        {"/updatePlayerAdvertiserId", {{"playerId", player}, {"advertiserId", "ad-id-1"}}, nullptr},
        {"/updateSession",
         {{"playerId", player}, {"duration", "30"}, {"rewardedWatched", "1"}, {"interstitialWatched", "0"},
          {"bannerWatched", "2"}, {"estBannerRevenue", "0"}, {"estInterstitialRevenue", "0"},
          {"estRewardedRevenue", "1"}},
         nullptr},
        {"/updateSessionData", {{"playerId", player}, {"sessionData", kSessionData}}, "Keys"},
        {"/updateSessionDataSuccess", {{"keys", "7_1700000000,7_1700000030"}}, "confirmed"},
        {"/updatePlayerProgress", {{"playerId", player}, {"progress", kProgress}}, "accepted"},
    };
    for (const auto& c : cases) {
        const Reply r = Post(c.endpoint, With(Common(), c.fields));
        EXPECT_EQ(r.status, 200) << c.endpoint << ": " << r.body;
        EXPECT_EQ(r.Code(), 0) << c.endpoint;
        if (c.answerKey) {
            EXPECT_TRUE(r.json.contains(c.answerKey)) << c.endpoint << ": " << r.body;
        }
        // An exact count of 1 works because each endpoint appears once in the table; a second case
        // for the same endpoint would break it.
        EXPECT_EQ(server->GetStore().CountReports(c.endpoint), 1) << c.endpoint;
    }

    // Reads the values back through the admin interface, which shows that they were stored and not
    // merely acknowledged. The abTestId was sent as the text "7" and comes back as a number.
    const json state = Admin("state").json;
    ASSERT_EQ(state["players"].size(), 1u);
    EXPECT_EQ(state["players"][0]["pushToken"], "token-1");
    EXPECT_EQ(state["players"][0]["advertiserId"], "ad-id-1");
    EXPECT_EQ(state["players"][0]["abTestId"], 7);
    // Both keys from kSessionData were in the confirmation request, hence 2.
    EXPECT_EQ(state["sessionReports"]["confirmed"], 2);
}

// Sends the same request twice, before and after attribution is configured, so any difference in
// the answer comes from the config.
TEST_F(DevServerEndpoints, AttributionIsReadFromConversionDataOrConfigured) {
    const std::string player = std::to_string(Initialize("device-a"));
    const auto fields = With(Common(), {{"playerId", player},
                                        {"conversionData", R"({"media_source":"ads","campaign":"spring",)"
                                                           R"("adgroup":"g1","af_ad":"c1"})"}});
    Reply r = Post("/updatePlayerAppsFlyerAttributes", fields);
    // Here the answer is derived from the conversion data: media_source, campaign, adgroup and
    // af_ad become refSource, refCampaign, refAdGroup and refCreative.
    EXPECT_EQ(r.json["refSource"], "ads");
    EXPECT_EQ(r.json["refCampaign"], "spring");
    EXPECT_EQ(r.json["refAdGroup"], "g1");
    EXPECT_EQ(r.json["refCreative"], "c1");

    server->UpdateConfig({{"attribution", {{"refSource", "Organic"}}}});
    r = Post("/updatePlayerAppsFlyerAttributes", fields);
    EXPECT_EQ(r.json["refSource"], "Organic");
    // Configured attribution replaces the derived one as a whole. The request still carries a
    // campaign, yet none is answered, because the config names only refSource.
    EXPECT_FALSE(r.json.contains("refCampaign"));
}

// Changes the config of a running server and checks that the next initialize already uses it, with
// no restart between.
TEST_F(DevServerEndpoints, InitializeServesTheConfiguredValues) {
    const Reply set = Admin("config", {{"settings", {{"idfaAuthorizationInterval", 5}}},
                                       {"gameSettings", {{"minClientVersion", 1.5}, {"liveTuneEnabled", false}}},
                                       {"qualitySetting", 7},
                                       {"abTestId", 7},
                                       {"abTestGroup", 2},
                                       {"serverTimeOffsetSeconds", -3600}});
    ASSERT_EQ(set.status, 200) << set.body;
    const Reply r = Post("/initialize", InitializeFields("device-a"));
    // The object set above arrives as JSON text, so it is parsed before comparing; this keeps the
    // check independent of spacing and key order.
    EXPECT_EQ(json::parse(r.json["settings"].get<std::string>()), json({{"idfaAuthorizationInterval", 5}}));
    EXPECT_EQ(json::parse(r.json["gameSettings"].get<std::string>())["minClientVersion"], 1.5);
    EXPECT_EQ(r.json["qualitySetting"], 7);
    EXPECT_EQ(r.json["abTestId"], 7);
    EXPECT_EQ(r.json["abTestGroup"], 2);
    // The offset is configured in seconds while serverTime is in milliseconds: -3600 becomes a
    // shift of 3,600,000.
    EXPECT_NEAR(static_cast<double>(r.json["serverTime"].get<std::int64_t>()),
                static_cast<double>(NowMs() - 3'600'000), 60'000.0);

    // A string is served verbatim (text that is not JSON included); null leaves the key out.
    server->UpdateConfig({{"settings", nullptr}, {"gameSettings", "not json"}});
    const Reply bare = Post("/initialize", InitializeFields("device-a"));
    EXPECT_FALSE(bare.json.contains("settings"));
    EXPECT_EQ(bare.json["gameSettings"], "not json");
}

// Pairs each kind of bad request with its HTTP status and return code. Several cases share 400 or
// 403, so the return code is what tells an unknown game from a wrong key.
TEST_F(DevServerEndpoints, RejectsBadRequestsWithDocumentedCodes) {
    // A registered player lets the cases about other fields get past the player check and fail for
    // the reason they name.
    const std::string player = std::to_string(Initialize("device-a"));
    auto wrongKey = InitializeFields("d");
    // Index 1 is the secretKey field, so all else in this request stays valid.
    wrongKey[1].second = "not-the-key";
    struct Case {
        const char* what;
        const char* endpoint;
        engine::HttpFields fields;
        long status;
        int code;
    };
    // Where two cases look alike, one detail separates them: "12x" is not a number and gives 400,
    // while 424242 is well formed but belongs to no player and gives 404. The unknown game case
    // sends the right key with game id 99.
    const Case cases[] = {
        {"wrong secret key", "/initialize", wrongKey, 403, gmdev::kReturnWrongSecretKey},
        {"unknown game", "/updatePlayerPushAttributes",
         With(Common(gmdev::kDefaultSecretKey, 99), {{"playerId", player}, {"pushToken", "t"}}), 403,
         gmdev::kReturnUnknownGame},
        {"no common fields", "/performance", {{"deviceModel", "x"}}, 400, gmdev::kReturnBadRequest},
        {"missing deviceId", "/initialize", With(Common(), {{"platform", "0"}}), 400, gmdev::kReturnBadRequest},
        {"playerId not a number", "/updatePlayerPushAttributes",
         With(Common(), {{"playerId", "12x"}, {"pushToken", "t"}}), 400, gmdev::kReturnBadRequest},
        {"unknown player", "/updatePlayerPushAttributes", With(Common(), {{"playerId", "424242"}, {"pushToken", "t"}}),
         404, gmdev::kReturnUnknownPlayer},
        {"empty receipt", "/payment",
         With(Common(), {{"playerId", player}, {"isSubscription", "0"}, {"receipt", ""}, {"userInitiated", "1"}}), 400,
         gmdev::kReturnBadRequest},
        {"progress not JSON", "/updatePlayerProgress", With(Common(), {{"playerId", player}, {"progress", "[{"}}),
         400, gmdev::kReturnBadRequest},
        {"session data without list", "/updateSessionData",
         With(Common(), {{"playerId", player}, {"sessionData", "{}"}}), 400, gmdev::kReturnBadRequest},
        {"quality out of range", "/performance",
         With(Common(), {{"deviceModel", "m"}, {"deviceOs", "o"}, {"qualitySetting", "11"}, {"initialFps", "1"},
                         {"finalFps", "1"}}),
         400, gmdev::kReturnBadRequest},
        {"unknown endpoint", "/updateEverything", Common(), 404, gmdev::kReturnUnknownEndpoint},
    };
    for (const auto& c : cases) {
        const Reply r = Post(c.endpoint, c.fields);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_EQ(r.Code(), c.code) << c.what;
        EXPECT_TRUE(r.json.contains("message")) << c.what;
    }
    // Refused requests must leave no trace in the report counts. Both endpoints are hit only by
    // bad requests in this test, so the expected total is zero.
    EXPECT_EQ(server->GetStore().CountReports("/updatePlayerPushAttributes"), 0);
    EXPECT_EQ(server->GetStore().CountReports("/payment"), 0);
}

// The default base path is /tracker. An endpoint is found with that prefix or with none, while any
// other prefix makes it unknown.
TEST_F(DevServerEndpoints, AnswersUnderTheBasePathAndAtTheRoot) {
    const std::string root = "http://127.0.0.1:" + std::to_string(server->Port());
    EXPECT_EQ(gmdevtest::Send(client, root + "/tracker/initialize", InitializeFields("a")).Code(), 0);
    EXPECT_EQ(gmdevtest::Send(client, root + "/initialize", InitializeFields("a")).Code(), 0);
    EXPECT_EQ(gmdevtest::Send(client, root + "/other/initialize", InitializeFields("a")).Code(),
              gmdev::kReturnUnknownEndpoint);
}

using DevServerRequestLog = DevServerFixture;

// Checks the same requests in three places: the log file, the server's in-memory list and the
// admin answer. The secret key must be replaced in each.
TEST_F(DevServerRequestLog, WritesOrderedFieldsAndRedactsTheSecretKey) {
    Post("/initialize", InitializeFields("device a&b"));
    // This request carries a wrong key and lacks fields, yet it is expected in the log, with the
    // wrong key redacted too.
    Post("/performance", With(Common("a wrong key"), {{"deviceModel", "m"}}));
    Admin("state");  // admin traffic is not GM traffic and stays out of the log

    const auto lines = ReadJsonLines(dir.File("requests.log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["path"], "/tracker/initialize");
    // Fields are logged as an array of pairs, since a JSON object would not keep the order in
    // which they were sent. The device id appears decoded, with its space and ampersand.
    const json expected = json::array({json::array({"clientApiVersion", "1.2"}),
                                       json::array({"secretKey", "<redacted>"}),
                                       json::array({"gameId", "1"}),
                                       json::array({"platform", "0"}),
                                       json::array({"environment", "3"}),
                                       json::array({"deviceId", "device a&b"}),
                                       json::array({"userAge", "0"}),
                                       json::array({"lang", "English"}),
                                       json::array({"deviceModel", "Test PC"}),
                                       json::array({"deviceOs", "Linux"}),
                                       json::array({"clientVersion", "0.1"})});
    EXPECT_EQ(lines[0]["fields"], expected);
    EXPECT_EQ(lines[1]["path"], "/tracker/performance");
    EXPECT_EQ(lines[1]["fields"][1], json::array({"secretKey", "<redacted>"}));

    // Searches the raw text as well, so that a key written anywhere in the file is caught, not
    // only one in the expected field.
    const std::string text = ReadAll(dir.File("requests.log"));
    EXPECT_THAT(text, testing::Not(HasSubstr(gmdev::kDefaultSecretKey)));
    EXPECT_THAT(text, testing::Not(HasSubstr("a wrong key")));

    const auto inMemory = server->Requests();
    ASSERT_EQ(inMemory.size(), 2u);
    EXPECT_EQ(inMemory[0].fields[1].second, "<redacted>");
    const Reply viaAdmin = Admin("requests");
    // The admin view and the log file must use the same JSON shape for an entry.
    EXPECT_EQ(viaAdmin.json["requests"][0], lines[0]);
}

using DevServerFaults = DevServerFixture;

// Sets one fault after another on /performance and sends the same valid report each time, so the
// differences in the answers come from the fault alone. The initialize call at the end of each
// round shows that the fault stays with its endpoint.
TEST_F(DevServerFaults, EachKindShapesTheAnswer) {
    const auto perf = With(Common(), {{"deviceModel", "m"}, {"deviceOs", "o"}, {"qualitySetting", "5"},
                                      {"initialFps", "30"}, {"finalFps", "50"}});
    struct Case {
        const char* what;
        json fault;
        long status;
        int code;           // 9999: the body is not JSON
        bool handled;       // whether the report was still recorded
        const char* error;  // transport error expected, if any
    };
    // A status fault still records the report and, without a body of its own, keeps the normal
    // answer, hence code 0 beside status 500. The other kinds here answer in place of the
    // endpoint, so nothing is recorded. A returnCode fault that gives no number answers -1.
    const Case cases[] = {
        {"status 500", {{"kind", "status"}}, 500, 0, true, nullptr},
        {"status 503 with body", {{"kind", "status"}, {"status", 503}, {"body", R"({"ServerReturnCode":4})"}}, 503,
         4, true, nullptr},
        {"unparsable", {{"kind", "unparsable"}}, 200, 9999, false, nullptr},
        {"try again later", {{"kind", "returnCode"}}, 200, -1, false, nullptr},
        {"other error code", {{"kind", "returnCode"}, {"returnCode", 7}}, 200, 7, false, nullptr},
        {"dropped connection", {{"kind", "drop"}}, 0, 9999, false, ""},
        {"delay past the timeout", {{"kind", "delay"}, {"delaySeconds", 5}}, 0, 9999, false, "timed out"},
    };
    for (const auto& c : cases) {
        // The cases share one store, so each compares the count with its value just before the
        // request.
        const std::int64_t before = server->GetStore().CountReports("/performance");
        const Reply set = Admin("faults", {{"/performance", c.fault}});
        ASSERT_EQ(set.status, 200) << set.body;
        // Half a second is far below the 5-second delay, so that case ends in a client timeout
        // with status 0, meaning that no HTTP answer arrived.
        const Reply r = Post("/performance", perf, /*timeoutSeconds=*/0.5);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.error;
        EXPECT_EQ(r.Code(), c.code) << c.what << ": " << r.body;
        // A null entry means the transport error is not checked for that case.
        if (c.error) {
            EXPECT_FALSE(r.error.empty()) << c.what;
            EXPECT_THAT(r.error, HasSubstr(c.error)) << c.what;
        }
        // Shows whether the fault acted after the endpoint's normal work (one more report) or
        // instead of it (none).
        EXPECT_EQ(server->GetStore().CountReports("/performance") - before, c.handled ? 1 : 0) << c.what;
        // Other endpoints are untouched.
        EXPECT_EQ(Post("/initialize", InitializeFields("d")).Code(), 0) << c.what;
    }
}

// A fault for a named endpoint takes precedence over "*" for as long as its count lasts. With a
// count of 2, the first two calls give 500 and the third falls through to the wildcard's code 9.
TEST_F(DevServerFaults, CountWildcardAndClearing) {
    ASSERT_EQ(Admin("faults", {{"*", {{"kind", "returnCode"}, {"returnCode", 9}}},
                               {"/initialize", {{"kind", "status"}, {"status", 500}, {"count", 2}}}})
                  .status,
              200);
    EXPECT_EQ(Post("/initialize", InitializeFields("d")).status, 500);
    EXPECT_EQ(Post("/initialize", InitializeFields("d")).status, 500);
    // Spent: the wildcard now applies to initialize as to everything else.
    EXPECT_EQ(Post("/initialize", InitializeFields("d")).Code(), 9);
    // This endpoint has no entry of its own, so the wildcard applies from its first request.
    EXPECT_EQ(Post("/updateSessionDataSuccess", With(Common(), {{"keys", "k"}})).Code(), 9);

    // A posted table replaces the current one entirely, so an empty object clears every fault, the
    // wildcard included.
    EXPECT_EQ(Admin("faults", json::object()).status, 200);
    EXPECT_EQ(Post("/initialize", InitializeFields("d")).Code(), 0);
    EXPECT_EQ(Admin("faults").json["faults"], json::object());
}

TEST_F(DevServerFaults, BadFaultTablesAreRefused) {
    // The four tables fail for different reasons: an unknown kind, an endpoint without its leading
    // slash, a status outside the accepted range, and an array where an object is required.
    for (const json& bad : {json{{"/initialize", {{"kind", "explode"}}}}, json{{"initialize", {{"kind", "drop"}}}},
                            json{{"/initialize", {{"kind", "status"}, {"status", 42}}}}, json::array()}) {
        const Reply r = Admin("faults", bad);
        EXPECT_EQ(r.status, 400) << bad.dump();
        EXPECT_TRUE(r.json.contains("error"));
    }
}

TEST_F(DevServerFaults, ConfigFileFaultsApplyFromTheStart) {
    // Replaces the fixture's server with one whose faults come from parsed config, so the very
    // first request must already meet them. The fault gives no returnCode, which makes the answer
    // -1.
    StartServer(gmdev::ParseConfig({{"faults", {{"/initialize", {{"kind", "returnCode"}}}}}}));
    EXPECT_EQ(Post("/initialize", InitializeFields("d")).Code(), -1);
}

// Proves that stopping interrupts a waiting fault. The request is started without waiting for its
// end, and the client advances only when Poll is called, so the test itself drives both loops.
TEST_F(DevServerFaults, StopEndsADelayedAnswerAtOnce) {
    server->SetFaults({{"/initialize", gmdev::Fault{.kind = gmdev::FaultKind::Delay, .delaySeconds = 120}}});
    auto pending = client.Post({.url = Url("/initialize"), .form = InitializeFields("d")});
    // Waits until the server has recorded the request. Stopping earlier could beat the request to
    // the server, and the delay would never be exercised.
    while (server->Requests().empty()) {
        client.Poll();
        std::this_thread::yield();
    }
    server->Stop();  // would hang for two minutes if the wait were not cut short
    // Bounds the wait for the client to notice the closed connection, so a regression fails the
    // test after 30 seconds instead of hanging it.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pending->done && std::chrono::steady_clock::now() < cap) client.Poll();
    EXPECT_TRUE(pending->done);
    // Status 0 shows that the request ended without an HTTP answer, so the delayed reply was cut
    // off and not sent early.
    EXPECT_EQ(pending->status, 0);
}

using DevServerPersistence = DevServerFixture;

// Writes data, restarts the server on the same database and then repeats the deliveries. It covers
// two different rules: progress adds up with each delivery, while session reports are recognised
// by key and stored once.
TEST_F(DevServerPersistence, PlayersAndReportsSurviveARestart) {
    const std::int64_t id = Initialize("device-a");
    const std::string player = std::to_string(id);
    ASSERT_EQ(Post("/updatePlayerProgress", With(Common(), {{"playerId", player}, {"progress", kProgress}})).Code(), 0);
    ASSERT_EQ(Post("/updateSessionData", With(Common(), {{"playerId", player}, {"sessionData", kSessionData}})).Code(),
              0);

    StartServer();  // same database file, fresh process state
    EXPECT_EQ(Initialize("device-a"), id);
    EXPECT_EQ(server->GetStore().CountPlayers(), 1);
    ASSERT_EQ(Post("/updatePlayerProgress", With(Common(), {{"playerId", player}, {"progress", kProgress}})).Code(), 0);
    // The step was delivered once before the restart and once after, and the two add up: the count
    // is 2 + 2 = 4 and the duration 95 + 95 = 190. Both land in a single row for the step.
    const auto progress = server->GetStore().Progress(id);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].stepName, "L001");
    EXPECT_EQ(progress[0].stepCount, 4);
    EXPECT_EQ(progress[0].stepDuration, 190);
    EXPECT_EQ(progress[0].status, 0);

    // A repeated delivery of the same reports is stored once; confirming works across restarts.
    ASSERT_EQ(Post("/updateSessionData", With(Common(), {{"playerId", player}, {"sessionData", kSessionData}})).Code(),
              0);
    // The pair holds confirmed reports first and unconfirmed ones second. Two deliveries of the
    // same two reports leave {0, 2}, and confirming one key moves it across to {1, 1}.
    EXPECT_EQ(server->GetStore().CountSessionReports(), std::make_pair(std::int64_t{0}, std::int64_t{2}));
    const Reply confirmed = Post("/updateSessionDataSuccess", With(Common(), {{"keys", "7_1700000000"}}));
    EXPECT_EQ(confirmed.json["confirmed"], 1);
    EXPECT_EQ(server->GetStore().CountSessionReports(), std::make_pair(std::int64_t{1}, std::int64_t{1}));
    // Counts requests rather than steps, including the one made before the restart.
    EXPECT_EQ(server->GetStore().CountReports("/updatePlayerProgress"), 2);
}

TEST(DevServerTls, ServesHttpsWithATestCertificate) {
    // Declared first and so destroyed last: the certificate files outlive the server and the
    // client that use them.
    testsupport::TempDir dir;
    testsupport::TestCa ca(dir.Path().string());
    const auto cert = ca.IssueServerCert("server", {"IP:127.0.0.1", "DNS:localhost"});
    gmdev::DevServer server({.tlsCertPath = cert.certPath, .tlsKeyPath = cert.keyPath});
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    // Read after Start, when the port is known; the https scheme follows from the certificate
    // options.
    EXPECT_THAT(server.BaseUrl(), testing::StartsWith("https://127.0.0.1:"));
    engine::HttpClient client;
    // The test CA is in no system trust store, so without this the client would reject the
    // server's certificate.
    ASSERT_TRUE(client.SetExtraCaFile(ca.CertPath()));
    const Reply r = gmdevtest::Send(client, server.BaseUrl() + "/initialize", InitializeFields("d"));
    EXPECT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(r.Code(), 0);
}

// Constructing the server with bad paths is accepted; the problem appears in Start, which returns
// false and names the file in its error text instead of throwing.
TEST(DevServerTls, UnloadableCertificateFailsToStart) {
    testsupport::TempDir dir;
    gmdev::DevServer server({.tlsCertPath = dir.File("missing.pem"), .tlsKeyPath = dir.File("missing-key.pem")});
    std::string error;
    EXPECT_FALSE(server.Start(error));
    EXPECT_THAT(error, HasSubstr("missing.pem"));
}
