/*
 * Checks that the results-screen data under assets/ui loads as shipped, and that a bad value is
 * reported with its file and field. The first test loads the real files and pins facts that must
 * hold for them. The second takes a shipped file as JSON, makes one edit, turns it back into text
 * and hands it to the parser for that file, so a case differs from good data in one place. Both
 * read the real assets, so editing those can change the outcome here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/AssetLoader.h"
#include "game/ui/ResultsUiData.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts from this source's own path, not the working directory. The tests/game/ui folder is three
// levels deep, hence the three steps up.
const fs::path kAssets = fs::path(__FILE__).parent_path() / "../../../assets";

// Parses the file afresh on each call, so one case's edit cannot leak into the next. A file that
// cannot be opened makes json::parse throw.
json Shipped(const char* file) {
    std::ifstream in(kAssets / "ui" / file);
    return json::parse(in);
}

TEST(ResultsUiData, TheShippedDataLoads) {
    const chef::ResultsUiData data = chef::LoadResultsUiData(kAssets, "assets");
    // No advertisement service exists here: the plain claim layout ships, with the league.
    EXPECT_FALSE(data.Panel.AdsAvailable);
    EXPECT_TRUE(data.Panel.IsLeaderboardActive);
    EXPECT_EQ(data.Panel.MultiplierFields.size(), 5u);
    // Must stop the test on failure: the loop below starts at index 1 and would check nothing with
    // a single league.
    ASSERT_GE(data.Leaderboard.Leagues.size(), 2u);
    EXPECT_EQ(data.Leaderboard.CupColors.size(), data.Leaderboard.Leagues.size());
    EXPECT_EQ(data.Leaderboard.RowY.size(), 5u);
    EXPECT_TRUE(data.Leaderboard.Flags.count("row")) << "the player's flag";
    for (std::size_t i = 1; i < data.Leaderboard.Leagues.size(); ++i)
        EXPECT_GT(data.Leaderboard.Leagues[i].PlayerCount, 1);
    EXPECT_EQ(data.Tutorials.Hints.count(chef::TutorialType::Swipe), 0u);
    // If the Drag hint were gone, at() would throw and fail the test.
    EXPECT_GE(data.Tutorials.Hints.at(chef::TutorialType::Drag).Path.size(), 2u);
}

TEST(ResultsUiData, AProblemNamesTheFileAndTheField) {
    using Edit = std::function<void(json&)>;
    // The message is the part expected after the file name. Its indexes count from zero, so
    // fields[1] is the second entry.
    const struct {
        const char* file;
        Edit edit;
        const char* message;
    } cases[] = {
        {"results_panel.json", [](json& j) { j["layout"] = "sideways"; },
         "layout: unknown value \"sideways\""},
        {"results_panel.json", [](json& j) { j["coinCount"] = 0; }, "coinCount: must be >= 1"},
        {"results_panel.json", [](json& j) { j.erase("showLeaderboard"); }, "showLeaderboard: is missing"},
        {"results_panel.json", [](json& j) { j["withAds"]["fields"] = json::array(); },
         "withAds.fields: must hold at least one entry"},
        {"results_panel.json", [](json& j) { j["withAds"]["fields"][1]["multiplier"] = 0; },
         "withAds.fields[1].multiplier: must be >= 1"},
        {"leagues.json", [](json& j) { j["leagues"][0]["playerCount"] = 1; },
         "leagues[0].playerCount: must be >= 2"},
        {"leagues.json", [](json& j) { j["leagues"][1]["maxProgress"] = 2; },
         "leagues[1].maxProgress: must be >= 6"},
        {"leagues.json", [](json& j) { j["leagues"][2]["name"] = ""; }, "leagues[2].name: must not be empty"},
        {"leagues.json", [](json& j) { j["rows"].erase(4); }, "rows: must hold exactly 5 rows"},
        {"leagues.json", [](json& j) { j["rows"][2] = 10; }, "rows[2]: must sit 55.5 below the row above it"},
        {"leagues.json", [](json& j) { j["flags"]["US"] = j["flags"]["us"]; },
         "country codes are lower-case letters"},
        {"tutorials.json", [](json& j) { j["hints"]["Wave"] = json::object(); },
         "hints.Wave: unknown hint kind"},
        {"tutorials.json",
         [](json& j) {
             // One point, [0, 0], inside the path array: one short of the minimum.
             j["hints"]["Drag"]["path"] = json::array({{0, 0}});
         },
         "hints.Drag.path: must hold at least two points"},
    };
    for (const auto& c : cases) {
        json j = Shipped(c.file);
        c.edit(j);
        const std::string name = std::string("assets/ui/") + c.file;
        // Going back through text gives the parser the same kind of input as a file on disk. The
        // name is passed in because the error has to begin with it.
        const chef::AssetDocument doc = chef::AssetDocument::Parse(j.dump(), name);
        try {
            // One of the three conditions matches a given file. If its parser accepts the bad
            // data, control falls through to the failure below.
            if (std::string(c.file) == "results_panel.json") chef::ParseResultsPanelData(doc);
            if (std::string(c.file) == "leagues.json") chef::ParseLeaderboardData(doc);
            if (std::string(c.file) == "tutorials.json") chef::ParseTutorialsData(doc);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const chef::AssetError& e) {
            const std::string what = e.what();
            // With a start position of 0, rfind can match at the very beginning or not at all, so
            // this is a prefix test.
            EXPECT_EQ(what.rfind(name + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
