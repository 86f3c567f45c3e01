#pragma once
// The results and meta UI's editor data, in assets/ui/:
//   results_panel.json  which layout ships (with or without advertisements), whether the
//                       league table shows, the coin burst, emoji, positions, and the
//                       multiplier fields of the advertisement layout
//   leagues.json        the leagues (names, sizes, climb bounds, cup colours), the five
//                       competitor rows and the flags drawn by the program
//   tutorials.json      the hand hints: where the hand sits, the drag path, the hold marker
// Every file is validated once, at load; the first problem stops the load with one
// message naming the file and the field (AssetError).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/LeagueData.h"
#include "game/ui/TutorialBase.h"

namespace chef {

class AssetDocument;

struct MultiplierFieldData {
    int Multiplier = 1;
    float Width = 170;  // canvas units
    engine::Color Color = engine::Color::White();
};

struct ResultsPanelData {
    bool AdsAvailable = false;
    bool IsLeaderboardActive = true;
    int CoinCount = 8;
    engine::Sprite VictoryEmoji{.shape = engine::UiSprite::Cup};
    engine::Sprite DefeatEmoji{.shape = engine::UiSprite::Heart};
    engine::Color RaysColor{1.0f, 0.82f, 0.25f, 0.4f};
    // Canvas units from the panel's centre, +y up.
    float LevelMessageY = 600;
    float NoAdEarnedAmountY = -330;
    float NoAdClaimButtonY = -580;
    float AdMultiplierAreaY = -250;
    float AdEarnedAmountY = -420;
    float AdClaimButtonY = -610;
    float AdRejectButtonY = -800;
    std::vector<MultiplierFieldData> MultiplierFields;  // left to right, at least one
};

struct LeaderboardData {
    std::vector<LeagueData> Leagues;       // ascending, at least one
    std::vector<engine::Color> CupColors;  // one per league
    float TableScale = 1.8f;
    std::vector<float> RowY;  // five rows, top to bottom, 55.5 apart
    engine::Color CompetitorRowColor{0.18f, 0.15f, 0.25f, 1};
    engine::Color PlayerRowColor{1.0f, 0.62f, 0.11f, 1};
    engine::Color FrameColor = engine::Color::White();
    engine::Color FirstPlaceFrameColor{1.0f, 0.82f, 0.25f, 1};
    engine::Sprite DefaultFlag{.shape = engine::UiSprite::Flag};
    std::map<std::string, engine::Sprite> Flags;  // lower-case code -> flag; at least one
};

struct TutorialHintData {
    engine::Vector2 Hand{0, 0};
    std::string Text;
    std::vector<engine::Vector2> Path;  // Drag: at least two points
    engine::Vector2 HoldPoint{0, 0};    // Hold
};

struct TutorialsData {
    // A kind left out has no hint (playing it logs the missing-type error).
    std::map<TutorialType, TutorialHintData> Hints;
};

struct ResultsUiData {
    ResultsPanelData Panel;
    LeaderboardData Leaderboard;
    TutorialsData Tutorials;
};

ResultsPanelData ParseResultsPanelData(const AssetDocument& document);
LeaderboardData ParseLeaderboardData(const AssetDocument& document);
TutorialsData ParseTutorialsData(const AssetDocument& document);

// Reads the three files under `<assetsDir>/ui`; errors name them "<displayDir>/ui/<file>".
ResultsUiData LoadResultsUiData(const std::filesystem::path& assetsDir,
                                const std::string& displayDir = "assets");

}  // namespace chef
