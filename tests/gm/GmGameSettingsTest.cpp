// GM's game settings copied over the local start values.

#include <gtest/gtest.h>

#include "gm/TavGmGameSettings.h"

using tavlo::TavGmGameSettings;

namespace {

// The switches start as on, so a copy that turns one off can be told from a copy that leaves it
// alone.
TavGmGameSettings Local() { return TavGmGameSettings("com.example.chef", /*legacy*/ true, /*subscription*/ true, true); }

// Parses and copies in one step. Text that does not parse is reported as a failure and the local
// values are returned, so an empty optional is never dereferenced.
TavGmGameSettings Copied(const char* gmJson) {
    TavGmGameSettings s = Local();
    auto gm = TavGmGameSettings::FromJson(gmJson);
    EXPECT_TRUE(gm.has_value()) << gmJson;
    if (gm) s.CopyFrom(*gm);
    return s;
}

TEST(GmGameSettings, TextsAreCopiedOnlyWhenSent) {
    EXPECT_EQ(Copied("{}").AppStoreId(), "com.example.chef");
    // A null counts as not sent and keeps the local id, whereas the empty text on the next line is
    // a real value and replaces it.
    EXPECT_EQ(Copied(R"({"appStoreId":null})").AppStoreId(), "com.example.chef");
    EXPECT_EQ(Copied(R"({"appStoreId":""})").AppStoreId(), "");
    EXPECT_EQ(Copied(R"({"appStoreId":"123"})").AppStoreId(), "123");
    const auto s = Copied(R"({"adjustFirstOpenEvent":"a1","adjustGiftEvent":"g","adjustRewardedShowEvent":""})");
    EXPECT_EQ(s.AdjustFirstOpenEventToken(), "a1");
    EXPECT_EQ(s.AdjustGiftEventToken(), "g");
    EXPECT_EQ(s.AdjustRewardedShowEvent(), "");
    // Not in the answer, so it keeps its start value, which is empty.
    EXPECT_EQ(s.AdjustPaymentInitEventToken(), "");
}

TEST(GmGameSettings, SwitchesAreAlwaysCopiedAndTheMinimumVersionWhenNotZero) {
    // A switch that is absent from the answer is read as false and copied like that, so an empty
    // answer turns local features off.
    const auto none = Copied("{}");
    EXPECT_FALSE(none.LiveTuneEnabled());
    EXPECT_FALSE(none.LegacyMarketingEnabled());  // was on locally
    EXPECT_FALSE(none.SubscriptionEnabled());
    EXPECT_TRUE(none.PersistentProgressEnabled);  // never copied

    const auto on = Copied(R"({"trackProgress":true,"pushEnabled":true,"liveTuneEnabled":true,
        "subscriptionEnabled":true,"leaderboardEnabled":true,"legacyMarketingEnabled":true,"minClientVersion":1.5})");
    EXPECT_TRUE(on.TrackProgress() && on.PushEnabled() && on.LiveTuneEnabled() && on.SubscriptionEnabled() &&
                on.LeaderboardEnabled() && on.LegacyMarketingEnabled());
    EXPECT_FLOAT_EQ(on.MinClientVersion(), 1.5f);

    TavGmGameSettings s = on;
    // A version of 0 stands for "not sent" and leaves 1.5 in place. The live tune switch is absent
    // here and therefore goes off, although the earlier answer had turned it on.
    s.CopyFrom(*TavGmGameSettings::FromJson(R"({"minClientVersion":0,"trackProgress":true})"));
    EXPECT_FLOAT_EQ(s.MinClientVersion(), 1.5f);
    EXPECT_TRUE(s.TrackProgress());
    EXPECT_FALSE(s.LiveTuneEnabled());
}

TEST(GmGameSettings, OnlyJsonObjectsAreRead) {
    // An empty text, an array, a string that merely contains braces, a cut-off object and a bare
    // number: each gives no settings at all rather than default ones.
    for (const char* text : {"", "[]", "\"{}\"", "{\"a\":", "12"})
        EXPECT_FALSE(TavGmGameSettings::FromJson(text).has_value()) << text;
    // A key of the wrong type is left empty.
    const auto s = TavGmGameSettings::FromJson(R"({"appStoreId":5,"liveTuneEnabled":"yes","minClientVersion":"2"})");
    ASSERT_TRUE(s.has_value());
    EXPECT_FALSE(s->appStoreId.has_value());
    EXPECT_FALSE(s->LiveTuneEnabled());
    // The text "2" is not converted to a number. The version stays 0, which CopyFrom then treats
    // as not sent.
    EXPECT_EQ(s->MinClientVersion(), 0.0f);
}

}  // namespace
