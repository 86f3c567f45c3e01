/*
 * Pins down a lenient JSON reader, the value tree it returns and the text that tree writes. Most
 * reading rules sit in one table of text and expected tree, run as one parameterised test per row.
 * Much malformed text gives a none value, a zero or a partial result instead of an error, and the
 * rows fix which; bad unicode escapes and too deep nesting throw JsonParseError. The remaining
 * tests cover those errors, the fallbacks of the accessors and the round trip through text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/Json.h"

using tavlo::Json;
using tavlo::JsonParseError;
using tavlo::JsonValue;
using List = JsonValue::List;
using Map = JsonValue::Map;

namespace {

// The text is a std::string so that a row can contain a NUL byte; such a row must pass its length,
// as in the last one, where 7 counts the brackets, the quotes and the three characters between
// them.
struct ReadCase {
    const char* name;
    std::string text;
    JsonValue expected;
};

class JsonReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReads, GivesTheExpectedTree) {
    const ReadCase& c = GetParam();
    JsonValue actual = Json::Deserialize(c.text);
    EXPECT_EQ(actual, c.expected) << "text: " << c.text << "\nread:     " << actual.ToJsonString()
                                  << "\nexpected: " << c.expected.ToJsonString();
}

// A number with a dot is read as a double, otherwise as an integer: 1e3 gives 1000 and 10e-1 gives
// 1, but 15e-1 is not whole and gives 0, as does 9223372036854775808, one past the int64 maximum.
// Two surrogate escapes in a row make one four-byte character, while an unpaired one becomes
// U+FFFD, the bytes EF BF BD. Some literals are split after a hex escape because a digit that
// follows directly would be taken as part of the escape.
const ReadCase kReadCases[] = {
    {"object_of_each_kind", R"({"a": 1, "b": [true, null, "x"], "c": 2.5})",
     Map{{"a", 1}, {"b", List{true, nullptr, "x"}}, {"c", 2.5}}},
    {"missing_and_doubled_commas", "[1 2,,3]", List{1, 2, 3}},
    {"text_after_the_value_is_ignored", R"({"a":1} trailing {garbage)", Map{{"a", 1}}},
    {"key_without_colon", R"({"a" 1})", JsonValue()},
    {"unquoted_key", R"({a: 1})", JsonValue()},
    {"unknown_escape_vanishes", R"("\u0041\q")", "A"},
    {"integer_word_with_letters", "12abc", std::int64_t{0}},
    {"integer_with_exponent", "1e3", std::int64_t{1000}},
    {"dot_makes_a_double", "1.0", 1.0},
    {"empty_text", "", JsonValue()},
    {"ends_after_opening_brace", "{", JsonValue()},
    {"ends_after_opening_bracket", "  [", JsonValue()},
    {"later_duplicate_key_wins", R"({"k": 1, "k": "two"})", Map{{"k", "two"}}},
    {"colon_in_an_array_makes_it_none", "[1: 2]", JsonValue()},
    {"stray_curly_close_in_array_is_a_none_entry", "[1 } 2]", List{1, nullptr, 2}},
    {"unterminated_string_ends_at_text_end", R"(["abc)", JsonValue()},
    {"unterminated_top_level_string", R"("abc)", "abc"},
    {"keywords_are_case_sensitive", "[True]", JsonValue()},
    {"bare_keywords", "[true false null]", List{true, false, nullptr}},
    {"word_not_a_keyword_at_top", "nope", JsonValue()},
    {"nested", R"({"m":{"l":[[],{}]}})", Map{{"m", Map{{"l", List{List{}, Map{}}}}}}},
    {"commas_only_object", R"({,,"a":1,,})", Map{{"a", 1}}},
    {"standard_escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
    {"surrogate_pair_escapes_make_one_character", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
    {"pair_survives_a_vanished_escape", R"("\ud83d\q\ude00")", "\xF0\x9F\x98\x80"},
    {"lone_high_surrogate", R"("\ud83dx")", "\xEF\xBF\xBDx"},
    {"lone_low_surrogate", R"("\ude00")", "\xEF\xBF\xBD"},
    {"two_high_surrogates", R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {"bmp_escape_to_utf8", R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
    {"raw_utf8_is_copied", "\"h\xC3\xA9llo \xF0\x9F\x8D\x95\"", "h\xC3\xA9llo \xF0\x9F\x8D\x95"},
    {"backslash_at_text_end", "\"ab\\", "ab"},
    {"unicode_white_space_between_tokens",
     "\xC2\xA0[\xE2\x80\x83" "1\xE3\x80\x80" "2\xE2\x80\xA8\xC2\x85" "3\xE1\x9A\x80]", List{1, 2, 3}},
    {"unicode_white_space_ends_a_word", "[1\xE2\x81\x9Ftrue]", List{1, true}},
    {"bom_is_not_white_space", "\xEF\xBB\xBF[1]", JsonValue()},
    {"negative_numbers", "[-7, -0.5, -1e2]", List{-7, -0.5, -100}},
    {"int64_limits", "[9223372036854775807, -9223372036854775808]",
     List{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}},
    {"integer_overflow_gives_zero", "[9223372036854775808, 1e19, 99999999999999999999]", List{0, 0, 0}},
    {"integer_exponent_forms", "[10e-1, 1E+2, 15e-1, 0e999999]", List{1, 100, 0, 0}},
    {"double_forms", "[1.5e3, 2.50, 1., -.5]", List{1500.0, 2.5, 1.0, -0.5}},
    {"bad_double_gives_zero", "[1.2.3, 1.0e999, 1.5x]", List{0.0, 0.0, 0.0}},
    {"lone_minus", "[-]", List{std::int64_t{0}}},
    {"value_missing_before_close", R"({"a":})", JsonValue()},
    {"number_as_key_reads_to_the_end", R"({1:2})", JsonValue()},
    {"nul_bytes_are_text", std::string("[\"a\0b\"]", 7), List{std::string("a\0b", 3)}},
};

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Json, JsonReads, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Json, BadUnicodeEscapesThrow) {
    const char* cases[] = {R"("\u12")", R"("\u)", R"("\u12G4")", R"({"k": "\uZZZZ"})", R"(["\u00"])"};
    for (const char* text : cases) EXPECT_THROW(Json::Deserialize(text), JsonParseError) << text;
}

// The cast selects the overload that takes a character pointer.
TEST(Json, NullTextIsNone) { EXPECT_TRUE(Json::Deserialize(static_cast<const char*>(nullptr)).IsNone()); }

TEST(Json, NestingIsBoundedByAnErrorInsteadOfTheStack) {
    // This many brackets reach the bound exactly, and closing them gives a valid list. The extra
    // pair put around it later is one level too many and throws.
    std::string deep(Json::kMaxDepth, '[');
    EXPECT_TRUE(Json::Deserialize(deep).IsNone());  // cut short, but within the bound
    std::string fine = deep + std::string(Json::kMaxDepth, ']');
    EXPECT_TRUE(Json::Deserialize(fine).IsList());
    EXPECT_THROW(Json::Deserialize("[" + fine + "]"), JsonParseError);
    // Objects have to be bounded as well as arrays. The text is never closed, so the error must
    // come on the way down.
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"k\":";
    EXPECT_THROW(Json::Deserialize(objects), JsonParseError);
}

TEST(JsonValue, AccessorsFallBackOnOtherKinds) {
    JsonValue v = Json::Deserialize(R"({"s":"txt","i":42,"d":2.75,"b":true,"l":[1],"m":{"x":null}})");
    ASSERT_TRUE(v.IsMap());
    EXPECT_EQ(v.Size(), 6u);
    EXPECT_EQ(v["s"].AsString(), "txt");
    EXPECT_EQ(v["i"].AsInt64(), 42);
    EXPECT_EQ(v["i"].AsDouble(), 42.0);
    // A double is cut towards zero, not rounded, so 2.75 gives 2.
    EXPECT_EQ(v["d"].AsInt64(), 2);
    EXPECT_EQ(v["d"].AsDouble(), 2.75);
    EXPECT_TRUE(v["b"].AsBool());
    EXPECT_EQ(v["l"].AsList().size(), 1u);
    // Find tells a key holding null, which gives a pointer to a none value, from an absent key,
    // which gives nullptr. The index operator gives none for both.
    ASSERT_NE(v["m"].Find("x"), nullptr);
    EXPECT_TRUE(v["m"].Find("x")->IsNone());
    EXPECT_EQ(v.Find("missing"), nullptr);
    EXPECT_TRUE(v["missing"].IsNone());

    // Text is not converted to a number, nor a number to text. The wrong kind gives the caller's
    // fallback, or an empty value, zero or false without one.
    EXPECT_EQ(v["s"].AsInt64(-1), -1);
    EXPECT_EQ(v["i"].AsString(), "");
    EXPECT_EQ(v["i"].AsString("dflt"), "dflt");
    EXPECT_FALSE(v["s"].AsBool());
    EXPECT_TRUE(v["s"].AsMap().empty());
    EXPECT_TRUE(v["s"].AsList().empty());
    EXPECT_EQ(v["s"].Find("x"), nullptr);
    // 1e300 is far beyond the int64 range of about 9.2e18, so the fallback is returned instead of
    // a cut value.
    EXPECT_EQ(JsonValue(1e300).AsInt64(7), 7);
}

TEST(JsonValue, WritesJsonThatReadsBackTheSame) {
    JsonValue tree = Map{
        {"text", "quote \" backslash \\ tab \t nl \n ctl \x01 \xC3\xA9"},
        {"ints", List{0, -1, std::numeric_limits<std::int64_t>::min()}},
        {"doubles", List{1.0, -0.5, 1e21, 1e-7, 0.1}},
        {"flags", List{true, false, nullptr}},
        {"nested", Map{{"empty", Map{}}, {"list", List{}}}},
    };
    std::string text = tree.ToJsonString();
    EXPECT_EQ(Json::Deserialize(text), tree) << text;
    // A whole double keeps its ".0" because the reader goes by the dot; written as 2 it would come
    // back as an integer. For the same reason 1e21 becomes 1.0e+21: without the dot it would be
    // read as an integer, overflow and give 0.
    EXPECT_EQ(JsonValue(Map{{"a", 1}, {"b", 2.0}}).ToJsonString(), R"({"a":1,"b":2.0})");
    EXPECT_EQ(JsonValue(1e21).ToJsonString(), "1.0e+21");
    // JSON has no NaN, so this value does not survive a round trip: it reads back as none.
    EXPECT_EQ(JsonValue(std::nan("")).ToJsonString(), "null");
    EXPECT_EQ(JsonValue("\x01").ToJsonString(), "\"\\u0001\"");
}

TEST(JsonValue, TypicalServiceAnswer) {
    // In the raw literal the backslashes belong to the JSON, so the settings value decodes to the
    // text {"RemoteA":"5"}.
    JsonValue answer = Json::Deserialize(
        R"({"ServerReturnCode":1,"playerId":"p-123","settings":"{\"RemoteA\":\"5\"}",)"
        R"("gameSettings":{"isAnalyticsEnabled":true,"abGroup":"B"},"serverTime":1700000000})");
    EXPECT_EQ(answer["ServerReturnCode"].AsInt64(), 1);
    EXPECT_EQ(answer["playerId"].AsString(), "p-123");
    EXPECT_EQ(answer["serverTime"].AsInt64(), 1700000000);
    EXPECT_TRUE(answer["gameSettings"]["isAnalyticsEnabled"].AsBool());
    // Settings arrive as JSON text inside a string and are read a second time.
    EXPECT_EQ(Json::Deserialize(answer["settings"].AsString())["RemoteA"].AsString(), "5");
}

}  // namespace
