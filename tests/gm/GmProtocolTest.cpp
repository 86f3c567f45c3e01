// The request form's value formats, the common fields, and the result test on answer bodies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "GmTestSupport.h"
#include "gm/GmText.h"
#include "gm/TavGmForm.h"
#include "gm/TavGmHelper.h"

using tavlo::TavGmForm;
using tavlo::TavGmHelper;

namespace {

using gmtest::DecimalCommaLocale;

// Numbers must go on the wire with a decimal point. Locale-aware formatting would turn 1.2 into
// "1,2" under the locale set here, so the form must not depend on the process locale.
TEST(GmForm, WritesValuesInTheProtocolFormatsWhateverTheLocale) {
    // Held for the whole test, so both the adding and the encoding run under the comma locale; the
    // destructor puts the previous one back. Without such a locale installed it only logs a
    // warning and the checks still run.
    DecimalCommaLocale locale;
    TavGmForm form;
    // The values probe precision. 1.12f widened to double is about 1.1200000048, so a float has to
    // be written with float precision. 9007199254740993 is 2^53 + 1, which a double would round to
    // 9007199254740992, so 64-bit ids must not pass through one.
    form.AddInvariant("api", 1.2)
        .AddInvariant("whole", 3.0)
        .AddInvariant("version", 1.12f)
        .AddInvariant("price", -0.99)
        .AddField("int", -42)
        .AddField("id", std::int64_t{9007199254740993})
        .AddFlag("yes", true)
        .AddFlag("no", false)
        .AddField("text", "a&b=c d/ü");
    const engine::HttpFields expected = {{"api", "1.2"}, {"whole", "3"},   {"version", "1.12"},
                                         {"price", "-0.99"}, {"int", "-42"}, {"id", "9007199254740993"},
                                         {"yes", "1"},       {"no", "0"},    {"text", "a&b=c d/ü"}};
    // Fields hold the raw values; escaping happens only in Encode.
    EXPECT_EQ(form.Fields(), expected);
    // Pairs come out in the order they were added. Reserved characters are percent-encoded, a
    // space becomes %20 and not "+", and "ü" gives its two UTF-8 bytes, %C3%BC.
    EXPECT_EQ(form.Encode(),
              "api=1.2&whole=3&version=1.12&price=-0.99&int=-42&id=9007199254740993&yes=1&no=0"
              "&text=a%26b%3Dc%20d%2F%C3%BC");
}

class GmCommonFields : public gmtest::GmTest {};

TEST_F(GmCommonFields, EveryRequestStartsWithVersionKeyAndGame) {
    DecimalCommaLocale locale;
    tavlo::TavGm::Initialize(std::make_shared<tavlo::TavGmConfig>(0, "k&y"));  // game id 0: stored, not started
    // The key keeps its "&" here because these are unescaped fields, and the version must read 1.2
    // even under the comma locale.
    const engine::HttpFields expected = {{"clientApiVersion", "1.2"}, {"secretKey", "k&y"}, {"gameId", "0"}};
    EXPECT_EQ(tavlo::TavGm::CreateRequest().Fields(), expected);
    EXPECT_TRUE(logs.Contains("Please change default gameId to a valid value!"));
    EXPECT_EQ(tavlo::TavGm::Status(), tavlo::InitializationStatus::NotStarted);
}

// Success and a parsed map are separate results: an answer can parse into a map and still report
// an error.
struct ResultCase {
    const char* body;
    bool success;
    bool hasMap;
    // Written without the "[TavGmHelper] : " prefix, which the test adds.
    const char* loggedLine;  // nullptr: nothing logged
};

class GmResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(GmResultTest, ReadsTheReturnCode) {
    const ResultCase& c = GetParam();
    // This fixture does not derive from GmTest, so the test sets the logging globals itself.
    tavlo::TavLog::IsDebugModeOn = true;
    engine::LogSink::SetStderrEnabled(false);
    engine::LogCapture logs;
    std::optional<TavGmHelper::ResultMap> result;
    EXPECT_EQ(TavGmHelper::GetServerResult(c.body, result), c.success);
    EXPECT_EQ(result.has_value(), c.hasMap);
    if (c.loggedLine) {
        // An assertion that stops the test, since the next lines index the first entry.
        ASSERT_EQ(logs.Lines().size(), 1u);
        EXPECT_EQ(logs.Lines()[0].channel, engine::LogChannel::Error);
        EXPECT_EQ(logs.Lines()[0].text, std::string("[TavGmHelper] : ") + c.loggedLine);
    } else {
        EXPECT_TRUE(logs.Lines().empty());
    }
    engine::LogSink::SetStderrEnabled(true);
    tavlo::TavLog::IsDebugModeOn = false;
}

// Zero counts as success as a number, as text and with spaces around it. A code that is no int is
// logged as 0 yet still fails, so the logged number alone does not tell success: 1.5, true and
// 4294967296 (2^32, which would wrap to 0 in 32 bits) are such cases. A missing code, or a body
// that gives no map, is logged as -1, while the cut-off escape in the last case gets the parse
// message instead.
INSTANTIATE_TEST_SUITE_P(
    Bodies, GmResultTest,
    testing::Values(ResultCase{R"({"ServerReturnCode":0,"playerId":5})", true, true, nullptr},
                    ResultCase{R"({"ServerReturnCode":"0"})", true, true, nullptr},
                    ResultCase{R"({"ServerReturnCode":0.0})", true, true, nullptr},
                    ResultCase{R"({"ServerReturnCode":" 0 "})", true, true, nullptr},
                    ResultCase{R"({"ServerReturnCode":1.5})", false, true,
                               "Server Error! ServerReturnCode: 0 result[\"ServerReturnCode\"] = 1.5"},
                    ResultCase{R"({"ServerReturnCode":-1})", false, true,
                               "Server Error! ServerReturnCode: -1 result[\"ServerReturnCode\"] = -1"},
                    ResultCase{R"({"ServerReturnCode":3,"message":"x"})", false, true,
                               "Server Error! ServerReturnCode: 3 result[\"ServerReturnCode\"] = 3"},
                    ResultCase{R"({"ServerReturnCode":true})", false, true,
                               "Server Error! ServerReturnCode: 0 result[\"ServerReturnCode\"] = True"},
                    ResultCase{R"({"ServerReturnCode":4294967296})", false, true,
                               "Server Error! ServerReturnCode: 0 result[\"ServerReturnCode\"] = 4294967296"},
                    ResultCase{"{}", false, true, "Server Error! ServerReturnCode: -1"},
                    ResultCase{"[0,1]", false, false, "Server Error! ServerReturnCode: -1"},
                    ResultCase{"", false, false, "Server Error! ServerReturnCode: -1"},
                    ResultCase{"<html>502</html>", false, false, "Server Error! ServerReturnCode: -1"},
                    ResultCase{R"({"a":"\u12)", false, false, "Response CAN NOT be parsed: {\"a\":\"\\u12"}));

}  // namespace
