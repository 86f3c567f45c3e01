/*
 * Turns three JSON files into typed data and checks each range while reading. The parsers start
 * from the structs' default values; keys read through Find or an "Or" call are optional and leave
 * the default in place when absent. Errors go through Fail, which throws with the name of the
 * field, and the code after a Fail relies on it not returning. LoadResultsUiData runs the parsers
 * one after the other, so the first error ends the load.
 */
#include "game/ui/ResultsUiData.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "game/data/AssetLoader.h"
#include "game/ui/LeaderboardCompetitorsFrame.h"

namespace chef {

using namespace engine;

namespace {

// {"shape": "Cup", "color": "#RRGGBB", "accent": "#RRGGBB"}; the shape defaults to `shape`.
Sprite ParseSprite(const AssetNode& node, UiSprite shape) {
    Sprite sprite{.shape = shape};
    if (auto name = node.Find("shape")) {
        auto parsed = UiSpriteFromName(name->String());
        // Has to throw: the next line dereferences `parsed`, which is empty for an unknown name.
        if (!parsed) name->Fail("unknown sprite \"" + name->String() + "\"");
        sprite.shape = *parsed;
    }
    if (auto color = node.Find("color")) sprite.tint = color->ColorValue();
    if (auto accent = node.Find("accent")) sprite.accent = accent->ColorValue();
    return sprite;
}

// Callers pass the field's present value as the fallback, so an absent key changes nothing.
Color ColorOr(const AssetNode& node, std::string_view key, Color fallback) {
    auto found = node.Find(key);
    return found ? found->ColorValue() : fallback;
}

}  // namespace

ResultsPanelData ParseResultsPanelData(const AssetDocument& document) {
    const AssetNode root = document.Root();
    ResultsPanelData data;
    static constexpr std::array<std::string_view, 2> kLayouts = {"withoutAds", "withAds"};
    // OneOf gives the position in kLayouts, so the order of that array carries meaning: "withAds"
    // is at 1 and turns the ads on.
    data.AdsAvailable = root["layout"].OneOf(kLayouts) == 1;
    data.IsLeaderboardActive = root["showLeaderboard"].Bool();
    data.CoinCount = root["coinCount"].Int(1, 40);
    // Each part is optional on its own: a file with only "victory" keeps the default defeat emoji
    // and rays.
    if (auto emoji = root.Find("emoji")) {
        if (auto victory = emoji->Find("victory")) data.VictoryEmoji = ParseSprite(*victory, UiSprite::Cup);
        if (auto defeat = emoji->Find("defeat")) data.DefeatEmoji = ParseSprite(*defeat, UiSprite::Heart);
        data.RaysColor = ColorOr(*emoji, "rays", data.RaysColor);
    }
    data.LevelMessageY = root.FloatOr("levelMessageY", data.LevelMessageY, -960, 960);

    // Both layouts are read whichever one is chosen, so a mistake in the unused one also shows at
    // load and switching takes a single edit.
    const AssetNode noAd = root["withoutAds"];
    data.NoAdEarnedAmountY = noAd["earnedAmountY"].Float(-960, 960);
    data.NoAdClaimButtonY = noAd["claimButtonY"].Float(-960, 960);

    const AssetNode ad = root["withAds"];
    data.AdMultiplierAreaY = ad["multiplierAreaY"].Float(-960, 960);
    data.AdEarnedAmountY = ad["earnedAmountY"].Float(-960, 960);
    data.AdClaimButtonY = ad["claimButtonY"].Float(-960, 960);
    data.AdRejectButtonY = ad["rejectButtonY"].Float(-960, 960);
    const AssetNode fields = ad["fields"];
    if (fields.Size() == 0) fields.Fail("must hold at least one entry");
    float width = 0;
    for (const AssetNode& field : fields.Elements()) {
        MultiplierFieldData f;
        f.Multiplier = field["multiplier"].Int(1, 100);
        f.Width = field["width"].Float(40, 600);
        f.Color = field["color"].ColorValue();
        width += f.Width;
        data.MultiplierFields.push_back(f);
    }
    // Each field can pass its own limit while the row is too wide: two fields of 600 add up to
    // 1200 and fail here.
    if (width > 1040) fields.Fail("the fields are wider than the screen (1040 units at most)");
    return data;
}

LeaderboardData ParseLeaderboardData(const AssetDocument& document) {
    const AssetNode root = document.Root();
    LeaderboardData data;
    const AssetNode leagues = root["leagues"];
    if (leagues.Size() == 0) leagues.Fail("must hold at least one entry");
    for (const AssetNode& node : leagues.Elements()) {
        LeagueData league;
        league.LeagueName = node["name"].String();
        // Entering a league at place 1 would skip it at once.
        league.PlayerCount = node["playerCount"].Int(2);
        // A minimum of 0 is allowed and means a run may bring no climb.
        league.MINProgressAmount = node["minProgress"].Int(0);
        // The minimum is the lower bound of the maximum, so the range that UpdateLeaderboard draws
        // from is never reversed: a minimum of 3 with a maximum of 2 fails.
        league.MAXProgressAmount = node["maxProgress"].Int(league.MINProgressAmount);
        // Colours and leagues are added in step, so the same index in both lists means the same
        // league.
        data.CupColors.push_back(node["cup"].ColorValue());
        data.Leagues.push_back(std::move(league));
    }
    data.TableScale = root.FloatOr("tableScale", data.TableScale, 0.5f, 4.0f);

    const AssetNode rows = root["rows"];
    constexpr float kPitch = LeaderboardCompetitorsFrame::OneUnitMovementAmount;
    constexpr float kBound = LeaderboardCompetitorsFrame::BottomToTopTransferringGap;
    // The scroll wraps a cycle of five pitches, so the rows must fill it exactly.
    if (rows.Size() != 5) rows.Fail("must hold exactly 5 rows (the table scrolls a cycle of five)");
    for (std::size_t i = 0; i < rows.Size(); ++i) {
        const float y = rows[i].Float(-kBound, kBound);
        // Rows run from top to bottom with y falling: after a row at 111 the next must be at 55.5,
        // as 111 - 55.5 is one pitch. The first row has none above it, so i is tested before
        // back() is called. The tolerance of 0.01 absorbs float rounding.
        if (i > 0 && std::abs((data.RowY.back() - y) - kPitch) > 0.01f)
            rows[i].Fail("must sit 55.5 below the row above it");
        data.RowY.push_back(y);
    }

    if (auto colors = root.Find("rowColors")) {
        data.CompetitorRowColor = ColorOr(*colors, "competitor", data.CompetitorRowColor);
        data.PlayerRowColor = ColorOr(*colors, "player", data.PlayerRowColor);
        data.FrameColor = ColorOr(*colors, "frame", data.FrameColor);
        data.FirstPlaceFrameColor = ColorOr(*colors, "firstPlaceFrame", data.FirstPlaceFrameColor);
    }
    data.DefaultFlag = ParseSprite(root["defaultFlag"], UiSprite::Flag);
    const AssetNode flags = root["flags"];
    // Checked before the loop, which takes each key as a country code.
    if (!flags.Json().is_object()) flags.Fail("must be an object");
    if (flags.Json().empty()) flags.Fail("must hold at least one flag");
    for (const auto& [code, value] : flags.Json().items()) {
        // Fetched again as a node, because Fail and ParseSprite work on nodes and not on the raw
        // JSON value.
        const AssetNode flag = flags[code];
        // Starts false for an empty code, so that is refused as well. "us" passes; "US" and "u1"
        // do not.
        bool lower = !code.empty();
        // The cast matters: islower is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        for (char c : code) lower = lower && std::islower(static_cast<unsigned char>(c));
        if (!lower) flag.Fail("country codes are lower-case letters");
        data.Flags[code] = ParseSprite(flag, UiSprite::Flag);
    }
    return data;
}

TutorialsData ParseTutorialsData(const AssetDocument& document) {
    const AssetNode root = document.Root();
    TutorialsData data;
    const AssetNode hints = root["hints"];
    if (!hints.Json().is_object()) hints.Fail("must be an object");
    // The position in this list is cast to TutorialType below, so the order must follow that enum.
    static constexpr std::array<std::string_view, 4> kKinds = {"Tap", "Drag", "Hold", "Swipe"};
    for (const auto& [kind, value] : hints.Json().items()) {
        const AssetNode hint = hints[kind];
        int index = -1;
        for (std::size_t i = 0; i < kKinds.size(); ++i)
            if (kKinds[i] == kind) index = static_cast<int>(i);
        if (index < 0) hint.Fail("unknown hint kind (Tap, Drag or Hold)");
        const auto type = static_cast<TutorialType>(index);
        // Swipe is a known kind, so it gets a message of its own and not the one for unknown
        // names.
        if (type == TutorialType::Swipe) hint.Fail("there is no swipe hint to build");
        TutorialHintData h;
        h.Text = hint.StringOr("text", "");
        // A drag needs a start and an end, hence two points or more, and its hand begins on the
        // first point. The other kinds name the hand's place directly.
        if (type == TutorialType::Drag) {
            const AssetNode path = hint["path"];
            if (path.Size() < 2) path.Fail("must hold at least two points");
            for (const AssetNode& point : path.Elements()) h.Path.push_back(point.Vec2());
            h.Hand = h.Path.front();
        } else {
            h.Hand = hint["hand"].Vec2();
        }
        // Only a hold reads this key; for the other kinds HoldPoint keeps its default.
        if (type == TutorialType::Hold) h.HoldPoint = hint["holdPoint"].Vec2();
        data.Hints[type] = std::move(h);
    }
    return data;
}

ResultsUiData LoadResultsUiData(const std::filesystem::path& assetsDir, const std::string& displayDir) {
    // The real path opens the file, while the display name is the one used in error messages.
    auto load = [&](const char* file) {
        return AssetDocument::Load(assetsDir / "ui" / file,
                                   AssetDisplayName(displayDir, std::string("ui/") + file));
    };
    ResultsUiData data;
    data.Panel = ParseResultsPanelData(load("results_panel.json"));
    data.Leaderboard = ParseLeaderboardData(load("leagues.json"));
    data.Tutorials = ParseTutorialsData(load("tutorials.json"));
    return data;
}

}  // namespace chef
