#pragma once
// A results-UI scene for tests: a World on the virtual clock with the input, UI and
// tween systems, a phone-sized screen, the player data over a real preferences file in a
// fresh temporary folder, the shipped editor data (assets/ui), and the navigation scene
// built from content definitions as the game builds it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Ui.h"
#include "foundation/CoroutineController.h"
#include "foundation/TavLog.h"
#include "game/data/AssetLoader.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/NumberCulture.h"
#include "game/ui/ResultsUi.h"
#include "game/ui/ResultsUiPrefabs.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/TutorialBase.h"
#include "navigation/Nav.h"
#include "navigation/NavigationScene.h"

namespace uitest {

using namespace engine;
namespace fs = std::filesystem;

inline const fs::path kAssets = fs::path(__FILE__).parent_path() / "../../../assets";

// Stand-ins for the run cycle's in-game panel and for another popup (the skill choice).
struct PlainPanel : tavlo::PanelView {};
struct OtherPopup : tavlo::PopupView {};
constexpr const char* kPlainPanelPrefab = "Test/InGamePanel";
constexpr const char* kOtherPopupPrefab = "Test/OtherPopup";
constexpr const char* kOtherPopup = "OtherPopup";

inline fs::path MakeTempDir() {
    std::random_device rd;
    fs::path dir =
        fs::temp_directory_path() / ("chef-ui-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

class ResultsUiTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ResultsUiTest() : _dir(MakeTempDir()), _prefsPath((_dir / "prefs.sqlite3").string()) {
        ResetStatics();
        EXPECT_TRUE(Prefs::Open(_prefsPath));
        Input::Reset();
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(96);
        TextMeasure::Set(nullptr);
        LogSink::SetStderrEnabled(false);
        chef::NumberCulture::SetCurrent(chef::NumberCulture::Invariant());
        Random::InitState(7);
        world.emplace();
        world->AddSystem(&input);
        world->AddSystem(&ui);
        tweens.emplace(*world);
        chef::PlayerStats::Initialize(chef::PlayerData::Stats());
        data = chef::LoadResultsUiData(kAssets, "assets");
    }
    // The scene goes first, while the events a test owns (and the scene listens to) live.
    void TearDown() override {
        tweens.reset();
        world.reset();
    }
    ~ResultsUiTest() override {
        tweens.reset();
        world.reset();
        Time::SetTimeScale(1);
        Prefs::Close();
        ResetStatics();
        Input::Reset();
        LogSink::SetStderrEnabled(true);
        fs::remove_all(_dir);
    }

    static void ResetStatics() {
        tavlo::CoroutineController::ResetForTests();
        chef::PlayerStats::ResetForTests();
        chef::TempStats::ResetForTests();
        chef::PlayerData::ResetForTests();
        Audio::SetMasterVolume(1);
        chef::TutorialGestures::PointerDown = nullptr;
        chef::TutorialGestures::DragBegin = nullptr;
        chef::TutorialGestures::Exists = {};
        chef::GameOverPanel::RewardedVideoService = {};
        tavlo::TavLog::IsDebugModeOn = false;
        Time::SetTimeScale(1);
    }

    // The game's wiring: RegisterResultsUi, then the navigation from definitions. The
    // results panel is built from `panel` (the shipped data unless a test changes it).
    chef::ResultsUi Register(const chef::ResultsUiOptions& extra = {}) {
        chef::ResultsUiOptions options = extra;
        options.assetsDir = kAssets;
        chef::ResultsUi registered = chef::RegisterResultsUi(options);
        const chef::ResultsUiData shown = data;
        Resources::Register(chef::kGameOverPanelPrefab, [shown](Transform* parent) {
            return chef::BuildGameOverPanel(parent, shown.Panel, shown.Leaderboard);
        });
        Resources::Register(kPlainPanelPrefab, [](Transform* parent) {
            GameObject* root = CreateUiObject("InGamePanel", parent);
            EnsureRectTransform(*root).Stretch();
            root->AddComponent<PlainPanel>();
            return root;
        });
        Resources::Register(kOtherPopupPrefab, [](Transform* parent) {
            GameObject* root = CreateUiObject("OtherPopup", parent);
            EnsureRectTransform(*root).Stretch();
            root->AddComponent<OtherPopup>();
            return root;
        });
        tavlo::NavigationData nav;
        nav.Panels.SortingOrder = 0;
        nav.Panels.Variations["Default"] = {
            {tavlo::GameContentTypes::GameOverPanel, chef::kGameOverPanelPrefab},
            {tavlo::GameContentTypes::InGamePanel, kPlainPanelPrefab}};
        nav.Popups.SortingOrder = 10;
        nav.Popups.Variations["Default"] = {{chef::SettingsPopup::kContentType, chef::kSettingsPopupPrefab},
                                            {kOtherPopup, kOtherPopupPrefab}};
        nav.Overlays.SortingOrder = 20;
        nav.Overlays.Variations["Default"] = {};
        scene = tavlo::BuildNavigationScene(nav);
        Frames(1);
        return registered;
    }

    chef::GameOverPanel* Panel() const {
        return dynamic_cast<chef::GameOverPanel*>(
            scene.Panels->GetPanelView(tavlo::GameContentTypes::GameOverPanel));
    }

    void Frames(int count) { world->StepFrames(count, kFrame); }
    void Seconds(double seconds) { world->AdvanceRealtime(seconds, kFrame); }
    // Runs frames until `done` holds, at most `limit` seconds; false when it never did.
    template <class F>
    bool RunUntil(F done, double limit = 10) {
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            world->StepFrame(kFrame);
        }
        return done();
    }

    bool HasLine(LogChannel channel, const std::string& text) const {
        for (auto& line : log.Lines())
            if (line.channel == channel && line.text == text) return true;
        return false;
    }

    // What the preferences file holds, read through a second connection.
    PrefsStore& File() {
        _probe.emplace();
        EXPECT_TRUE(_probe->Open(_prefsPath));
        return *_probe;
    }

    fs::path _dir;
    std::string _prefsPath;
    InputSystem input;
    UiSystem ui;
    std::optional<World> world;
    std::optional<TweenSystem> tweens;
    std::optional<PrefsStore> _probe;
    LogCapture log;
    chef::ResultsUiData data;
    tavlo::NavigationScene scene;
};

}  // namespace uitest
