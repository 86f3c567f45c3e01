// The client configuration: first launch, user age, stored dates, the advertising id, the
// attribution source, the device id and the version number.

#include <gtest/gtest.h>

#include "GmTestSupport.h"
#include "gm/TavGmConfig.h"

using tavlo::TavGmConfig;
using tavlo::UtcTime;
using namespace std::chrono;

namespace {

// Counts from a calendar day in UTC, so the result does not depend on the machine's time zone.
// At(2024, 1, 5, 12) is noon on 5 January.
UtcTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return UtcTime(sys_days(year{y} / m / d)) + hours(h) + minutes(min);
}

class GmConfigTest : public gmtest::GmTest {
protected:
    // Freezes the clock: the lambda reads _now through the fixture, so time stands still until the
    // next call, and a test can use _now itself as the expected "now".
    void SetNow(UtcTime now) {
        _now = now;
        tavlo::GmClock::SetUtcNowForTests([this] { return _now; });
    }
    UtcTime _now;
};

TEST_F(GmConfigTest, FirstLaunchIsMarkedOnceAndCountsWholeDays) {
    // One minute before midnight, so that the second launch, two minutes later, falls on the next
    // day.
    SetNow(At(2023, 12, 18, 23, 59));
    {
        TavGmConfig first(1, "key");
        EXPECT_TRUE(first.IsFirstSession());
        EXPECT_TRUE(engine::Prefs::HasKey("gmIsFirstTime"));
        EXPECT_EQ(engine::Prefs::GetString("gmInitialLaunchTime"), "18 December 2023");
        EXPECT_EQ(TavGmConfig::UserAge(), 0);
    }
    SetNow(At(2023, 12, 19, 0, 1));
    // A second object over the same stored preferences stands for the next launch. The keys left
    // by the first one make it a later session and keep the launch date as it was.
    TavGmConfig second(1, "key");
    EXPECT_FALSE(second.IsFirstSession());
    EXPECT_EQ(engine::Prefs::GetString("gmInitialLaunchTime"), "18 December 2023");
    // Only the date is stored, so the age counts from midnight: 18 December 00:00 to 19 December
    // 00:01 is one whole day, though just two minutes have passed.
    EXPECT_EQ(TavGmConfig::UserAge(), 1);
    SetNow(At(2024, 1, 5, 12));
    // 13 days to 31 December and 5 more to 5 January make 18; the extra half day is dropped.
    EXPECT_EQ(TavGmConfig::UserAge(), 18);
}

TEST_F(GmConfigTest, StoredDatesReadBackAsMidnightAndUnreadableOnesAsNow) {
    SetNow(At(2024, 3, 7, 15, 30));
    // The time of day is lost on storing, so 22:10 comes back as 00:00 of the same day.
    TavGmConfig::SetLastActiveAt(At(2024, 1, 5, 22, 10));
    EXPECT_EQ(engine::Prefs::GetString("gmLastActiveAt"), "05 January 2024");
    EXPECT_EQ(TavGmConfig::LastActiveAt(), At(2024, 1, 5));
    // A day without its leading zero, a short month name in lower case and a year-first date are
    // all read. A day that does not exist, such as 31 February, is not rolled over into March but
    // falls back to the clock, here 7 March 15:30.
    struct Case {
        const char* stored;
        UtcTime expected;
    } cases[] = {{"5 January 2024", At(2024, 1, 5)},       {"05 jan 2024", At(2024, 1, 5)},
                 {"2023-12-18", At(2023, 12, 18)},         {"31 February 2024", _now},
                 {"yesterday", _now},                      {"", _now}};
    for (const Case& c : cases) {
        engine::Prefs::SetString("gmLastActiveAt", c.stored);
        EXPECT_EQ(TavGmConfig::LastActiveAt(), c.expected) << c.stored;
    }
    // Without a stored launch date the age is 0 rather than a huge number of days.
    engine::Prefs::DeleteKey("gmInitialLaunchTime");
    EXPECT_EQ(TavGmConfig::UserAge(), 0);
}

TEST_F(GmConfigTest, AdvertisingIdAnswersAreStoredAndAnnouncedUnlessLimited) {
    TavGmConfig config(1, "key");
    int announced = 0;
    TavGmConfig::AdvertisingIdReceived.Subscribe([&] { ++announced; });
    struct Case {
        const char* id;
        // Optional, because a value that was never stored reads as nullopt, which differs from a
        // stored empty text.
        std::optional<std::string> stored;
        // A running total over the cases, not a count for each: the second answer leaves it at 1
        // and the third brings it to 2. The order of the cases therefore matters.
        int announcedAfter;
    } cases[] = {{"6f1d2c3a-0000-4000-8000-000000000001", "6f1d2c3a-0000-4000-8000-000000000001", 1},
                 {"00000000-0000-0000-0000-000000000000", "", 1},
                 {"", "", 2}};
    for (const Case& c : cases) {
        // The tracking flag is true in all three cases, so it is the id alone that decides what is
        // stored and announced.
        config.OnAdvertisingIdReceived(c.id, true, "ignored");
        EXPECT_TRUE(config.IsAdvertisingIdReceived);
        EXPECT_EQ(TavGmConfig::AdvertisingId(), c.stored) << c.id;
        EXPECT_EQ(announced, c.announcedAfter) << c.id;
    }
    // The log shows the id as it was received, even where something else was stored.
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmConfig] : Advertising Id Received. Id: "
                              "00000000-0000-0000-0000-000000000000, TrackingEnabled: True"));
}

TEST_F(GmConfigTest, StoredValuesAndDerivedValues) {
    EXPECT_EQ(TavGmConfig::AdvertisingId(), std::nullopt);
    EXPECT_EQ(TavGmConfig::GetNonEmptyRefSource(), "Organic");
    // An empty source counts as none, so the fallback name is returned for it too.
    TavGmConfig::SetRefSource("");
    EXPECT_EQ(TavGmConfig::GetNonEmptyRefSource(), "Organic");
    TavGmConfig::SetRefSource("facebook");
    EXPECT_EQ(TavGmConfig::GetNonEmptyRefSource(), "facebook");
    EXPECT_FALSE(TavGmConfig::IsAttributionUpdated());
    engine::Prefs::SetInt("gmIsAttributionUpdated", 2);  // true exactly when 1
    EXPECT_FALSE(TavGmConfig::IsAttributionUpdated());
    TavGmConfig::SetIsAttributionUpdated(true);
    EXPECT_EQ(engine::Prefs::GetInt("gmIsAttributionUpdated"), 1);

    tavlo::TavGm::Create(tavlo::TavGmGameSettings("123", false, false, false));
    std::string opened;
    // Replacing the opener captures the address instead of starting a browser. The app id in it
    // comes from the settings passed to Create above.
    tavlo::TavGm::UrlOpener = [&](const std::string& url) { opened = url; };
    tavlo::TavGm::OpenStorePage();
    EXPECT_EQ(opened, "https://apps.apple.com/app/id123");  // every platform but Android

    tavlo::TavGm::SimulatePlatform = 7;
    EXPECT_EQ(TavGmConfig::PlatformId(), 7);  // desktop build
    EXPECT_EQ(TavGmConfig::Environment(), 3);
}

TEST_F(GmConfigTest, SavedDeviceIdOutlivesTheDevicesOwnId) {
    const std::string platformId = engine::Device::DeviceUniqueId();
    {
        TavGmConfig config(1, "key");
        EXPECT_EQ(config.DeviceId(), platformId);
    }
    // Another data directory makes the device report a different id, as after a new install, while
    // the stored preferences stay.
    engine::Device::SetDataDirectory(dir.File("other-install"));
    // Without this the last check would prove nothing: if the device still gave the old id, the
    // saved one need not have been used.
    ASSERT_NE(engine::Device::DeviceUniqueId(), platformId);
    TavGmConfig again(1, "key");
    EXPECT_EQ(again.DeviceId(), platformId);
}

TEST(GmClientVersion, ReadsTheVersionAsOneDecimalNumber) {
    // Reading stops at a second dot, so "1.4.2" gives 1.4, and text that does not start with a
    // number gives 0. As a decimal number "1.12" ranks below "1.5", which matters wherever
    // versions are compared.
    struct Case {
        const char* version;
        float expected;
    } cases[] = {{"1.12", 1.12f}, {"1.5", 1.5f}, {"2", 2.0f},     {"1.4.2", 1.4f},
                 {"0.1.0", 0.1f}, {"3.", 3.0f},  {"beta", 0.0f},  {"", 0.0f}};
    // The comparison is exact, so the parser has to produce the same float as the literal, not
    // just one close to it.
    for (const Case& c : cases) EXPECT_EQ(tavlo::ParseClientVersion(c.version), c.expected) << c.version;
}

}  // namespace
