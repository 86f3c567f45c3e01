// The services settings: file, environment and command line, each over the one before.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "gm/GmSettings.h"
#include "support/TestCa.h"
#include "tools/gm-devserver/DevConfig.h"

using tavlo::GmCommandLine;
using tavlo::GmSettings;

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before the
// loader opens the file. Opening truncates, which lets one path serve several cases.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The client and the local service each define these constants, so a change to one side has to be
// made on the other too.
TEST(GmSettings, DevelopmentDefaultsMatchTheLocalService) {
    GmSettings s;
    EXPECT_EQ(s.gameId, gmdev::kDefaultGameId);
    EXPECT_EQ(s.secretKey, gmdev::kDefaultSecretKey);
    EXPECT_TRUE(s.baseUrl.empty());
}

TEST(GmSettings, FileThenEnvironmentThenCommandLine) {
    testsupport::TempDir dir;
    const std::string path = dir.File("settings.json");
    // The "window" block belongs to other settings and must be passed over without an error,
    // unlike an unknown name inside "gm".
    Write(path, R"({"window":{"width":800},"gm":{"baseUrl":"https://gm.example.com/tracker/","gameId":42,
        "secretKey":"from-file","caFile":"/etc/ca.pem",
        "gameSettings":{"appStoreId":"99","persistentProgressEnabled":true}}})");

    GmSettings s;
    std::string error;
    ::unsetenv("CHEF_GM_SECRET_KEY");
    // The variable is cleared first because a value left in the shell would win over the key in
    // the file.
    ASSERT_TRUE(tavlo::ResolveGmSettings(path, {}, s, error)) << error;
    // The trailing slash of the file's URL is removed.
    EXPECT_EQ(s.baseUrl, "https://gm.example.com/tracker");
    EXPECT_EQ(s.gameId, 42);
    EXPECT_EQ(s.secretKey, "from-file");
    EXPECT_EQ(s.caFile, "/etc/ca.pem");
    EXPECT_EQ(s.gameSettings.AppStoreId, "99");
    EXPECT_TRUE(s.gameSettings.PersistentProgressEnabled);
    EXPECT_FALSE(s.offline);

    ::setenv("CHEF_GM_SECRET_KEY", "from-env", 1);
    GmSettings t;
    // Each source overrides only what it sets: the key comes from the environment, the URL and
    // offline flag from the command line, and the game id is still the file's 42.
    ASSERT_TRUE(tavlo::ResolveGmSettings(path, GmCommandLine{.gmUrl = "https://127.0.0.1:8443", .offline = true}, t,
                                         error));
    ::unsetenv("CHEF_GM_SECRET_KEY");
    EXPECT_EQ(t.secretKey, "from-env");
    // A URL from the command line is normalized as well, so a bare host gains the service path.
    EXPECT_EQ(t.baseUrl, "https://127.0.0.1:8443/tracker");
    EXPECT_TRUE(t.offline);
    EXPECT_EQ(t.gameId, 42);

    GmSettings missing;
    // A missing file is no error; the built-in defaults stand.
    EXPECT_TRUE(tavlo::LoadGmSettingsFile(dir.File("absent.json"), missing, error));
    EXPECT_EQ(missing.secretKey, tavlo::kDevelopmentSecretKey);
}

TEST(GmSettings, MalformedFilesNameTheFieldAndChangeNothing) {
    testsupport::TempDir dir;
    const std::string path = dir.File("settings.json");
    // Types are strict: "1" is no integer and 1 is no boolean. Names are case-sensitive, so the
    // misspelled "secretkey" is reported and not silently ignored. Nested fields are named by
    // their full dotted path.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {{"{\"gm\":", "not a JSON object"},
                 {R"({"gm":{"gameId":"1"}})", "\"gm.gameId\" must be an integer"},
                 {R"({"gm":{"secretkey":"x"}})", "\"gm.secretkey\" is not a known setting"},
                 {R"({"gm":{"gameSettings":{"persistentProgressEnabled":1}}})",
                  "\"gm.gameSettings.persistentProgressEnabled\" must be true or false"},
                 {R"({"gm":[]})", "\"gm\" must be an object"}};
    for (const Case& c : cases) {
        Write(path, c.text);
        GmSettings s;
        std::string error;
        EXPECT_FALSE(tavlo::LoadGmSettingsFile(path, s, error)) << c.text;
        EXPECT_EQ(error, path + ": " + c.field);
        // After a refused file the settings still hold their defaults.
        EXPECT_EQ(s.gameId, tavlo::kDevelopmentGameId);
    }
}

TEST(GmSettings, BaseUrlsGetTheServicePathWhenTheyNameOnlyAHost) {
    // A URL with no path, or just "/", gets "/tracker". One that already has a path keeps it and
    // loses only its trailing slashes, however many there are.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"https://127.0.0.1:8443", "https://127.0.0.1:8443/tracker"},
                 {"https://127.0.0.1:8443/", "https://127.0.0.1:8443/tracker"},
                 {"https://gm.example.com/v2/tracker", "https://gm.example.com/v2/tracker"},
                 {"https://gm.example.com/tracker//", "https://gm.example.com/tracker"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(tavlo::NormalizeGmBaseUrl(c.in), c.out) << c.in;
}

}  // namespace
