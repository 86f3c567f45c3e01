/*
 * Plays whole runs through the results panel with the built-in player collecting, and checks that
 * coins and league progress reach the saved file. The completion callback stands in for the game
 * controller: it raises the level, saves the stats and closes the panel, after which the next run
 * can open it. A second test follows a number label through an animated count.
 */
#include <memory>

#include "ResultsUiFixture.h"
#include "game/ui/ResultsAutoplay.h"
#include "game/ui/ScientificNumberText.h"

namespace uitest {
namespace {

using chef::PlayerData;

// The run cycle's side of the results panel, as the game controller plays it: open the
// panel with the run's reward, and when it completes save, close it and go on.
TEST_F(ResultsUiTest, ThreeRunsSettledOnTheResultsPanelGrowCoinsAndLeaguePlaceInTheFile) {
    chef::ResultsUiOptions options;
    options.autoplay = true;  // the built-in player collects
    chef::ResultsUi registered = Register(options);
    chef::GameOverPanel* panel = Panel();
    int cycles = 0;
    int paid = 0;
    // Starting values that the first run beats whatever league and place it reaches.
    int lastPlace = 1 << 30;
    int lastLeague = -1;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // Rewards of 100, 117 and 134, so the file should hold 100, 217 and 351 after the three
        // runs.
        const int reward = 100 + 17 * run;
        paid += reward;
        scene.Panels->ChangePanel(std::make_shared<chef::GameOverPanelParams>(true, reward, [&] {
            PlayerData::Instance().SetPlayerLevel(PlayerData::Instance().PlayerLevel() + 1);
            chef::PlayerStats::SaveDirtyStats();
            scene.Panels->Close();
            ++cycles;
        }));
        // The title has to be read before the built-in player's collection completes, because the
        // callback then raises the level and closes the panel.
        ASSERT_TRUE(RunUntil([&] { return panel->IsInteractive(); }));
        EXPECT_EQ(panel->Parts().levelCompleteMessage->GetText(),
                  "LEVEL " + std::to_string(run + 1) + "\nCOMPLETED!");
        ASSERT_TRUE(RunUntil([&] { return cycles == run + 1; }));
        EXPECT_EQ(registered.Autoplay->Collected(), run + 1);
        Frames(2);

        PrefsStore& file = File();
        EXPECT_EQ(file.GetInt("CurrencyAmount"), paid);
        const int league = file.GetInt("LeaderboardLeagueTypeIndex", -1);
        const int place = file.GetInt("LeaderboardPosition");
        // A lower place number is better, but it compares only within a league: entering a higher
        // league puts the player back at its far end.
        EXPECT_TRUE(league > lastLeague || (league == lastLeague && place < lastPlace))
            << "league " << league << " place " << place;
        lastLeague = league;
        lastPlace = place;
        EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(cycles, 3);
}

TEST_F(ResultsUiTest, AScientificNumberTextCountsFrameByFrameFromItsLabel) {
    GameObject* canvas = CreateCanvas("Canvas");
    Text* label = CreateText("Number", &canvas->GetTransform(), "", 40, Color::White(), {300, 60});
    auto* number = label->GetGameObject().AddComponent<chef::ScientificNumberText>(chef::ScientificFloat(0));
    EXPECT_EQ(label->GetText(), "0");
    bool done = false;
    number->UpdateValue(chef::ScientificFloat(1000), 1.0f, [&] { done = true; });
    EXPECT_EQ(label->GetText(), "0") << "the first step waits for the next frame";
    Frames(1);
    // One frame is a sixtieth of a second: 1000 / 60 is 16.7, shown as 17.
    EXPECT_EQ(label->GetText(), "17") << "one frame of a one-second count to 1000";
    // Brings the count to about 0.52 s, near 517. The wide bounds allow for a frame more or less,
    // and the wait after them passes the one-second end.
    Seconds(0.5);
    const double shown = chef::Extensions::ToDouble(number->GetValue());
    EXPECT_GT(shown, 400);
    EXPECT_LT(shown, 600);
    Seconds(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(label->GetText(), "1k");
}

}  // namespace
}  // namespace uitest
