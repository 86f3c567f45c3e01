/*
 * Follows a player's climb through the leagues, from the decision about the next place to the rows
 * seen on screen. UpdateLeaderboard reads the stored league and place, picks the league and the
 * climb and stores the league; PlayUpdateAnimation then scrolls the rows and leaves the new place
 * stored. The fixture registers three small leagues with fixed climbs and reads the rows back by
 * their height. A separate test covers country flags and competitor names.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ResultsUiFixture.h"
#include "game/ui/LeaderboardDatabase.h"
#include "game/ui/LeaderboardTableElement.h"

namespace uitest {
namespace {

using chef::LeaderboardCompetitorElement;
using chef::LeaderboardTableElement;
using chef::LeagueIndicatorState;
using chef::PlayerData;

class LeaderboardTest : public ResultsUiTest {
protected:
    // Three leagues whose climbs are fixed, so every update is known in advance.
    void SetUp() override {
        // Equal minimum and maximum leave nothing to chance: a player at place 30 of the first
        // league always climbs 5 places, to 25.
        data.Leaderboard.Leagues = {
            {.LeagueName = "A", .PlayerCount = 50, .MINProgressAmount = 5, .MAXProgressAmount = 5},
            {.LeagueName = "B", .PlayerCount = 30, .MINProgressAmount = 15, .MAXProgressAmount = 15},
            {.LeagueName = "C", .PlayerCount = 20, .MINProgressAmount = 3, .MAXProgressAmount = 3}};
        data.Leaderboard.CupColors.resize(3, Color::White());
        data.Panel.IsLeaderboardActive = true;
        Register();
        chef::GameOverPanel* panel = Panel();
        // The panel is activated directly, without parameters, so the tests drive the table
        // themselves and the panel's opening sequence plays no part.
        panel->GetGameObject().SetActive(true);
        table = panel->Parts().leaderboardTableElement;
        table->GetGameObject().SetActive(true);
    }
    // Sets the stored league and place that the next UpdateLeaderboard starts from. A league of -1
    // stands for a player who has not entered one yet.
    void Store(int league, int place) {
        PlayerData::Instance().SetLeaderboardLeagueIndex(league);
        PlayerData::Instance().SetLeaderboardPosition(place);
    }
    // Runs the climb animation to its end; false when it never ended.
    bool Animate() {
        bool done = false;
        table->PlayUpdateAnimation([&] { done = true; });
        return RunUntil([&] { return done; });
    }
    // The rows from top to bottom as shown: "#n", "YOU #n", or "-" for an empty row.
    std::vector<std::string> Shown() {
        // The frame reuses its rows while it scrolls, so their order in Elements need not match
        // the order on screen. Sorting by height, highest first, restores it.
        std::vector<LeaderboardCompetitorElement*> rows;
        for (auto& row : table->CompetitorsFrame()->Elements()) rows.push_back(row.Get());
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
            return a->Rect().AnchoredPosition().y > b->Rect().AnchoredPosition().y;
        });
        std::vector<std::string> out;
        for (auto* row : rows) {
            if (!row->IsShowingPlace())
                out.push_back("-");
            else
                out.push_back((row->IsPlayer ? row->NameText() + " " : std::string()) + row->PositionText());
        }
        return out;
    }
    std::vector<float> RowHeights() {
        std::vector<float> out;
        for (auto& row : table->CompetitorsFrame()->Elements())
            out.push_back(row->Rect().AnchoredPosition().y);
        // Sorting through reverse iterators puts the largest height first, to match the
        // top-to-bottom order of Shown.
        std::sort(out.rbegin(), out.rend());
        return out;
    }

    LeaderboardTableElement* table = nullptr;
};

TEST_F(LeaderboardTest, ClimbsEntersTheNextLeagueAndStopsAtTheTop) {
    // A climb ends at place 1 at the latest: from place 12 a climb of 15 is cut to 11. A player
    // already at place 1 moves to the last place of the next league instead, so league 0, place 1
    // becomes league 1, place 30, and a climb of 15 ends at 15. In the last league place 1 leaves
    // nothing to climb.
    const struct {
        const char* name;
        int league, place;                   // stored before the update
        int shownLeague, startPlace, climb;  // what the update decides
        int storedPlace;                     // after the animation
    } cases[] = {
        {"fresh player data enters the first league", -1, 1, 0, 50, 5, 45},
        {"a climb within the league", 0, 30, 0, 30, 5, 25},
        {"the climb is capped at place 1", 1, 12, 1, 12, 11, 1},
        {"place 1 enters the next league at its bottom", 0, 1, 1, 30, 15, 15},
        {"entering the last league still climbs through it", 1, 1, 2, 20, 3, 17},
        {"the completed table stays at the top", 2, 1, 2, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.league, c.place);
        table->UpdateLeaderboard();
        EXPECT_EQ(table->CurrentLeagueDataIndex(), c.shownLeague);
        EXPECT_EQ(PlayerData::Instance().LeaderboardLeagueIndex(), c.shownLeague) << "stored at once";
        EXPECT_EQ(table->PlayerCurrentPosition(), c.startPlace);
        EXPECT_EQ(table->ProgressAmount(), c.climb);
        EXPECT_EQ(table->IsCompleted(), c.climb == 0);
        if (table->IsCompleted()) {
            bool done = false;
            table->PlayUpdateAnimation([&] { done = true; });
            EXPECT_TRUE(done) << "no animation: the completion runs at once";
        } else {
            EXPECT_TRUE(Animate());
        }
        // Unlike the league, the new place is checked after the animation has ended, since that is
        // when it is stored.
        EXPECT_EQ(PlayerData::Instance().LeaderboardPosition(), c.storedPlace);
        table->Reset();
    }
}

TEST_F(LeaderboardTest, AnUpdateCutShortAfterEnteringALeagueEntersTheFollowingOneNext) {
    // The first update stores league 1 but leaves place 1 as it was. The second reads league 1,
    // place 1, which looks like a finished league, and so enters league 2 at its last place, 20.
    Store(0, 1);
    table->UpdateLeaderboard();  // index stored, place not yet
    table->Reset();
    table->UpdateLeaderboard();
    EXPECT_EQ(table->CurrentLeagueDataIndex(), 2);
    EXPECT_EQ(table->PlayerCurrentPosition(), 20);
}

TEST_F(LeaderboardTest, CupsAndNameFollowTheLeague) {
    Store(0, 1);
    table->UpdateLeaderboard();
    Transform& cups = table->GetTransform();
    std::vector<LeagueIndicatorState> states;
    // The cups are children of the table in league order, so the states come out as one entry per
    // league. Having entered league 1, the first cup is passed and the third still locked.
    for (Transform* child : cups.Children())
        if (auto* cup = child->GetGameObject().GetComponent<chef::LeaderboardLeagueIndicatorElement>())
            states.push_back(cup->State());
    EXPECT_EQ(states,
              (std::vector<LeagueIndicatorState>{LeagueIndicatorState::Passed, LeagueIndicatorState::Current,
                                                 LeagueIndicatorState::Locked}));
    Text* name = nullptr;
    for (Transform* child : cups.Children())
        if (child->GetGameObject().Name() == "LeagueName") name = child->GetGameObject().GetComponent<Text>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "B LEAGUE");
}

TEST_F(LeaderboardTest, TheReorderTimeGrowsWithTheClimbFromHalfASecondToTwo) {
    // The time grows in a straight line between 1 and 20 places and stays at its limits outside
    // them. Ten places take 0.5 + 1.5 * 9 / 19, about 1.21 s; 35 places take no longer than 20.
    const struct {
        int places;
        float seconds;
    } cases[] = {{0, 0.5f}, {1, 0.5f}, {10, 0.5f + 1.5f * 9 / 19}, {20, 2.0f}, {35, 2.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LeaderboardTableElement::ReorderTimeFor(c.places), c.seconds) << c.places;
}

TEST_F(LeaderboardTest, RowsShowConsecutivePlacesAroundThePlayerAndWrapDuringTheClimb) {
    // Large enough that no row in these cases falls below the league's last place and turns up
    // empty.
    data.Leaderboard.Leagues[0].PlayerCount = 500;
    // The new place decides the player's row, even before the scroll. From 10 climbing 1 the new
    // place is 9, so the player sits in the middle row throughout. From 3 climbing 2 the new place
    // is 1, so the player starts in the second row below #2, and ends there with an empty row
    // above, since there is no place 0. A climb of 7 passes more places than there are rows, so
    // rows must be reused on the way.
    const struct {
        int place, climb;
        std::vector<std::string> before, after;
    } cases[] = {
        {10, 1, {"#8", "#9", "YOU #10", "#11", "#12"}, {"#7", "#8", "YOU #9", "#10", "#11"}},
        {10, 3, {"#8", "#9", "YOU #10", "#11", "#12"}, {"#5", "#6", "YOU #7", "#8", "#9"}},
        {20, 7, {"#18", "#19", "YOU #20", "#21", "#22"}, {"#11", "#12", "YOU #13", "#14", "#15"}},
        // New place 1 or 2: the player is in the second row.
        {4, 2, {"#3", "YOU #4", "#5", "#6", "#7"}, {"#1", "YOU #2", "#3", "#4", "#5"}},
        {3, 2, {"#2", "YOU #3", "#4", "#5", "#6"}, {"-", "YOU #1", "#2", "#3", "#4"}},
    };
    chef::LeaderboardCompetitorsFrame* frame = table->CompetitorsFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + " climbing " + std::to_string(c.climb));
        table->Reset();
        // Laid out for the player's new place; the rows then scroll from the old one.
        frame->SetLeagueSize(500);
        frame->UpdateProgress(c.place, LeaderboardTableElement::ReorderTimeFor(c.climb), c.climb);
        const int newPlace = c.place - c.climb;
        EXPECT_EQ(frame->PlayerArrayPosition(), newPlace <= 2 ? 1 : 2);
        EXPECT_EQ(frame->PlayerElement()->NameText(), "YOU");
        EXPECT_EQ(Shown(), c.before);
        bool done = false;
        int orderings = 0;
        // The frame is shared by all cases while the counter belongs to one, so the handler is
        // removed before the case ends.
        auto handle = frame->OrderingCompleted.Subscribe([&] { ++orderings; });
        frame->ReorderCompetitors([&] { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        frame->OrderingCompleted.Unsubscribe(handle);
        EXPECT_EQ(orderings, 1);
        Frames(2);  // the rows settle the frame after their scroll
        EXPECT_EQ(Shown(), c.after);
        const std::vector<float> slots = RowHeights();
        const float expected[] = {111, 55.5f, 0, -55.5f, -111};
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(slots[static_cast<std::size_t>(i)], expected[i], 0.5f);
        EXPECT_TRUE(frame->PlayerElement()->IsMaskOpen()) << "clipped again once it shrank back";
    }
}

TEST_F(LeaderboardTest, TheClimbTakesTheSwellTheReorderAndTheShrink) {
    Store(0, 30);
    table->UpdateLeaderboard();
    int progress = 0;
    table->ProgressUpdateCompleted.Subscribe([&] { ++progress; });
    bool done = false;
    table->PlayUpdateAnimation([&] { done = true; });
    EXPECT_FALSE(table->CompetitorsFrame()->PlayerElement()->IsMaskOpen())
        << "drawn unclipped while it swells";
    // Half a second of swelling, the reorder and half a second of shrinking. For 5 places the
    // reorder takes 0.5 + 1.5 * 4 / 19, about 0.82 s, which makes about 1.82 s in total. The
    // checks are at about 1.72 s and 1.92 s.
    const double total = 0.5 + LeaderboardTableElement::ReorderTimeFor(5) + 0.5;
    Seconds(total - 0.1);
    EXPECT_FALSE(done);
    // The shrink is the last step, so just before the end the player's row is still larger than
    // normal.
    EXPECT_GT(table->CompetitorsFrame()->PlayerElement()->GetTransform().LocalScale().x, 1.0f);
    Seconds(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(table->CompetitorsFrame()->PlayerElement()->PositionText(), "#25");
}

TEST_F(LeaderboardTest, RowsPastTheLeaguesLastPlaceStayEmpty) {
    Store(-1, 1);
    table->UpdateLeaderboard();
    // Entering at the bottom (50 of 50): there is nobody below.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"#48", "#49", "YOU #50", "-", "-"}));
}

TEST(CountryFlags, LookUpByLowerCaseCodeWithTheDefaultForUnknownOnes) {
    LogCapture log;
    LogSink::SetStderrEnabled(false);
    const Sprite fallback{.shape = UiSprite::Flag, .tint = Color::Black()};
    const Sprite us{.shape = UiSprite::Flag, .tint = Color::Red()};
    const Sprite world{.shape = UiSprite::Flag, .tint = Color::Green()};
    // The codes are stored in lower case, and "US" must still find "us".
    auto flags = std::make_shared<chef::CountryFlagsContainer>(
        fallback, std::map<std::string, Sprite>{{"us", us}, {"row", world}});
    const struct {
        const char* code;
        Sprite flag;
    } cases[] = {{"us", us}, {"US", us}, {"xx", fallback}, {"", fallback}};
    for (const auto& c : cases) EXPECT_EQ(flags->GetFlag(c.code), c.flag) << c.code;
    EXPECT_EQ(log.CountOf("Country Code is NULL or EMPTY!!!"), 1u);

    chef::LeaderboardDatabase database(flags);
    EXPECT_EQ(database.GetName(true), "YOU");
    // The player's flag is the one stored under "row", while the competitors' names and flags are
    // drawn at random.
    EXPECT_EQ(database.GetFlag(true), world);
    for (int i = 0; i < 20; ++i) {
        const std::string name = database.GetName(false);
        const auto& names = chef::LeaderboardDatabase::Names();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        const Sprite flag = database.GetFlag(false);
        // Drawn flags come from the stored entries; the fallback is not one of them.
        EXPECT_TRUE(flag == us || flag == world);
    }
    EXPECT_EQ(chef::LeaderboardDatabase::Names().size(), 20u);
    // The switch is global, so it is turned on again for the tests that follow.
    LogSink::SetStderrEnabled(true);
}

}  // namespace
}  // namespace uitest
