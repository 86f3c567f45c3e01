// Registration with the local GM service over HTTPS: what the client learns, what it sends,
// how it fails and how it retries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GmTestSupport.h"
#include "gm/RemoteVariable.h"
#include "gm/TavGmForm.h"
#include "gm/TavRemoteSettingsProvider.h"

using tavlo::InitializationStatus;
using tavlo::TavGm;
using tavlo::TavGmConfig;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class GmInitializationTest : public gmtest::GmTest {
protected:
    // The client as the services controller brings it up, without the component.
    std::shared_ptr<TavGmConfig> Begin(const std::string& secretKey = gmdev::kDefaultSecretKey) {
        // StartServer has to run before this helper, which reads the server's address. Initialize
        // is left to the test, so that callbacks can be registered and the config changed first.
        TavGm::SetHttpClient(&client);
        TavGm::TavGmTrackerUrl = server->BaseUrl();
        TavGm::Create(tavlo::TavGmGameSettings("", false, false, false));
        TavGm::RemoteSettings();
        SetReachable(true);
        WatchStatus();
        return std::make_shared<TavGmConfig>(gmdev::kDefaultGameId, secretKey);
    }
    // The limit is in real seconds, because the answers come over a real connection. The wait
    // between attempts runs on the world's clock and is skipped with AdvanceRealtime instead.
    bool WaitForStatus(InitializationStatus s, double wallSeconds = 20) {
        return PumpUntil([s] { return TavGm::Status() == s; }, wallSeconds);
    }
    // Keeps only registrations, so counting the attempts is not disturbed by requests to other
    // paths.
    std::vector<gmdev::LoggedRequest> Initializations() const {
        std::vector<gmdev::LoggedRequest> out;
        for (auto& r : server->Requests())
            if (r.path == "/tracker/initialize") out.push_back(r);
        return out;
    }
};

TEST_F(GmInitializationTest, RegistrationFillsPlayerGroupSettingsServerTimeAndRemoteSettings) {
    gmdev::DevConfig config;
    config.service.abTestId = 7;
    config.service.abTestGroup = 2;
    config.service.gameSettingsText = R"({"minClientVersion":1.5,"liveTuneEnabled":true,"appStoreId":"123"})";
    config.service.settingsText = R"({"idfaAuthorizationInterval":5})";
    // Puts the service one hour behind, far enough that its time cannot be mistaken for the local
    // clock.
    config.service.serverTimeOffsetSeconds = -3600;
    StartServer(config);
    auto gmConfig = Begin();
    // The default of 3 differs from the 5 that is served, so reading 5 later shows that the remote
    // value arrived.
    tavlo::RemoteInt interval("idfaAuthorizationInterval", 3);
    int initializedCalls = 0;
    // Registered before Initialize, so the handler runs as part of the registration and can
    // observe the state in the middle of it.
    TavGm::DoAfterInitialized([&](const TavGm::Parameters& p, const tavlo::TavGmGameSettings& g) {
        ++initializedCalls;
        EXPECT_TRUE(TavGm::IsInitialized());  // the id is set before the handlers run...
        EXPECT_EQ(TavGm::Status(), InitializationStatus::Initializing);  // ...the status after them
        EXPECT_TRUE(p.contains("playerId"));
        EXPECT_TRUE(g.LiveTuneEnabled());
    });

    TavGm::Initialize(gmConfig);
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Initialized));

    EXPECT_THAT(statuses, ElementsAre(InitializationStatus::Initializing, InitializationStatus::Initialized));
    EXPECT_EQ(initializedCalls, 1);
    EXPECT_NE(TavGm::PlayerId(), 0);
    EXPECT_EQ(TavGm::LastParameters().at("playerId").AsInt64(), TavGm::PlayerId());
    EXPECT_EQ(gmConfig->AbTestId, 7);
    EXPECT_EQ(gmConfig->AbTestGroup, 2);
    EXPECT_FLOAT_EQ(TavGm::GameSettings().MinClientVersion(), 1.5f);
    EXPECT_EQ(TavGm::GameSettings().AppStoreId(), "123");
    // The answer does not mention this switch, which leaves it off.
    EXPECT_FALSE(TavGm::GameSettings().TrackProgress());
    const auto behind = tavlo::GmClock::UtcNow() - TavGm::ServerTimeNow();
    // The local time minus the server's time should be +3600 s. The minute of tolerance covers the
    // time the answer took to arrive.
    EXPECT_NEAR(std::chrono::duration<double>(behind).count(), 3600.0, 60.0);
    EXPECT_EQ(interval.Value(), 5);
    // The text is stored exactly as received, under the key that a later start without a
    // connection reads from.
    EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"idfaAuthorizationInterval":5})");
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGm] [InitializeRoutine]: Initialization to GM server completed! PlayerId: " +
                              std::to_string(TavGm::PlayerId())));
    EXPECT_TRUE(logs.Contains("[TavGm] : Server Time is set to "));

    // Late callers run at once with the stored answer; a second Initialize changes nothing.
    bool late = false;
    TavGm::DoAfterInitialized([&] { late = true; });
    EXPECT_TRUE(late);
    // Kept to show that the second Initialize neither replaces the player nor, by the count at the
    // end, sends another request.
    const auto id = TavGm::PlayerId();
    TavGm::Initialize(gmConfig);
    EXPECT_TRUE(logs.Contains("[TavGm] [Initialize]: Already initialized!"));
    EXPECT_EQ(TavGm::PlayerId(), id);
    EXPECT_EQ(Initializations().size(), 1u);
}

TEST_F(GmInitializationTest, SendsEveryFieldInOrderWithItsTextIntact) {
    // Under this locale a number formatted the ordinary way would read "1,12". The version has to
    // be sent as "1.12" all the same.
    gmtest::DecimalCommaLocale locale;
    engine::Device::SetApplicationVersion("1.12.3");
    StartServer();
    auto gmConfig = Begin();
    // The values contain characters with a meaning in an encoded form, such as &, =, + and %,
    // besides quotes and letters outside ASCII. Escaped wrongly, they would split a field in two
    // or come back changed.
    gmConfig->SetDeviceModel("Chef & Co = \"Büro\" 日本");
    gmConfig->SetDeviceOs("Linux 6.1 + 50% more");
    gmConfig->SetLanguage("German");
    TavGmConfig::SetAdvertisingId("ad id&=ü");

    TavGm::Initialize(gmConfig);
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Initialized));
    const auto sent = Initializations();
    ASSERT_EQ(sent.size(), 1u);
    // The comparison covers the order as well as the content. The version 1.12.3 appears as 1.12,
    // since only one decimal number is sent.
    const gmdev::Fields expected = {{"clientApiVersion", "1.2"},
                                    {"secretKey", "<redacted>"},  // the service checked it: the answer was a success
                                    {"gameId", "1"},
                                    {"platform", "0"},
                                    {"environment", "3"},
                                    {"deviceId", gmConfig->DeviceId()},
                                    {"userAge", "0"},
                                    {"lang", "German"},
                                    {"deviceModel", "Chef & Co = \"Büro\" 日本"},
                                    {"deviceOs", "Linux 6.1 + 50% more"},
                                    {"clientVersion", "1.12"},
                                    {"advertiserId", "ad id&=ü"}};
    EXPECT_EQ(sent[0].fields, expected);
    // Set because the registration that carried the id succeeded; the next test shows that it
    // stays false when no id goes out.
    EXPECT_TRUE(TavGmConfig::IsAdvertisingIdUpdated());
}

TEST_F(GmInitializationTest, AnAdvertisingIdIsSentOnlyWhenOneIsStored) {
    StartServer();
    auto gmConfig = Begin();
    // An empty id counts as none. The advertiser field, which would otherwise come last, is left
    // out, so the client version ends the list.
    TavGmConfig::SetAdvertisingId("");
    TavGm::Initialize(gmConfig);
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Initialized));
    ASSERT_EQ(Initializations().size(), 1u);
    EXPECT_EQ(Initializations()[0].fields.back().first, "clientVersion");
    EXPECT_FALSE(TavGmConfig::IsAdvertisingIdUpdated());
}

TEST_F(GmInitializationTest, ACertificateThatFailsIsATransportError) {
    testsupport::TestCa otherCa(dir.Path().string(), "Someone Else's CA", "other-ca");
    // The first certificate is right for the local host but signed by an authority the client does
    // not know. The second has the known signer but names another host. Each must fail on its own.
    struct Case {
        const char* name;
        testsupport::CertFiles cert;
    } cases[] = {{"untrusted", otherCa.IssueServerCert("untrusted", {"IP:127.0.0.1", "DNS:localhost"})},
                 {"wrong host", ca.IssueServerCert("wrong-host", {"DNS:gm.example.com"})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh client, because the state is static and would carry over. The
        // old server goes before the new one starts, and the log is emptied so that a match
        // belongs to this case.
        gmtest::ResetGmStatics();
        server.reset();
        logs.Clear();
        StartServer({}, &c.cert);
        TavGm::Initialize(Begin());
        ASSERT_TRUE(WaitForStatus(InitializationStatus::Failed));
        // Response code 0 means that no HTTP answer was received, in contrast to an error status
        // sent by the service.
        EXPECT_TRUE(logs.Contains("Initialization FAILED!\nresponseCode: 0\nerror: "));
        // The connection fails during the handshake, before the form with the secret key is sent.
        EXPECT_TRUE(server->Requests().empty());
        EXPECT_FALSE(TavGm::IsInitialized());
    }
}

TEST_F(GmInitializationTest, AFailedAttemptRetriesTenSecondsLaterWithTheLongerTimeout) {
    // Both attempts answer after 5.5 s: past the first attempt's 5 s, within the retry's 10 s.
    gmdev::DevConfig config;
    // The fault covers two requests, so the retry meets the same delay and can succeed only
    // through its longer timeout.
    config.faults["/initialize"] = gmdev::Fault{.kind = gmdev::FaultKind::Delay, .delaySeconds = 5.5, .remaining = 2};
    StartServer(config);
    TavGm::Initialize(Begin());
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Failed));
    EXPECT_THAT(statuses, ElementsAre(InitializationStatus::Initializing, InitializationStatus::Failed));
    EXPECT_TRUE(logs.Contains("Initialization FAILED!\nresponseCode: 0\nerror: "));

    // The two steps lie on either side of the 10 s wait: nothing may happen after 9.9 s, and the
    // retry must have begun after 10.1 s.
    world.AdvanceRealtime(9.9);
    EXPECT_EQ(TavGm::Status(), InitializationStatus::Failed);
    EXPECT_EQ(Initializations().size(), 1u);
    world.AdvanceRealtime(0.2);
    EXPECT_EQ(TavGm::Status(), InitializationStatus::RetryingToSolveConnectionProblems);

    ASSERT_TRUE(WaitForStatus(InitializationStatus::Initialized));
    // The retry passes through Initializing before it reports that it is retrying, so both appear
    // between the failure and the success.
    EXPECT_THAT(statuses, ElementsAre(InitializationStatus::Initializing, InitializationStatus::Failed,
                                      InitializationStatus::Initializing,
                                      InitializationStatus::RetryingToSolveConnectionProblems,
                                      InitializationStatus::Initialized));
    // The first request counts too: it reached the service, and only its answer came too late.
    EXPECT_EQ(Initializations().size(), 2u);
}

struct FailureCase {
    const char* name;
    // Changes the configuration before the server starts, either by planting a fault or by
    // spoiling a value that the answer is built from.
    std::function<void(gmdev::DevConfig&)> setUp;
    const char* logged;
};

class GmFailedAnswerTest : public GmInitializationTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GmFailedAnswerTest, CountsAsAFailedAttempt) {
    gmdev::DevConfig config;
    GetParam().setUp(config);
    StartServer(config);
    TavGm::Initialize(Begin());
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Failed));
    EXPECT_FALSE(TavGm::IsInitialized());
    EXPECT_THAT(statuses, ElementsAre(InitializationStatus::Initializing, InitializationStatus::Failed));
    bool found = false;
    // The expected text may be just part of a log line, and one matching line is enough.
    for (auto& line : logs.Lines()) found = found || line.text.find(GetParam().logged) != std::string::npos;
    EXPECT_TRUE(found) << GetParam().logged;
    // The remote settings went to the stored copy, so the game can start; the next attempt
    // waits for its 10 s.
    world.AdvanceRealtime(5);
    EXPECT_TRUE(TavGm::RemoteSettings().IsInitialized());
    EXPECT_EQ(TavGm::Status(), InitializationStatus::Failed);
}

using gmdev::Fault;
using gmdev::FaultKind;
// The cases fail at different depths: an error status, a body that cannot be parsed, a return code
// other than 0, a dropped connection, and finally answers that arrive whole but lack a part or
// have one of the wrong type. An unparsable body is reported as return code -1.
INSTANTIATE_TEST_SUITE_P(
    Answers, GmFailedAnswerTest,
    testing::Values(
        FailureCase{"Status500WithCodeZero",
                    [](gmdev::DevConfig& c) {
                        // The body claims success and even carries a player id, so this shows that
                        // the HTTP status decides before the body is considered.
                        c.faults["/initialize"] = Fault{.kind = FaultKind::Status, .status = 500,
                                                        .body = std::string(R"({"ServerReturnCode":0,"playerId":9})")};
                    },
                    "Initialization FAILED!\nresponseCode: 500\n"},
        FailureCase{"Unparsable",
                    [](gmdev::DevConfig& c) { c.faults["/initialize"] = Fault{.kind = FaultKind::Unparsable}; },
                    "Server Error! ServerReturnCode: -1"},
        FailureCase{"ReturnCode",
                    [](gmdev::DevConfig& c) {
                        c.faults["/initialize"] = Fault{.kind = FaultKind::ReturnCode, .returnCode = 3};
                    },
                    "Server Error! ServerReturnCode: 3 result[\"ServerReturnCode\"] = 3"},
        FailureCase{"Dropped",
                    [](gmdev::DevConfig& c) { c.faults["/initialize"] = Fault{.kind = FaultKind::Drop}; },
                    "Initialization FAILED!\nresponseCode: 0\n"},
        FailureCase{"WithoutGameSettings", [](gmdev::DevConfig& c) { c.service.gameSettingsText.reset(); },
                    "Initialization answer is malformed: \"gameSettings\" is missing or not a JSON object"},
        FailureCase{"AbTestIdNotANumber", [](gmdev::DevConfig& c) { c.service.abTestId = "seven"; },
                    "Initialization answer is malformed: \"abTestId\" or \"abTestGroup\" is not a 32-bit integer"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(GmInitializationTest, TheSecretKeyAppearsInNoLogLine) {
    // Contains characters that change when encoded, so the plain and the encoded form differ and
    // both have to be searched for.
    const std::string secret = "Zz-s3cret&=ü key";
    gmdev::DevConfig config;
    config.service.secretKey = secret;
    // Fails only the first request. The log then holds the lines of a failed attempt as well as
    // those of a successful one.
    config.faults["/initialize"] = gmdev::Fault{.kind = gmdev::FaultKind::Status, .status = 500, .remaining = 1};
    StartServer(config);
    // Must be the same key as the service's, or the second attempt could not succeed either.
    TavGm::Initialize(Begin(secret));
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Failed));
    world.AdvanceRealtime(10.1);
    ASSERT_TRUE(WaitForStatus(InitializationStatus::Initialized));

    // Makes sure there is something to search, as the loop below would pass on an empty log.
    ASSERT_GT(logs.Lines().size(), 5u);
    // Encodes the key with the client's own form class. The result starts with "k=", and substr(2)
    // cuts those two characters off to leave just the encoded key.
    const std::string encoded = tavlo::TavGmForm().AddField("k", secret).Encode().substr(2);
    for (const auto& line : logs.Lines()) {
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(encoded), std::string::npos) << line.text;
        // The start of the key has no special characters, so this also finds a key that was cut
        // short or escaped in some other way.
        EXPECT_EQ(line.text.find("Zz-s3cret"), std::string::npos) << line.text;
    }
}

}  // namespace
