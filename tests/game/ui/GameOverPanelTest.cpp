/*
 * Drives the results panel from opening to completion and checks what it shows, what it pays and
 * when. A test picks a layout with Layout, which registers the UI, then opens the panel with
 * OpenSettled, which returns once input is accepted. Collecting or claiming starts the coin burst;
 * the player's currency changes when the first coin lands, and the completion callback, counted in
 * completed, follows the last one. Other tests cover the multiplier gauge, the rewarded video
 * answer, the league table and closing.
 */
#include <memory>
#include <vector>

#include "ResultsUiFixture.h"
#include "game/ui/KiloFormatter.h"
#include "game/ui/LeaderboardTableElement.h"
#include "game/ui/MovingCoinAnimator.h"

namespace uitest {
namespace {

using chef::GameOverPanel;
using chef::GameOverPanelParams;
using chef::PlayerData;

class GameOverPanelTest : public ResultsUiTest {
protected:
    // Opens the results panel as the run cycle does and waits until it takes input.
    GameOverPanel* OpenSettled(bool success, int earned) {
        params = std::make_shared<GameOverPanelParams>(success, earned, [this] { ++completed; });
        scene.Panels->ChangePanel(params);
        GameOverPanel* panel = Panel();
        // A non-fatal check, because ASSERT macros cannot be used in a function that returns a
        // value. If the wait fails, the caller still gets the panel and goes on.
        EXPECT_TRUE(RunUntil([panel] { return panel->IsInteractive(); }));
        return panel;
    }
    // Writes the switches into the configuration before registering, so call it before the panel
    // is opened. Other configuration changes a test needs, such as its own multiplier fields, are
    // made ahead of it too.
    void Layout(bool ads, bool leaderboard) {
        data.Panel.AdsAvailable = ads;
        data.Panel.IsLeaderboardActive = leaderboard;
        Register();
    }
    int Coins() const { return PlayerData::Instance().CurrencyAmount(); }

    std::shared_ptr<GameOverPanelParams> params;
    int completed = 0;
};

TEST_F(GameOverPanelTest, PaysOnTheFirstCoinAndCompletesOneSecondAfterTheLast) {
    Layout(false, false);
    PlayerData::Instance().SetCurrencyAmount(40);
    GameOverPanel* panel = OpenSettled(true, 150);
    EXPECT_EQ(panel->EarnedAmountText()->GetText(), "+150");
    EXPECT_EQ(panel->Parts().levelCompleteMessage->GetText(), "LEVEL 1\nCOMPLETED!");

    ASSERT_TRUE(panel->Collect());
    EXPECT_FALSE(panel->ClaimButton()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), 40) << "nothing is paid at the tap";
    Seconds(1.70);
    EXPECT_EQ(Coins(), 40) << "the first coin lands 1.75 s after the tap";
    Seconds(0.15);
    EXPECT_EQ(Coins(), 190);
    EXPECT_EQ(panel->EarnedAmountText()->GetText(), "0") << "the amount counted down in one second";

    // The first coin lands at 1.75 s and each later one 0.05 s after the one before, so coin n
    // lands at 1.7 + 0.05 * n. With five coins that is 1.95 s.
    const double lastCoin = 1.7 + 0.05 * static_cast<double>(panel->Parts().movingCoin->CoinCount());
    // 1.70 + 0.15 = 1.85 s have already passed since the tap, so this wait ends 0.95 s after the
    // last coin. The next one ends 1.10 s after it, which brackets the one-second delay.
    Seconds(lastCoin + 0.95 - 1.85);
    EXPECT_EQ(completed, 0);
    Seconds(0.15);
    EXPECT_EQ(completed, 1);
    // A longer wait shows that neither the completion nor the payment happens a second time.
    Seconds(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Coins(), 190);
}

TEST_F(GameOverPanelTest, AFailedRunShowsTryAgainAndTheDefeatEmojiWithoutRays) {
    Layout(false, false);
    GameOverPanel* panel = OpenSettled(false, 120);
    EXPECT_EQ(panel->Parts().levelCompleteMessage->GetText(), "TRY\nAGAIN");
    EXPECT_EQ(panel->Parts().emojiImage->GetSprite(), data.Panel.DefeatEmoji);
    EXPECT_FALSE(panel->Parts().emojiBackground->ActiveSelf());
    scene.Panels->Close();

    // The returned pointer is dropped and panel is used on, so the test relies on the second
    // opening reusing the same panel object.
    OpenSettled(true, 120);
    EXPECT_EQ(panel->Parts().emojiImage->GetSprite(), data.Panel.VictoryEmoji);
    ASSERT_TRUE(panel->Parts().emojiBackground->ActiveSelf());
    const float before = panel->Parts().emojiBackground->GetTransform().LocalEulerAngles().z;
    Seconds(1);
    EXPECT_NE(panel->Parts().emojiBackground->GetTransform().LocalEulerAngles().z, before) << "the rays spin";
}

TEST_F(GameOverPanelTest, ADrawnRewardIsAMultipleOfTenFromOneThousandTo1990) {
    Layout(false, false);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        // An amount of -1 asks for a drawn reward. The drawn value ends up in EarnedCoin of these
        // same parameters, which is where the checks read it. Seeding before each round keeps the
        // draws repeatable.
        params = std::make_shared<GameOverPanelParams>(true, -1, nullptr);
        scene.Panels->ChangePanel(params);
        Seconds(0.1);
        EXPECT_EQ(params->EarnedCoin % 10, 0) << params->EarnedCoin;
        EXPECT_GE(params->EarnedCoin, 1000);
        EXPECT_LE(params->EarnedCoin, 1990);
        EXPECT_EQ(Panel()->EarnedAmountText()->GetText(), "+" + std::to_string(params->EarnedCoin));
        scene.Panels->Close();
        Seconds(0.1);
    }
}

TEST_F(GameOverPanelTest, OtherParametersNeitherUpdateNorShowThePanel) {
    tavlo::TavLog::IsDebugModeOn = true;
    Layout(false, false);
    // The content type names this panel, but the object is a plain PanelParams without a reward or
    // callback. The panel has to refuse it by the kind of object, not by its content type.
    scene.Panels->Open(std::make_shared<tavlo::PanelParams>(tavlo::GameContentTypes::GameOverPanel));
    EXPECT_TRUE(log.Contains("Panel params required for opening the GameOverPanel."));
    EXPECT_FALSE(Panel()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Panel()->CurrentParams(), nullptr);
}

TEST_F(GameOverPanelTest, TheGaugeShowsTheFieldItIsOver) {
    // Gives the last field a multiplier that no other field has, so a result of 3 can only come
    // from that field.
    data.Panel.MultiplierFields.back().Multiplier = 3;  // x1 x2 x5 x2 x3
    Layout(true, false);
    GameOverPanel* panel = OpenSettled(true, 150);
    // Positions are read straight after this, so the layout has to be up to date first.
    Canvas::ForceUpdateCanvases();
    std::vector<float> edge;
    for (const auto& field : panel->Parts().multiplierFields)
        edge.push_back(field.Field->GetTransform().Position().x);
    ASSERT_EQ(edge.size(), 5u);
    // A field's x position acts as its right end: the value comes from the first field whose
    // position lies to the right of x. A point between edge[0] and edge[1] is therefore in the
    // second field and gives 2.
    const struct {
        float x;
        int multiplier;
    } cases[] = {
        {edge[0] - 40, 1},             // inside the first field
        {(edge[0] + edge[1]) / 2, 2},  // inside the second
        {(edge[1] + edge[2]) / 2, 5},
        {(edge[3] + edge[4]) / 2, 3},
        {edge[4] + 30, 3},  // right of every field: the last one's value
    };
    for (const auto& c : cases) EXPECT_EQ(panel->MultiplierAt(c.x), c.multiplier) << c.x;

    // Earned 150 under the x5 field.
    RectTransform* gauge = panel->Parts().uiGroupWithAd.MultiplierGauge.Get();
    // No frame runs between this move and the checks, so the sweep cannot carry the gauge away.
    // UpdateGaugeMultiplier is called by hand to pick up the new position: 150 * 5 = 750.
    gauge->GetTransform().SetPosition({(edge[1] + edge[2]) / 2, gauge->GetTransform().Position().y, 0});
    panel->UpdateGaugeMultiplier();
    EXPECT_EQ(panel->ResultEarnedAmount(), 750);
    EXPECT_EQ(panel->Parts().multipliedAmountText->GetText(), chef::KiloFormatter::KiloFormat(750));
}

TEST_F(GameOverPanelTest, TheGaugeSweepsWhileThePanelTakesInput) {
    Layout(true, false);
    GameOverPanel* panel = OpenSettled(true, 150);
    RectTransform* gauge = panel->Parts().uiGroupWithAd.MultiplierGauge.Get();
    std::vector<int> seen;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        // Compares with the last entry alone, so an amount that comes back after another one is
        // recorded again. The list holds the changes, not the distinct amounts.
        if (seen.empty() || seen.back() != panel->ResultEarnedAmount())
            seen.push_back(panel->ResultEarnedAmount());
    }
    EXPECT_GE(seen.size(), 5u) << "the amount follows the fields the gauge passes";
    EXPECT_EQ(gauge->AnchoredPosition().x, std::round(gauge->AnchoredPosition().x))
        << "snapped to whole units";
}

TEST_F(GameOverPanelTest, WithAdvertisementsRejectPaysThePlainAmountAndClaimChangesNothing) {
    Layout(true, false);
    GameOverPanel* panel = OpenSettled(true, 150);
    Button* reject = panel->Parts().rejectButton;
    EXPECT_EQ(reject->GetTransform().LocalScale().x, 0.0f) << "the reject button grows in late";

    // This test sets up no video service, so the press must leave the panel open for input with
    // nothing paid and nothing completed.
    panel->ClaimButton()->Press();
    Seconds(3);
    EXPECT_TRUE(panel->IsInteractive());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(reject->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "grown 2.25 s after the first opening";

    // Whatever the gauge shows, the reject button pays 150.
    ASSERT_TRUE(panel->Collect());
    Seconds(2);
    EXPECT_EQ(Coins(), 150);
    Seconds(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(GameOverPanelTest, AWatchedRewardedVideoPaysTheMultipliedAmount) {
    std::function<void(bool)> answer;
    GameOverPanel::RewardedVideoService = [&](std::function<void(bool)> done) { answer = std::move(done); };
    Layout(true, false);
    GameOverPanel* panel = OpenSettled(true, 150);
    panel->ClaimButton()->Press();
    // Calling an empty std::function throws, so make sure the service was reached before
    // answering.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(panel->IsInteractive()) << "the gauge stands while the video plays";
    const int shown = panel->ResultEarnedAmount();
    answer(false);
    EXPECT_TRUE(panel->IsInteractive()) << "an unwatched video gives the choice back";
    // The refused video used up its answer; this press asks the service again and replaces answer
    // with a new callback.
    panel->ClaimButton()->Press();
    answer(true);
    // Long enough for the first coin at 1.75 s, which is when the payment is made.
    Seconds(2);
    EXPECT_EQ(Coins(), panel->ResultEarnedAmount());
    EXPECT_GE(shown, 150);
}

TEST_F(GameOverPanelTest, TheLeagueTableClimbsBeforeThePanelTakesInput) {
    Layout(false, true);
    GameOverPanel* panel = OpenSettled(true, 150);
    chef::LeaderboardTableElement* table = panel->Parts().leaderboardTableElement;
    EXPECT_TRUE(table->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel->Parts().emojiArea->GetGameObject().ActiveSelf());
    const int place = PlayerData::Instance().LeaderboardPosition();
    EXPECT_EQ(PlayerData::Instance().LeaderboardLeagueIndex(), 0);
    // A fresh player enters the first league at its last place and has already climbed when the
    // panel takes input. With 50 players and a climb of 5, the stored place would be 45.
    EXPECT_EQ(place, data.Leaderboard.Leagues[0].PlayerCount - table->ProgressAmount());
    EXPECT_EQ(table->CompetitorsFrame()->PlayerElement()->PositionText(), "#" + std::to_string(place));
    ASSERT_TRUE(panel->Collect());
    Seconds(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(GameOverPanelTest, ClosingHidesThePoppedElementsAndLiftsTheTopArea) {
    Layout(false, false);
    GameOverPanel* panel = OpenSettled(true, 150);
    scene.Panels->Close();
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    // The shrunk scale and the lifted top area are checked after Close, so they hold while the
    // panel is inactive.
    for (const auto& element : panel->ShrinkedElements())
        EXPECT_EQ(element->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(panel->Parts().topArea->AnchoredPosition().y, GameOverPanel::kTopAreaHiddenY);
}

}  // namespace
}  // namespace uitest
