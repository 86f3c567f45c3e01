/*
 * Covers four independent helpers: a component base that allows one instance, a map stored as two
 * parallel arrays, conversion of Unix timestamps to dates, and picking, shuffling, slicing and
 * searching in lists. Only the singleton tests need an engine world; they count wake-ups in a
 * static that their fixture sets back to zero. The test components live in a named namespace,
 * which is part of the error text one test expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "foundation/DateTimeExtensions.h"
#include "foundation/ListExtensions.h"
#include "foundation/SerializableDictionary.h"
#include "foundation/SingletonBehaviour.h"

using namespace tavlo;

namespace foundation_test {

// The count is shared by all copies, so a duplicate that ran OnAwake would show up as 2.
struct Keeper final : SingletonBehaviour<Keeper> {
    static inline int awakenings = 0;
    void OnAwake() override { ++awakenings; }
};

// Reads Keeper::Instance from its own creation callback.
struct EarlyReader final : engine::Component {
    Keeper* seen = nullptr;
    void Awake() override { seen = Keeper::Instance(); }
};

// Is never added to an object, so that asking for its instance finds nothing.
struct Lonely final : SingletonBehaviour<Lonely> {
    void OnAwake() override {}
};

}  // namespace foundation_test

using foundation_test::Keeper;

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() { Keeper::awakenings = 0; }
    engine::World world;
};

TEST_F(SingletonTest, ASecondCopyDestroysItsObjectAndOnAwakeRunsOnce) {
    Keeper* first = engine::GameObject::Create("first")->AddComponent<Keeper>();
    engine::GameObject* second = engine::GameObject::Create("second");
    second->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(Keeper::awakenings, 1);
    // The duplicate's object is gone only after the frame has been stepped. The Ref then reads as
    // empty, which the raw pointer could not show.
    engine::Ref<engine::GameObject> secondRef(second);
    world.StepFrame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(Keeper::awakenings, 1);
}

TEST_F(SingletonTest, ReadingInstanceBeforeItsCreationCallbackWakesItOnce) {
    engine::GameObject* object = engine::GameObject::Create("holder");
    // While the object is inactive, adding components wakes none of them. Both are therefore in
    // place before the reader wakes, and the keeper's own callback, coming after the reader's,
    // must not count a second time.
    object->SetActive(false);
    auto* reader = object->AddComponent<foundation_test::EarlyReader>();
    Keeper* keeper = object->AddComponent<Keeper>();
    object->SetActive(true);  // the reader wakes first and finds the keeper
    EXPECT_EQ(reader->seen, keeper);
    EXPECT_EQ(Keeper::awakenings, 1);
    world.StepFrame();
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_TRUE(keeper->IsActiveAndEnabled());
}

TEST_F(SingletonTest, AMissingInstanceIsReported) {
    engine::LogCapture log;
    EXPECT_EQ(foundation_test::Lonely::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "An instance of foundation_test::Lonely is needed in the scene, but there is none."));
}

TEST(SerializableDictionaryTest, StoresParallelArraysAndLoadsBack) {
    SerializableDictionary<std::string, int> map;
    // Keys are added out of order and stored sorted, with each value at the index of its key. The
    // refused second Add of "a" leaves its value at 1.
    map.Add("b", 2);
    map.Add("a", 1);
    map["c"] = 3;
    EXPECT_FALSE(map.Add("a", 9));
    nlohmann::json stored = map;
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"m_keys":["a","b","c"],"m_values":[1,2,3]})"));

    auto loaded = stored.get<SerializableDictionary<std::string, int>>();
    EXPECT_EQ(loaded.Dictionary(), map.Dictionary());

    // Arrays of different lengths, or a record without both, leave the map as it was.
    for (const char* text : {R"({"m_keys":["x","y"],"m_values":[1]})", R"({"m_keys":["x"]})", "[]"}) {
        // The map still holds its three entries from the load above, so clearing it before
        // checking the record would fail here.
        loaded.FromJson(nlohmann::json::parse(text));
        EXPECT_EQ(loaded.Dictionary(), map.Dictionary()) << text;
    }
}

TEST(DateTimeTest, UnixTimestamps) {
    // The argument's type selects the unit: 32-bit values are seconds and 64-bit values are
    // milliseconds, so 1500 prints as one second. Zero and the negative value give the minimum
    // date in year 1, not 1970.
    struct Case {
        DateTime got;
        const char* text;
    } cases[] = {
        {DateTimeExtensions::FromUnixTimestamp(std::int32_t{0}), "01/01/0001 00:00:00"},
        {DateTimeExtensions::FromUnixTimestamp(std::int32_t{-5}), "01/01/0001 00:00:00"},
        {DateTimeExtensions::FromUnixTimestamp(std::int64_t{0}), "01/01/0001 00:00:00"},
        {DateTimeExtensions::FromUnixTimestamp(std::int64_t{1000}), "01/01/1970 00:00:01"},
        {DateTimeExtensions::FromUnixTimestamp(std::int64_t{1500}), "01/01/1970 00:00:01"},
        {DateTimeExtensions::FromUnixTimestamp(std::int32_t{1}), "01/01/1970 00:00:01"},
        {DateTimeExtensions::FromUnixTimestamp(std::int32_t{2147483647}), "01/19/2038 03:14:07"},
        {DateTime::MaxValue(), "12/31/9999 23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.ToInvariantString().value_or("?"), c.text);
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(std::int32_t{0}), DateTime::MinValue());
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(std::int32_t{2147483647}), DateTimeExtensions::_max);
    EXPECT_EQ(DateTime::FromUtc(2038, 1, 19, 3, 14, 7), DateTimeExtensions::_max);
    EXPECT_EQ(DateTime::FromSysTime(DateTimeExtensions::_max.ToSysTime()), DateTimeExtensions::_max);
    // A value below the minimum has no text, which is why the result is optional.
    EXPECT_FALSE(DateTime(-1).ToInvariantString());
}

TEST(ListExtensionsTest, RandomElementsShuffleSubsetAndIdentity) {
    // A fixed seed makes the random picks repeat from run to run.
    engine::Random::InitState(7);
    std::vector<int> list{10, 11, 12, 13, 14, 15};

    int asked = 0;
    // A predicate that accepts nothing must not loop forever: after 100 refusals an element is
    // returned without asking.
    int& any = ListExtensions::GetRandomElement<int>(list, [&](const int&) {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 100);  // then one more pick that is not asked
    EXPECT_NE(std::find(list.begin(), list.end(), any), list.end());
    // One element in six matches, so 100 misses in a row, with even odds about 1 in 80 million,
    // are no concern. The range 2 to 4 leaves out its end, so only indexes 2 and 3, the values 12
    // and 13, can come up.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ListExtensions::GetRandomElement<int>(list, [](const int& v) { return v == 13; }), 13);
        int inRange = ListExtensions::GetRandomElement(list, 2, 4);
        EXPECT_TRUE(inRange == 12 || inRange == 13) << inRange;
    }

    std::vector<int> shuffled = list;
    ListExtensions::Shuffle(shuffled);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin()));

    // The end index is exclusive: 2 to 5 takes indexes 2, 3 and 4. Equal bounds give an empty
    // list, and an end of 7 in a list of six throws.
    EXPECT_EQ(ListExtensions::Subset(list, 2, 5), (std::vector<int>{12, 13, 14}));
    EXPECT_TRUE(ListExtensions::Subset(list, 3, 3).empty());
    EXPECT_THROW(ListExtensions::Subset(list, 4, 7), std::out_of_range);

    // The strings are equal but are separate objects. IndexOf compares addresses, so it finds b at
    // 1 rather than its equal at 0, and an equal string or number stored elsewhere gives -1.
    auto a = std::make_shared<std::string>("same");
    auto b = std::make_shared<std::string>("same");
    std::vector<std::shared_ptr<std::string>> pointers{a, b};
    EXPECT_EQ(ListExtensions::IndexOf(pointers, b.get()), 1);
    std::string equalButOther = "same";
    EXPECT_EQ(ListExtensions::IndexOf(pointers, &equalButOther), -1);
    EXPECT_EQ(ListExtensions::IndexOf(list, &list[4]), 4);
    int fourteen = 14;
    EXPECT_EQ(ListExtensions::IndexOf(list, &fourteen), -1);
}
