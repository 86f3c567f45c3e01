// The run cycle on the real scene: start-up, the level rule, the phases of a run and of
// the endless cycle, the two delays and their clocks, and the controller's ready flag.
#include "RunScene.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/AssetLoader.h"
#include "game/run/CrossfadeBehaviour.h"
#include "game/run/GameController.h"
#include "game/run/InGameController.h"
#include "game/run/InGamePanel.h"
#include "game/run/TopBarController.h"

namespace runtest {

TEST(LevelIndex, PlayerLevelOnePlaysTheFirstEntryAndTheListRepeats) {
    struct Row {
        int playerLevel, count, index;
    };
    // The index is the player level less one, wrapped by the list length: level 9 of 3 entries
    // gives 8 mod 3 = 2, and a list of one entry gives 0 for each level.
    const Row rows[] = {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}, {4, 3, 0}, {5, 3, 1}, {9, 3, 2}, {1, 1, 0}, {7, 1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(InGameController::LevelIndexFor(r.playerLevel, r.count), r.index) << r.playerLevel << "/" << r.count;
    // An empty list has no index to give, so the answer is -1 and callers must check for it before
    // they index.
    EXPECT_EQ(InGameController::LevelIndexFor(1, 0), -1);
}

TEST_F(RunScene, ServicesReadyAtStartLoadTheFirstLevelBehindTheCover) {
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    GameScene scene = Build();
    // Initialisation ran inside the controller's wake.
    EXPECT_TRUE(scene.Game->IsInitialized());
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_EQ(ActivePanel(), "LoadingPanel");
    EXPECT_TRUE(scene.Crossfade->GetGameObject().ActiveSelf());
    // No level is built during Build itself; that waits for the cover, which needs frames to run.
    EXPECT_EQ(LevelBehaviour::Instance(), nullptr);

    int started = 0;
    // Subscribing after Build is early enough, because the start is raised only once frames are
    // stepped.
    InGameController::GameStarted.Subscribe([&] { ++started; });
    // Two frames match the 0.25 s fade-in, after which the level is already there behind the
    // cover. The half second after that lets the cover fade out and switch itself off.
    Seconds(0.25);
    EXPECT_EQ(LevelName(), "Level_A");
    EXPECT_EQ(started, 1);
    Seconds(0.5);
    EXPECT_EQ(ActivePanel(), "InGamePanel");
    EXPECT_FALSE(scene.Crossfade->GetGameObject().ActiveSelf());
    InGamePanel* panel = InGamePanel::Find();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_levelText->GetText(), "LEVEL 1");
    EXPECT_EQ(panel->TopBars->ChapterText()->GetText(), "Stage 1");
    EXPECT_EQ(panel->TopBars->LevelText()->GetText(), "Level 1");
}

TEST_F(RunScene, NothingStartsBeforeTheServicesAreReady) {
    GameScene scene = Build();
    // Time alone must not start anything: after 2 s the loading panel is still up and there is no
    // level.
    Seconds(2);
    EXPECT_FALSE(scene.Game->IsInitialized());
    EXPECT_EQ(ActivePanel(), "LoadingPanel");
    EXPECT_EQ(LevelBehaviour::Instance(), nullptr);
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    // No frame is stepped in between, so setting the services flag has to initialise the
    // controller within the same call.
    EXPECT_TRUE(scene.Game->IsInitialized());
    Seconds(0.75);
    EXPECT_EQ(LevelName(), "Level_A");
    EXPECT_EQ(ActivePanel(), "InGamePanel");
}

TEST_F(RunScene, AWonRunPaysOutAdvancesTheLevelAndLoadsTheNext) {
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    GameScene scene = Build();
    Seconds(0.75);
    LevelBehaviour* first = LevelBehaviour::Instance();
    ASSERT_NE(first, nullptr);
    std::vector<bool> ended;
    InGameController::GameEnded.Subscribe([&](bool success) { ended.push_back(success); });

    first->OnCompleteLevel(true, LevelBehaviour::kVictoryDelay);
    EXPECT_TRUE(first->Finished);
    Seconds(1.75);  // 1 s of completion delay, then most of the 1 s end-of-run wait
    // 1.75 s fall short of the two 1 s waits together, so the panel has not been opened yet; 0.75
    // s more reach 2.5 s and pass them.
    EXPECT_EQ(Results()->Openings, 0);
    Seconds(0.75);
    EXPECT_TRUE(log.Contains("GameoverPanel"));
    EXPECT_EQ(ActivePanel(), "GameOverPanel");
    auto params = Results()->Last;
    ASSERT_NE(params, nullptr);
    EXPECT_TRUE(params->IsSuccess);
    // The reward is drawn at random, so the test checks its bounds, 100 and 199 included, and not
    // one amount.
    EXPECT_GE(params->EarnedCoin, 100);
    EXPECT_LE(params->EarnedCoin, 199);
    EXPECT_TRUE(ended.empty());

    // The cycle waits here until the panel's parameters report completion. Only this call raises
    // GameEnded, moves the player level on and brings the cover back, all before the next frame.
    params->OnCompleted();
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 2);
    EXPECT_TRUE(PlayerData::Instance().FirstLevelCompleted());
    EXPECT_FALSE(PlayerData::Instance().IsFirstSkillSelected());
    EXPECT_TRUE(scene.Crossfade->GetGameObject().ActiveSelf());
    Seconds(0.75);
    EXPECT_EQ(LevelName(), "Level_B");
    // The old level must be gone and not just hidden, so the pointer taken at the start must not
    // be used from here on.
    EXPECT_EQ(world.Find("Level_A"), nullptr);
    EXPECT_EQ(ActivePanel(), "InGamePanel");
    EXPECT_EQ(InGamePanel::Find()->TopBars->ChapterText()->GetText(), "Stage 2");
}

TEST_F(RunScene, ALostRunReplaysTheSameLevelAndStillMarksTheFirstRun) {
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    // Set before Build, since the stored player level picks the first level to load: 3 gives index
    // 2, Level_C.
    PlayerData::Instance().SetPlayerLevel(3);
    GameScene scene = Build();
    Seconds(0.75);
    EXPECT_EQ(LevelName(), "Level_C");
    LevelBehaviour::Instance()->OnCompleteLevel(false, LevelBehaviour::kDeathDelay);
    Seconds(3);
    ASSERT_NE(Results()->Last, nullptr);
    EXPECT_FALSE(Results()->Last->IsSuccess);
    Results()->Last->OnCompleted();
    Seconds(0.75);
    // A loss leaves the player level at 3, so the same entry is picked again, yet the first run
    // still counts as completed.
    EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 3);
    EXPECT_TRUE(PlayerData::Instance().FirstLevelCompleted());
    EXPECT_EQ(LevelName(), "Level_C");
    // The next win moves on and the list wraps after its last entry.
    LevelBehaviour::Instance()->OnCompleteLevel(true, 0);
    // With a completion delay of 0 only the 1 s end-of-run wait is left to pass.
    Seconds(1.75);
    Results()->Last->OnCompleted();
    Seconds(0.75);
    EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 4);
    // Level 4 gives index (4 - 1) mod 3 = 0, the first entry again.
    EXPECT_EQ(LevelName(), "Level_A");
}

TEST_F(RunScene, TheCompletionDelayIsRealTimeAndTheEndOfRunWaitIsGameTime) {
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    GameScene scene = Build();
    Seconds(0.75);
    int completed = 0;
    LevelBehaviour::Completed.Subscribe([&](bool) { ++completed; });
    // Stops game time while frames go on, which separates the two clocks: what still fires now
    // runs on real time.
    Time::SetTimeScale(0);
    LevelBehaviour::Instance()->OnCompleteLevel(false, LevelBehaviour::kDeathDelay);
    // Nine frames are still too early and the tenth raises Completed, so the death delay ends
    // between 1.125 s and 1.25 s.
    Seconds(1.125);
    EXPECT_EQ(completed, 0);
    Seconds(0.125);
    EXPECT_EQ(completed, 1);
    // Five seconds at time scale 0 add nothing to the end-of-run wait, so the panel stays closed.
    Seconds(5);
    EXPECT_EQ(Results()->Openings, 0);
    Time::SetTimeScale(1);
    // With game time running again, the 1 s wait counts from here: not over at 0.875 s, over by
    // 1.25 s.
    Seconds(0.875);
    EXPECT_EQ(Results()->Openings, 0);
    Seconds(0.375);
    EXPECT_EQ(Results()->Openings, 1);
}

TEST_F(RunScene, ARunWithoutAResultsPanelSettlesAtOnce) {
    // Has to be written before Build reads it. The panel entry names a prefab that is not
    // registered, so the content is left out with a warning and the build goes on.
    Write("navigation/contents.json", R"({
        "panels": {"sortingOrder": 0, "variations": {"Default": {
            "LoadingPanel": "UI/Panels/LoadingPanel", "InGamePanel": "UI/Panels/InGamePanel",
            "GameOverPanel": "UI/Panels/NotBuiltYet"}}},
        "popups": {"sortingOrder": 10, "variations": {"Default": {}}},
        "overlays": {"sortingOrder": 20, "variations": {"Default": {}}},
        "popupManager": {"shouldOpenPopup": true, "popupsWithTransparentBackground": [],
                         "panelBlackList": {}, "noDuplicateList": []}})");
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    GameScene scene = Build();
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "Content GameOverPanel is left out"));
    Seconds(0.75);
    LevelBehaviour::Instance()->OnCompleteLevel(true, 0);
    // No one calls OnCompleted here: once the end-of-run wait is over, the run settles by itself
    // and the player level goes up.
    Seconds(1.75);
    EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 2);
    Seconds(0.75);
    EXPECT_EQ(LevelName(), "Level_B");
}

TEST_F(RunScene, IsInitializedRaisesOnlyOnChangeAndDoAfterInitializedRunsOnce) {
    GameScene scene = Build();
    std::vector<bool> raised;
    GameController::Initialized.Subscribe([&](bool v) { raised.push_back(v); });
    int early = 0, late = 0;
    // The controller is not ready yet, so this action is held until the flag turns true.
    scene.Game->DoAfterInitialized([&] { ++early; });
    scene.Game->SetIsInitialized(true);
    // Setting the same value again raises nothing, which is why the list below holds a single
    // true.
    scene.Game->SetIsInitialized(true);
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(early, 1);
    scene.Game->DoAfterInitialized([&] { ++late; });
    // On a ready controller the action runs within the call itself.
    EXPECT_EQ(late, 1);
    scene.Game->SetIsInitialized(false);
    scene.Game->SetIsInitialized(true);
    // The held action was dropped after its first run, so a second change to ready does not repeat
    // it, although the event is raised for both changes.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

TEST_F(RunScene, BadEditorDataStopsTheLoadNamingTheFileAndField) {
    struct Case {
        const char* file;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"run.json", R"({"levels": ["A", "Nowhere"]})", "run.json: levels[1]: no level asset \"Levels/Level_Nowhere\""},
        {"run.json", R"({"levels": []})", "run.json: levels: must hold at least one entry"},
        {"run.json", R"({"levels": ["A"], "crossfade": {"in": -1}})", "run.json: crossfade.in: must be >= 0"},
        {"pool.json", R"({"items": [{"name": "Apple", "count": -2}]})", "pool.json: items[0].count: must be >= 0"},
    };
    for (const Case& c : cases) {
        // Restores the full set of valid files first; otherwise the bad run.json of one case would
        // still be there when the pool.json case is built.
        WriteAssets();
        Write(c.file, c.text);
        try {
            Build();
            // Reached only if Build did not throw, which means the bad data was accepted.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
            // Position 0 means the message begins with the assets folder and not with the
            // temporary path in front of it.
            EXPECT_EQ(what.find("assets/"), 0u) << what;
        }
    }
}

}  // namespace runtest
