// The remote settings provider and remote variables, fed the way the client feeds them: an
// initialization answer, or a status that sends it to the stored settings.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GmTestSupport.h"
#include "gm/RemoteVariable.h"
#include "gm/TavGmRemoteSettings.h"

using tavlo::InitializationStatus;
using tavlo::JsonValue;
using tavlo::RemoteBool;
using tavlo::RemoteFloat;
using tavlo::RemoteInt;
using tavlo::RemoteString;
using tavlo::TavGm;

namespace {

// Drives the provider through the client's static event and status, with no server involved. The
// base fixture resets those statics, so each test starts with nothing received.
class GmRemoteSettingsTest : public gmtest::GmTest {
protected:
    tavlo::TavRemoteSettingsProvider& Provider() { return TavGm::RemoteSettings(); }

    // What TavGm raises after a successful registration whose answer carries `settings`.
    void Receive(const char* settings) {
        Provider();  // made on first use, which subscribes it
        TavGm::Parameters p{{"ServerReturnCode", 0}, {"playerId", 5}};
        // The settings travel as a string that itself contains JSON, not as a nested object.
        // Passing null leaves the key out of the answer altogether.
        if (settings) p["settings"] = JsonValue(settings);
        TavGm::Initialized.Raise(p, tavlo::TavGmGameSettings());
    }
    // Does not touch the provider itself, so the tests first create it through Watch or
    // DoAfterInitialized.
    void GoOffline() { TavGm::SetStatus(InitializationStatus::WaitingToConnectInternet); }

    // Records the provider's announcements as "received(x)" and "initialized(x)".
    void Watch() {
        // Both announcements go into one list, so the tests can check their order as well as their
        // number.
        Provider().RemoteSettingsReceived.Subscribe([this](bool b) { events.push_back(std::string("received(") + (b ? "1)" : "0)")); });
        Provider().Initialized.Subscribe([this](bool b) { events.push_back(std::string("initialized(") + (b ? "1)" : "0)")); });
    }
    std::vector<std::string> events;
};

TEST_F(GmRemoteSettingsTest, ReceivedSettingsUpdateVariablesAndAreStored) {
    RemoteInt interval("idfaAuthorizationInterval", 3);
    RemoteBool enabled("idfaAuthorizationEnabled", true);
    int updates = 0;
    interval.ValueUpdated.Subscribe([&] { ++updates; });
    Watch();

    Receive(R"({"idfaAuthorizationInterval":5,"ratio":"0.25"})");
    EXPECT_EQ(static_cast<int>(interval), 5);
    EXPECT_TRUE(interval.IsUpdated());
    // One answer raises the variable's event once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(interval.Default(), 3);
    EXPECT_TRUE(static_cast<bool>(enabled));
    // The answer lacks this key, so the variable keeps its default, stays marked as not updated
    // and the miss is logged.
    EXPECT_FALSE(enabled.IsUpdated());
    EXPECT_TRUE(logs.Contains("[RemoteVariable] : Key: 'idfaAuthorizationEnabled' does not exist in KelRemoteSettings."));
    // The text is stored exactly as it came, ready for a later start without a connection.
    EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"idfaAuthorizationInterval":5,"ratio":"0.25"})");

    // Variables made after the settings arrived must pick up the value at once, as no further
    // event will bring it to them.
    RemoteInt late("idfaAuthorizationInterval", 3);
    RemoteFloat ratio("ratio", 1.0f);
    EXPECT_EQ(late.Value(), 5);
    EXPECT_FLOAT_EQ(ratio.Value(), 0.25f);
    EXPECT_EQ(ratio.ConvertToString(), "0.25");

    // Initialized comes one fixed step (0.02 s of game time) later, not at once.
    EXPECT_THAT(events, testing::ElementsAre("received(1)"));
    EXPECT_FALSE(Provider().IsInitialized());
    // One frame of 0.01 s falls short of the 0.02 s step; two more bring the clock to 0.03 s, past
    // it.
    world.StepFrame(0.01);
    EXPECT_FALSE(Provider().IsInitialized());
    world.StepFrames(2, 0.01);
    EXPECT_TRUE(Provider().IsInitialized());
    EXPECT_THAT(events, testing::ElementsAre("received(1)", "initialized(1)"));
}

TEST_F(GmRemoteSettingsTest, OfflineStartUsesTheStoredSettings) {
    // Stands for settings saved by an earlier run, so it has to be written before the status
    // change that makes the provider read them.
    engine::Prefs::SetString("settings", R"({"idfaAuthorizationHeader":"Allow?"})");
    RemoteString header("idfaAuthorizationHeader", "default header");
    bool ran = false;
    Provider().DoAfterInitialized([&] { ran = true; });
    Watch();
    GoOffline();
    EXPECT_EQ(header.Value(), "Allow?");
    EXPECT_EQ(std::string(header), "Allow?");
    // Values can be read as soon as the stored settings load, but deferred actions wait for
    // Initialized, one fixed step later.
    EXPECT_FALSE(ran);
    world.StepFrames(3, 0.01);
    EXPECT_TRUE(ran);
    EXPECT_THAT(events, testing::ElementsAre("received(1)", "initialized(1)"));

    // A later online success still delivers fresh settings and announces again.
    Receive(R"({"idfaAuthorizationHeader":"Fresh"})");
    EXPECT_EQ(header.Value(), "Fresh");
    world.StepFrames(3, 0.01);
    EXPECT_THAT(events, testing::ElementsAre("received(1)", "initialized(1)", "received(1)", "initialized(1)"));
}

TEST_F(GmRemoteSettingsTest, FreshInstallOfflineAnswersDefaults) {
    RemoteInt x("x", 7);
    Watch();
    // A failed start takes the same path as waiting for a connection. With nothing stored, both
    // announcements carry false, yet they still come, so code waiting for them is not left
    // hanging.
    TavGm::SetStatus(InitializationStatus::Failed);
    world.StepFrames(3, 0.01);
    EXPECT_THAT(events, testing::ElementsAre("received(0)", "initialized(0)"));
    EXPECT_EQ(x.Value(), 7);
    EXPECT_FALSE(x.IsUpdated());
    // Cleared so that the count below covers just the two direct calls, GetInt and HasKey, which
    // each log the line once.
    logs.Clear();
    EXPECT_EQ(Provider().GetInt("x", 7), 7);
    EXPECT_FALSE(Provider().HasKey("x"));
    EXPECT_EQ(logs.CountOf("[TavRemoteSettingsProvider] : KelRemoteSettings did NOT received!"), 2u);
}

TEST_F(GmRemoteSettingsTest, AnswersWithoutUsableSettingsFallBackToTheStoredOnes) {
    // The cases are no settings at all, valid JSON that is not an object, and text that is not
    // JSON. The cast gives the list one element type; a bare nullptr beside string literals would
    // not compile here.
    for (const char* settings : {static_cast<const char*>(nullptr), "[1,2]", "not json"}) {
        // Starts each round with a fresh provider; one already initialized by the previous round
        // would not show that this answer leads to readiness.
        gmtest::ResetGmStatics();
        engine::Prefs::SetString("settings", R"({"kept":1})");
        bool ready = false;
        Provider().DoAfterInitialized([&] { ready = true; });
        Receive(settings);
        world.StepFrames(3, 0.01);
        EXPECT_TRUE(ready) << (settings ? settings : "none");
        EXPECT_EQ(Provider().GetInt("kept", 0), 1);
        // An unusable answer must not overwrite the stored settings that still work.
        EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"kept":1})");
    }
    // Settings that are not an object are reported; a missing key only at Debug, below the provider's level.
    EXPECT_EQ(logs.CountOf("Server returned RemoteSettings that are not a JSON object"), 2u);
    EXPECT_FALSE(logs.Contains("Server did NOT return any RemoteSettings"));
}

// Scalars are turned into text and then parsed as the requested type. The default covers only an
// absent key: a value that is present but does not parse gives 0 or false, so GetInt("bad", -1) is
// 0 and not -1.
TEST_F(GmRemoteSettingsTest, LookupsReadTheValuesText) {
    Receive(R"({"i":3,"is":"12","id":2.5,"f":2.5,"fs":"0.5","fi":4,"b":true,"bs":"TRUE","bn":1,
        "s":"text","sn":3,"sb":false,"bad":"x","obj":{"k":[1]},"list":[1,"2","a"],"letters":["a"],"five":5})");
    auto& p = Provider();
    EXPECT_EQ(p.GetInt("i", -1), 3);
    EXPECT_EQ(p.GetInt("is", -1), 12);
    EXPECT_EQ(p.GetInt("id", -1), 0);  // "2.5" is no int
    EXPECT_EQ(p.GetInt("bad", -1), 0);
    EXPECT_EQ(p.GetInt("absent", -1), -1);
    EXPECT_FLOAT_EQ(p.GetFloat("f", -1), 2.5f);
    EXPECT_FLOAT_EQ(p.GetFloat("fs", -1), 0.5f);
    EXPECT_FLOAT_EQ(p.GetFloat("fi", -1), 4.0f);
    EXPECT_FLOAT_EQ(p.GetFloat("bad", -1), 0.0f);
    EXPECT_TRUE(p.GetBool("b", false));
    // Boolean text is matched without regard to case.
    EXPECT_TRUE(p.GetBool("bs", false));
    EXPECT_FALSE(p.GetBool("bn", true));  // "1" is not a boolean text
    EXPECT_TRUE(p.GetBool("absent", true));
    EXPECT_EQ(p.GetString("s", ""), "text");
    EXPECT_EQ(p.GetString("sn", ""), "3");
    // A boolean read as a string is capitalized, "False" and not the JSON spelling.
    EXPECT_EQ(p.GetString("sb", ""), "False");
    EXPECT_EQ(p.GetString("absent", "d"), "d");

    EXPECT_EQ(p.GetObject("obj"), (JsonValue::Map{{"k", JsonValue::List{1}}}));
    const JsonValue::Map fallback{{"d", 1}};
    // Unlike the scalar lookups, a value of the wrong kind gives the fallback here, not an empty
    // object.
    EXPECT_EQ(p.GetObject("i", fallback), fallback);
    EXPECT_EQ(p.GetObject("absent", fallback), fallback);
    EXPECT_TRUE(p.GetObject("absent").empty());

    // Elements that do not convert are dropped one by one: of 1, "2" and "a", the ints 1 and 2
    // remain.
    EXPECT_EQ(p.GetArray<int>("list", {9}), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.GetArray<std::string>("list"), (std::vector<std::string>{"1", "2", "a"}));
    // When no element converts, the result is the fallback and not an empty list.
    EXPECT_EQ(p.GetArray<int>("letters", {9}), (std::vector<int>{9}));
    EXPECT_EQ(p.GetArray<int>("absent", {9}), (std::vector<int>{9}));
    logs.Clear();
    EXPECT_EQ(p.GetArray<int>("five", {9}), (std::vector<int>{9}));
    EXPECT_TRUE(logs.Contains("[TavRemoteSettingsProvider] : Incoming object is NOT list!!!!"));
}

TEST_F(GmRemoteSettingsTest, VariablesKeepTheirSubscriptionSafeAcrossResets) {
    // Held by pointer so the test can choose the order of destruction and let the variable outlive
    // the provider it subscribed to.
    auto variable = std::make_unique<RemoteBool>("flag", false);
    gmtest::ResetGmStatics();  // the provider goes away first
    variable.reset();          // and the variable's unsubscription finds nothing to touch
    RemoteInt constant("", 4);
    Receive(R"({"":9})");
    EXPECT_EQ(constant.Value(), 4);  // no key: a plain constant
    EXPECT_EQ(constant.ConvertToString(), "4");
}

}  // namespace
