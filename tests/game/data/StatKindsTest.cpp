/*
 * Checks the kinds of stat apart from the player's own table: when a Set counts as a change, which
 * error a wrong type or key raises, and how numbers, dates and structured values are stored. Each
 * test builds a StatDictionary; those that need a store hand it to PlayerStats, which loads from
 * and saves to the preferences, or to TempStats, which stays in memory. The structured kinds hold
 * a live object beside its JSON text, and a change to either one updates the other. The text is
 * what gets saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/StatStoreFixture.h"
#include "game/data/StructuredStats.h"

using namespace chef;
using chef_test::StatStoreTest;
using engine::LogChannel;
using tavlo::DateTime;

namespace chef_test {

// A model tells its stat about a change by raising PropertyChanged. Writing to stars directly
// would leave the stat's JSON text, and so the saved value, behind.
struct Recipe : IObservableModel {
    std::string name;
    int stars = 0;
    void SetStars(int value) {
        stars = value;
        PropertyChanged.Raise();
    }
};
// The JSON library finds these two functions by argument-dependent lookup, so they have to stay in
// Recipe's namespace.
inline void to_json(nlohmann::json& j, const Recipe& r) { j = {{"name", r.name}, {"stars", r.stars}}; }
inline void from_json(const nlohmann::json& j, Recipe& r) {
    // A missing field falls back to an empty name or 0 stars instead of throwing, but a field of
    // the wrong type still throws.
    r.name = j.value("name", "");
    r.stars = j.value("stars", 0);
}

// A kind the store cannot persist.
struct DoubleStat : BaseStat {
    // The reported type has no stored form in PlayerStats, and its name turns up in the error that
    // Initialize raises.
    std::type_index GetStatType() const override { return typeid(double); }
    std::any GetValue(std::type_index) override { return 0.0; }
};

}  // namespace chef_test

using chef_test::Recipe;

namespace {

// Returns the text of the expected exception. The other outcomes give a marker in angle brackets,
// so a failed comparison shows whether nothing or something else was thrown.
template <class E>
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& e) {
        return e.what();
    } catch (...) {
        return "<other exception>";
    }
    return "<no exception>";
}

}  // namespace

TEST(StatKinds, SetReportsOnlyRealChanges) {
    // In each row "same" must leave the held value alone and "other" must change it; both run on
    // one stat, in that order. Clamping comes before the comparison: with 10 held and a maximum of
    // 10, Set(99) is no change, while Set(-1) becomes 0 and is one. Floats are compared exactly,
    // without a tolerance: -0 equals 0, but the smallest denormal and the next float after 1 both
    // count as changes.
    struct Case {
        const char* name;
        std::shared_ptr<BaseStat> stat;
        std::function<bool(BaseStat&)> same;
        std::function<bool(BaseStat&)> other;
    } cases[] = {
        {"int", std::make_shared<IntStat>(0, 10, 5), [](BaseStat& s) { return s.Set(5); },
         [](BaseStat& s) { return s.Set(6); }},
        {"int clamped to the held max", std::make_shared<IntStat>(0, 10, 10), [](BaseStat& s) { return s.Set(99); },
         [](BaseStat& s) { return s.Set(-1); }},
        {"float -0 is 0", std::make_shared<FloatStat>(-1.0f, 1.0f, 0.0f), [](BaseStat& s) { return s.Set(-0.0f); },
         [](BaseStat& s) { return s.Set(std::numeric_limits<float>::denorm_min()); }},
        {"float neighbour", std::make_shared<FloatStat>(0.0f, 2.0f, 1.0f), [](BaseStat& s) { return s.Set(1.0f); },
         [](BaseStat& s) { return s.Set(std::nextafter(1.0f, 2.0f)); }},
        {"long", std::make_shared<LongStat>(0, 1'000'000'000'000LL, 7), [](BaseStat& s) { return s.Set<std::int64_t>(7); },
         [](BaseStat& s) { return s.Set<std::int64_t>(1'000'000'000'001LL); }},
        {"bool", std::make_shared<BoolStat>(true), [](BaseStat& s) { return s.Set(true); },
         [](BaseStat& s) { return s.Set(false); }},
        {"string", std::make_shared<StringStat>("chef"), [](BaseStat& s) { return s.Set("chef"); },
         [](BaseStat& s) { return s.Set("cook"); }},
        {"date", std::make_shared<DateStat>(DateTime::FromUtc(2024, 5, 1).GetTicks()),
         [](BaseStat& s) { return s.Set(DateTime::FromUtc(2024, 5, 1)); },
         [](BaseStat& s) { return s.Set(DateTime::FromUtc(2024, 5, 2)); }},
        {"list", std::make_shared<ListStat<int>>(R"({"_list":[1]})"),
         [](BaseStat& s) { return s.Set(std::string(R"({"_list":[1]})")); },
         [](BaseStat& s) { return s.Set(std::string(R"({"_list":[1,2]})")); }},
    };
    for (Case& c : cases) {
        int changes = 0;
        c.stat->Changed.Subscribe([&] { ++changes; });
        // The return value, the dirty flag and the event have to agree, since callers, the save
        // and listeners each rely on a different one.
        EXPECT_FALSE(c.same(*c.stat)) << c.name;
        EXPECT_FALSE(c.stat->IsDirty()) << c.name;
        EXPECT_EQ(changes, 0) << c.name;
        EXPECT_TRUE(c.other(*c.stat)) << c.name;
        EXPECT_TRUE(c.stat->IsDirty()) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
    }
}

TEST(StatKinds, WrongTypesRaiseTheirErrors) {
    StatDictionary stats{
        {"flag", std::make_shared<BoolStat>(false)},
        {"count", std::make_shared<IntStat>(0, 9)},
        {"list", std::make_shared<ListStat<int>>()},
        {"recipe", std::make_shared<ObjectStat<Recipe>>()},
        {"when", std::make_shared<DateStat>()},
    };
    // Type checks need no preferences file, so the in-memory store is enough here.
    TempStats::Initialize(stats);
    struct Case {
        const char* name;
        std::function<void()> action;
    } casts[] = {
        {"Set<int> on a bool, though 1 reads as true", [] { TempStats::Set("flag", 1); }},
        {"Get<float> on an int", [] { TempStats::Get<float>("count"); }},
        {"Set<int64> on an int", [] { TempStats::Set<std::int64_t>("count", 1); }},
        {"GetMin<float> on an int", [] { TempStats::GetMin<float>("count"); }},
        {"Set<int> on a list", [] { TempStats::Set("list", 3); }},
        {"Get<string> on a list", [] { TempStats::Get<std::string>("list"); }},
        {"Get of another list type", [] { TempStats::Get<ObservableList<float>>("list"); }},
        {"Get of the model interface", [] { TempStats::Get<IObservableModel>("recipe"); }},
    };
    // A stat accepts only its own type, with no conversion even where C++ would allow one, such as
    // int to bool or int to int64.
    for (const Case& c : casts) EXPECT_THROW(c.action(), InvalidCastException) << c.name;

    EXPECT_EQ(Message<InvalidCastException>([] { TempStats::Set("recipe", 5); }),
              "Cannot cast value of type int to type chef_test::Recipe");
    // A type that has no limits at all raises a different error from a numeric type that merely
    // doesn't match. GetMin<float> on an int is a bad cast, while a string, or even the date
    // stat's own type, is not numerical.
    EXPECT_EQ(Message<CustomStatException>([] { TempStats::GetMax<std::string>("count"); }),
              "Given Type: std::string is NOT numerical");
    EXPECT_EQ(Message<CustomStatException>([] { TempStats::GetMin<DateTime>("when"); }),
              "Given Type: tavlo::DateTime is NOT numerical");
    // An unknown key raises its own error for reads, writes and limits alike; no stat is created
    // on the fly.
    EXPECT_THROW(TempStats::Get<int>("missing"), KeyNotFoundException);
    EXPECT_THROW(TempStats::Set("missing", 1), KeyNotFoundException);
    EXPECT_THROW(TempStats::GetMax<int>("missing"), KeyNotFoundException);
    // TempStats is static, so this test's table is dropped before another test runs.
    TempStats::ResetForTests();
}

TEST_F(StatStoreTest, AnUnsupportedKindFailsInitialize) {
    StatDictionary stats{{"ratio", std::make_shared<chef_test::DoubleStat>()}};
    // With no stored value Initialize would have to write the default, and with one it would have
    // to load it. Both paths must refuse the kind.
    for (bool stored : {false, true}) {
        if (stored) engine::Prefs::SetString("ratio", "0.5");
        EXPECT_EQ(Message<InvalidCastException>([&] { PlayerStats::Initialize(stats); }),
                  "Wrong Type double in default player data dictionary ")
            << stored;
    }
}

TEST_F(StatStoreTest, LongsAndDatesAreStoredAsIntegers) {
    engine::Prefs::SetInt64("Big", 5'000'000'000LL);  // beyond the limit: loaded as it is
    // Dates are stored as ticks, and 0 ticks is the earliest date, 01/01/0001. It is a valid
    // value, so it wins over the 2030 default.
    engine::Prefs::SetInt64("When", 0);
    // A negative tick count lies before the earliest date, so it cannot be shown as one and the
    // load logs a warning.
    engine::Prefs::SetInt64("Broken", -1);
    StatDictionary stats{
        {"Big", std::make_shared<LongStat>(0, 4'000'000'000LL)},
        {"When", std::make_shared<DateStat>(DateTime::FromUtc(2030, 1, 1).GetTicks())},
        {"Broken", std::make_shared<DateStat>()},
        {"Fresh", std::make_shared<DateStat>(DateTime::FromUtc(2024, 2, 29, 13, 5, 9).GetTicks())},
    };
    PlayerStats::Initialize(stats);
    EXPECT_EQ(PlayerStats::Get<std::int64_t>("Big"), 5'000'000'000LL);
    EXPECT_EQ(PlayerStats::Get<DateTime>("When"), DateTime::MinValue());
    EXPECT_TRUE(log.Contains("[DEBUG] [PlayerStats] [LoadStat]: Value 5000000000 with key Big Loaded"));
    EXPECT_TRUE(log.Contains("[DEBUG] [PlayerStats] [LoadStat]: Value 01/01/0001 00:00:00 with key When Loaded"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "[PlayerStats] : Broken can not be represented as string with "
                                                  "current language info. Culture: C"));
    EXPECT_TRUE(log.Contains("[DEBUG] [PlayerStats] [SaveStat]: Value 02/29/2024 13:05:09 with Key Fresh Saved"));
    // Nothing was stored under Fresh, so Initialize wrote its default, as a tick count and not as
    // the text seen in the log.
    EXPECT_EQ(File().TypeOf("Fresh"), engine::PrefsType::Int64);
    EXPECT_EQ(File().GetInt64("Fresh"), DateTime::FromUtc(2024, 2, 29, 13, 5, 9).GetTicks());

    // The loaded 5 billion was allowed to exceed the limit, but Set clamps 6 billion to 4 billion.
    // That differs from the held value, so it is saved.
    PlayerStats::Set<std::int64_t>("Big", 6'000'000'000LL);
    PlayerStats::Set("When", DateTime::FromUtc(2031, 1, 1));
    PlayerStats::SaveDirtyStats();
    EXPECT_EQ(File().GetInt64("Big"), 4'000'000'000LL);
    EXPECT_EQ(File().GetInt64("When"), DateTime::FromUtc(2031, 1, 1).GetTicks());
    EXPECT_EQ(PlayerStats::GetMax<std::int64_t>("Big"), 4'000'000'000LL);
}

TEST_F(StatStoreTest, StructuredStatsKeepTheirTextInStep) {
    StatDictionary stats{
        {"Dishes", std::make_shared<ListStat<int>>()},
        {"Pantry", std::make_shared<DictStat<std::string, int>>()},
        {"Favourite", std::make_shared<ObjectStat<Recipe>>(R"({"name":"soup","stars":2})")},
    };
    // A list stat is a string stat underneath, and Current is its JSON text. The reference is
    // taken before Initialize and used after it: on this first run the table keeps the same
    // object.
    auto& dishesStat = static_cast<StringStat&>(stats["Dishes"]);
    EXPECT_EQ(dishesStat.Current, R"({"_list":[]})");  // an empty list's JSON, not ""
    PlayerStats::Initialize(stats);

    int changes = 0;
    dishesStat.Changed.Subscribe([&] { ++changes; });
    // The change is made on the live list, not through Set; each Add still rewrites the text and
    // raises Changed once.
    PlayerStats::Get<ObservableList<int>>("Dishes").Add(3);
    PlayerStats::Get<ObservableList<int>>("Dishes").Add(4);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(dishesStat.Current, R"({"_list":[3,4]})");
    PlayerStats::Get<ObservableDict<std::string, int>>("Pantry").Set("salt", 2);
    PlayerStats::Get<Recipe>("Favourite").SetStars(5);
    EXPECT_EQ(static_cast<StringStat&>(stats["Favourite"]).Current, R"({"name":"soup","stars":5})");
    PlayerStats::SaveDirtyStats();
    // A dictionary is stored as two parallel arrays, where the key and the value at the same index
    // belong together.
    EXPECT_EQ(File().GetString("Pantry"), R"({"_keys":["salt"],"_values":[2]})");

    // A later run rebuilds the same values from the stored text.
    StatDictionary again{
        {"Dishes", std::make_shared<ListStat<int>>()},
        {"Pantry", std::make_shared<DictStat<std::string, int>>()},
        {"Favourite", std::make_shared<ObjectStat<Recipe>>()},
    };
    Restart();
    // The new table starts with empty defaults, so the values below can only come from the text
    // saved before the restart.
    PlayerStats::Initialize(again);
    EXPECT_EQ(PlayerStats::Get<ObservableList<int>>("Dishes").Items(), (std::vector<int>{3, 4}));
    EXPECT_EQ((PlayerStats::Get<ObservableDict<std::string, int>>("Pantry")["salt"]), 2);
    EXPECT_EQ(PlayerStats::Get<Recipe>("Favourite").stars, 5);
    // Rebuilding the items from text must not count as a change, or every start would write them
    // back.
    EXPECT_FALSE(again["Dishes"].IsDirty());

    // Text replaces the held collection's items in place.
    ObservableList<int>& held = PlayerStats::Get<ObservableList<int>>("Dishes");
    // The list object itself is kept, so a reference taken earlier stays valid and sees the new
    // items.
    PlayerStats::Set("Dishes", std::string(R"({"_list":[9]})"));
    EXPECT_EQ(held.Items(), (std::vector<int>{9}));
    EXPECT_TRUE(again["Dishes"].IsDirty());
}

TEST_F(StatStoreTest, TempStatsNeverTouchThePreferences) {
    StatDictionary temp{{"Combo", std::make_shared<IntStat>(0, 100)}};
    TempStats::Initialize(temp);
    // Temporary stats clamp like the persistent ones: 150 becomes the maximum 100.
    TempStats::Set("Combo", 150);
    EXPECT_EQ(TempStats::Get<int>("Combo"), 100);
    EXPECT_EQ(TempStats::GetMax<int>("Combo"), 100);
    // Combo has just changed, yet a save of the player stats passes it by; the open preferences
    // and the file are both checked.
    PlayerStats::SaveDirtyStats();
    EXPECT_FALSE(engine::Prefs::HasKey("Combo"));
    EXPECT_FALSE(File().HasKey("Combo"));
}
