// The dev server's config format and its order-keeping form reader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/gm-devserver/DevConfig.h"
#include "tools/gm-devserver/FormCodec.h"

using nlohmann::json;

// Parses a full object first and then uses the result as the base for a one-key patch, so both the
// overriding and the keeping of values are checked.
TEST(DevConfig, AppliesKnownKeysOverTheBase) {
    const gmdev::DevConfig c = gmdev::ParseConfig(json::parse(R"({
        "gameId": 7, "secretKey": "s3", "basePath": "",
        "settings": {"a": 1}, "gameSettings": "raw text", "qualitySetting": 4,
        "serverTimeOffsetSeconds": -60.5,
        "faults": {"/payment": {"kind": "delay", "delaySeconds": 2.5, "count": 3}}
    })"));
    EXPECT_EQ(c.service.gameId, 7);
    EXPECT_EQ(c.service.secretKey, "s3");
    EXPECT_EQ(c.service.basePath, "");
    // An object is kept as compact JSON text, so the space after the colon is gone; a string, as
    // in gameSettings, is kept as it stands.
    EXPECT_EQ(c.service.settingsText, std::optional<std::string>(R"({"a":1})"));
    EXPECT_EQ(c.service.gameSettingsText, std::optional<std::string>("raw text"));
    EXPECT_EQ(c.service.qualitySetting, 4);
    EXPECT_DOUBLE_EQ(c.service.serverTimeOffsetSeconds, -60.5);
    // Stops the test here if the entry is absent, since at() below would throw.
    ASSERT_EQ(c.faults.count("/payment"), 1u);
    EXPECT_EQ(c.faults.at("/payment").kind, gmdev::FaultKind::Delay);
    EXPECT_DOUBLE_EQ(c.faults.at("/payment").delaySeconds, 2.5);
    EXPECT_EQ(c.faults.at("/payment").remaining, 3);

    // A patch keeps what it does not name.
    const gmdev::DevConfig patched = gmdev::ParseConfig({{"gameId", 8}}, c);
    EXPECT_EQ(patched.service.gameId, 8);
    EXPECT_EQ(patched.service.secretKey, "s3");
    EXPECT_EQ(patched.faults.size(), 1u);
}

TEST(DevConfig, DefaultsMatchTheGamesDevSettings) {
    const gmdev::DevConfig c;
    EXPECT_EQ(c.service.gameId, gmdev::kDefaultGameId);
    EXPECT_EQ(c.service.secretKey, gmdev::kDefaultSecretKey);
    EXPECT_EQ(c.service.basePath, "/tracker");
    EXPECT_EQ(json::parse(*c.service.gameSettingsText)["trackProgress"], true);
    EXPECT_TRUE(c.faults.empty());
}

// Each input holds one mistake, paired with text the error must contain. Nested keys are reported
// as a dotted path: "status" inside "/x" inside "faults" becomes faults./x.status. The last input
// is no object and has no key to name, so its message must state the expected type.
TEST(DevConfig, MistakesNameTheKey) {
    struct Case {
        const char* json;
        const char* named;
    };
    const Case cases[] = {
        {R"({"gameid": 1})", "\"gameid\""},
        {R"({"gameId": "1"})", "\"gameId\""},
        {R"({"settings": 5})", "\"settings\""},
        {R"({"basePath": "tracker"})", "\"basePath\""},
        {R"({"faults": {"/x": {"kind": "status", "status": 700}}})", "\"faults./x.status\""},
        {R"({"faults": {"/x": {"status": 500}}})", "\"faults./x.kind\""},
        {R"({"faults": {"/x": {"kind": "drop", "count": 0}}})", "\"faults./x.count\""},
        {R"({"faults": {"/x": {"kind": "drop", "extra": 1}}})", "\"faults./x.extra\""},
        {R"([1, 2])", "JSON object"},
    };
    for (const auto& c : cases) {
        try {
            gmdev::ParseConfig(json::parse(c.json));
            // Reached only when parsing raised nothing; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const gmdev::ConfigError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.named)) << c.json;
        }
    }
}

TEST(FormCodec, KeepsOrderAndDecodes) {
    // Pairs are split before escapes are decoded, so %26 and %3D end up inside the value of "a" as
    // & and =. A plus becomes a space, the empty piece in && is dropped, "flag" without an equals
    // sign gets an empty value, and the malformed %zz and %4 stay as written.
    const gmdev::Fields f = gmdev::ParseForm("z=1&a=x%26y%3Dz&sp+ace=a%20b&&%C3%BC=%E6%97%A5&flag&bad=%zz%4");
    const gmdev::Fields expected = {{"z", "1"},          {"a", "x&y=z"}, {"sp ace", "a b"},
                                    {"\xC3\xBC", "\xE6\x97\xA5"}, {"flag", ""},     {"bad", "%zz%4"}};
    EXPECT_EQ(f, expected);
    EXPECT_EQ(gmdev::FindField(f, "a"), std::optional<std::string>("x&y=z"));
    EXPECT_EQ(gmdev::FindField(f, "missing"), std::nullopt);
    EXPECT_TRUE(gmdev::ParseForm("").empty());
}
