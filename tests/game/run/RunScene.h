/*
 * Gives each test a fresh world, registered prefabs and its own folder of valid editor data, and
 * removes them afterwards. A test first changes what the start depends on, such as a file, the
 * player level or the services flag, then calls Build and moves the clock with Frames or Seconds.
 * Nothing advances between those calls, so a test can look at the state at an exact frame. The
 * small queries read the game through its static accessors and need no handle to the scene.
 */
#pragma once
#include <unistd.h>
// The game's real persistent scene for tests: a World on the virtual clock with the
// tween engine and the UI, a preferences database in a temporary folder, editor data
// written to a temporary assets folder, and BuildGameScene. Levels are light: a level
// root with its stage controller and nothing else, so the cycle itself is under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CoroutineController.h"
#include "game/combat/ObjectPoolItem.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "game/run/ConfettiBehaviour.h"
#include "game/run/GameBootstrap.h"
#include "game/run/GameController.h"
#include "game/run/InGameController.h"
#include "game/ui/GameOverPanelParams.h"
#include "game/run/LevelBehaviour.h"
#include "gm/TavGmControllerBase.h"
#include "navigation/Nav.h"
#include "navigation/PanelView.h"

namespace runtest {

using namespace engine;
using namespace chef;

// The results panel as the cycle sees it: it keeps the parameters it was opened with.
class TestGameOverPanel : public tavlo::PanelView {
public:
    using tavlo::PanelView::Open;
    void Open(std::shared_ptr<tavlo::PanelParams> params) override {
        // Taken before the pointer is moved on to the base class. The cast gives null when the
        // panel is opened with parameters of another type.
        Last = std::dynamic_pointer_cast<GameOverPanelParams>(params);
        ++Openings;
        tavlo::PanelView::Open(std::move(params));
    }
    // Goes to ContentBase directly, past PanelView's own Close, and then reports the panel closed
    // within the same call.
    void Close() override {
        tavlo::ContentBase::Close();
        OnClosed();
    }
    // Shared ownership, so a test can still read the parameters or call OnCompleted on them after
    // the panel has closed.
    std::shared_ptr<GameOverPanelParams> Last;
    int Openings = 0;
};

// The prefab behind each pooled kind in the test data: an empty object, enough to fill the pool.
inline GameObject* BuildMarker(Transform* parent) { return GameObject::Create("Marker", parent); }

class RunScene : public ::testing::Test {
protected:
    // An eighth of a second has no rounding error in a double, so sums of frames hit times such as
    // 0.25 s or 1.125 s exactly and the tests can check one frame before and after a delay.
    static constexpr double kFrame = 0.125;  // exact in binary

    RunScene() {
        LogSink::SetStderrEnabled(false);
        _dir = std::filesystem::temp_directory_path() /
               // The process id too: ctest runs cases in parallel processes whose heaps match.
               ("chef-run-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Created down to the navigation folder, because opening a file for writing does not
        // create the folders above it.
        std::filesystem::create_directories(_dir / "assets" / "navigation");
        EXPECT_TRUE(Prefs::Open((_dir / "prefs.db").string()));
        // Player data, coroutines and the services flag live in statics, so they are put back by
        // hand; a new World alone would leave what the last test in this process set.
        PlayerStats::ResetForTests();
        PlayerData::ResetForTests();
        tavlo::CoroutineController::ResetForTests();
        tavlo::TavGmControllerBase::ResetStatics();
        Time::SetTimeScale(1);
        world.AddSystem(&ui);
        // A fixed seed gives each test the same random sequence from the start.
        Random::InitState(7);

        // The builder runs long after the loop has ended. It captures the pointer by value, and
        // the string literal it points to lives as long as the program.
        for (const char* name : {"A", "B", "C"})
            Resources::Register(std::string("Levels/Level_") + name, [name](Transform* parent) {
                return &LevelBehaviour::CreateLevelRoot(std::string("Level_") + name, parent)->GetGameObject();
            });
        Resources::Register("Test/Marker", BuildMarker);
        Resources::Register("Test/GameOverPanel", [](Transform* parent) {
            GameObject* object = GameObject::Create("GameOverPanel", parent);
            object->AddComponent<TestGameOverPanel>();
            return object;
        });
        WriteAssets();
        // Also done on the way in, so a test starts without handlers even if other code in the
        // process left some.
        ClearStaticEvents();
    }

    // Test handlers on the run's static events must not outlive their test.
    static void ClearStaticEvents() {
        LevelBehaviour::Started.Clear();
        LevelBehaviour::Completed.Clear();
        InGameController::GameStarted.Clear();
        InGameController::GameEnded.Clear();
        GameController::Initialized.Clear();
        GameController::InsufficientFundOccured.Clear();
        ConfettiBehaviour::LaunchBegin.Clear();
        ConfettiBehaviour::LaunchEnd.Clear();
    }

    ~RunScene() override {
        ClearStaticEvents();
        // The body of the destructor runs before the members go, so the world lets go of the UI
        // while both still exist; the UI is destroyed before the world.
        world.RemoveSystem(&ui);
        Time::SetTimeScale(1);
        Prefs::Close();
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be deleted does
        // not end the process from inside a destructor.
        std::filesystem::remove_all(_dir, ec);
        LogSink::SetStderrEnabled(true);
    }

    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary: it replaces the old content and is closed at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(_dir / "assets" / relative) << text;
    }

    void WriteAssets() {
        Write("run.json", R"({"levels": ["A", "B", "C"], "crossfade": {"in": 0.25, "out": 0.25, "color": "#000000"},
                         "confetti": {"batches": [{"delay": 0, "bursts": [{"color": "#FF0000", "count": 8}]}]}})");
        std::string items;
        // Each known object name gets one item with one copy, so the list follows kObjectNames
        // when kinds are added.
        for (auto name : kObjectNames) {
            // The comma goes in front of each item but the first, as JSON allows none after the
            // last.
            if (!items.empty()) items += ",";
            items += R"({"name": ")" + std::string(name) + R"(", "prefab": "Test/Marker", "count": 1})";
        }
        Write("pool.json", "{\"items\": [" + items + "]}");
        Write("navigation/contents.json", R"({
            "panels": {"sortingOrder": 0, "variations": {"Default": {
                "LoadingPanel": "UI/Panels/LoadingPanel", "InGamePanel": "UI/Panels/InGamePanel",
                "GameOverPanel": "Test/GameOverPanel"}}},
            "popups": {"sortingOrder": 10, "variations": {"Default": {}}},
            "overlays": {"sortingOrder": 20, "variations": {"Default": {}}},
            "popupManager": {"shouldOpenPopup": true, "popupsWithTransparentBackground": [],
                             "panelBlackList": {}, "noDuplicateList": []}})");
    }

    GameScene Build() {
        GameSceneOptions options;
        options.assetsDir = _dir / "assets";
        // Leaves the combat data out; the levels registered above do not need it.
        options.loadCombatData = false;
        return BuildGameScene(options);
    }

    // The whole game scene from the shipped editor data, combat data included.
    static GameScene BuildShipped() {
        GameSceneOptions options;
        // Found from the path of this header, three folders up, so it does not depend on the
        // working directory. The temporary folder is not used.
        options.assetsDir = std::filesystem::path(__FILE__).parent_path() / "../../../assets";
        return BuildGameScene(options);
    }

    void Frames(int n) { world.StepFrames(n, kFrame); }
    // Rounds to the nearest whole frame: 1.125 s is 9 frames, while 0.3 s is 2.4 and becomes 2.
    // Times in tests should be multiples of 0.125.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    std::string ActivePanel() const {
        auto* panels = tavlo::Nav::Panel();
        auto* view = panels ? panels->ActivePanelView() : nullptr;
        return view ? view->ContentType : std::string("(none)");
    }
    TestGameOverPanel* Results() const {
        // Needs the navigation that Build sets up. Gives null when the panel was left out or is of
        // another type, so check it where that can happen.
        return dynamic_cast<TestGameOverPanel*>(tavlo::Nav::Panel()->GetPanelView("GameOverPanel"));
    }
    std::string LevelName() const {
        LevelBehaviour* level = LevelBehaviour::Instance();
        return level ? level->GetGameObject().Name() : std::string("(none)");
    }

    // Declaration order matters: the tween engine is constructed with the world, and members are
    // destroyed in reverse, so the world has to come first.
    World world;
    TweenSystem tweens{world};
    UiSystem ui;
    // In place before the constructor body runs, so messages logged while the scene is built can
    // be checked as well.
    LogCapture log;

private:
    std::filesystem::path _dir;
};

}  // namespace runtest
