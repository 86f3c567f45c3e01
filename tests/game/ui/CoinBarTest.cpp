/*
 * Checks how the coin bar counts and shakes, and when the coins of a burst land on it. The fixture
 * builds a bare canvas with a label and a container, and points the bar's static event source at
 * its own event so that a test can raise it. Tests change the stored currency, let time pass with
 * Frames and Seconds, and read the outcome from the label, the container's rotation or recorded
 * landing times.
 */
#include <string>
#include <vector>

#include "ResultsUiFixture.h"
#include "game/ui/CurrencyElement.h"
#include "game/ui/MovingCoinAnimator.h"

namespace uitest {
namespace {

using chef::CurrencyElement;
using chef::MovingCoinAnimator;
using chef::PlayerData;

class CoinBarTest : public ResultsUiTest {
protected:
    void SetUp() override {
        canvas = CreateCanvas("Canvas");
        Transform* t = &canvas->GetTransform();
        text = CreateText("Amount", t, "", 40, Color::White(), {300, 60});
        container = &CreateImage("Bar", t, UiSprite::Rect, Color::White(), {300, 80})->GetRectTransform();
        CurrencyElement::InsufficientFundSource = &insufficientFunds;
    }
    // The static pointer would outlive the fixture that owns the event, so it is cleared here.
    void TearDown() override {
        ResultsUiTest::TearDown();
        CurrencyElement::InsufficientFundSource = nullptr;
    }
    CurrencyElement* Bar() {
        return canvas->AddComponent<CurrencyElement>(
            CurrencyElement::Parts{.currencyText = text, .coinContainer = container});
    }
    // std::stoi throws on text that does not start with a number, so call this after the bar has
    // written an amount.
    int Shown() const { return std::stoi(text->GetText()); }

    Event<> insufficientFunds;
    GameObject* canvas = nullptr;
    Text* text = nullptr;
    RectTransform* container = nullptr;
};

TEST_F(CoinBarTest, CountsToEveryChangeFromTheAmountItRemembers) {
    PlayerData::Instance().SetCurrencyAmount(100);
    CurrencyElement* bar = Bar();
    Frames(1);
    EXPECT_EQ(text->GetText(), "100");

    PlayerData::Instance().SetCurrencyAmount(200);
    Seconds(0.5);
    EXPECT_GT(Shown(), 100);
    EXPECT_LT(Shown(), 200);
    // A second change within the second counts from the amount shown before the first.
    PlayerData::Instance().SetCurrencyAmount(400);
    EXPECT_EQ(bar->CurrentCoin(), 100);
    Frames(1);
    EXPECT_LT(Shown(), 150);
    // About 1.1 s after the first change the remembered amount is 400, while the second count,
    // begun at 0.5 s, still needs the next wait to finish.
    Seconds(0.6);
    EXPECT_EQ(bar->CurrentCoin(), 400) << "refreshed one second after the first change";
    Seconds(0.6);
    EXPECT_EQ(text->GetText(), "400");
}

TEST_F(CoinBarTest, ShakesOnInsufficientFundsAndComesToRest) {
    Bar();
    Frames(1);
    insufficientFunds.Raise();
    Frames(3);
    EXPECT_NE(container->GetTransform().LocalEulerAngles().z, 0.0f);
    Seconds(0.4);
    EXPECT_NEAR(container->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CoinBarTest, FiveCoinsLandFirstAfter175AndLastAfter195Seconds) {
    std::vector<GameObject*> coins;
    GameObject* burst = CreateUiObject("Burst", canvas);
    for (int i = 0; i < 5; ++i)
        coins.push_back(&CreateImage("Coin", &burst->GetTransform(), UiSprite::Coin, Color::White(), {40, 40})
                             ->GetGameObject());
    auto* animator = burst->AddComponent<MovingCoinAnimator>(
        MovingCoinAnimator::Parts{.coins = coins, .targetPosition = container});
    Frames(1);
    for (GameObject* coin : coins) EXPECT_FALSE(coin->ActiveSelf()) << "hidden until a burst";

    const double start = Time::GameTime();
    // Lists rather than flags, so a callback that runs twice fails the size checks below.
    std::vector<double> first, last;
    animator->Move([&] { first.push_back(Time::GameTime() - start); },
                   [&] { last.push_back(Time::GameTime() - start); });
    for (GameObject* coin : coins) EXPECT_TRUE(coin->ActiveSelf());
    Seconds(3);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(last.size(), 1u);
    // A chained tween starts with the next frame's update: one frame of slack.
    EXPECT_NEAR(first[0], 1.75, 0.035);
    // Coins land 0.05 s apart, so the fifth lands at 1.75 + 4 * 0.05 = 1.95 s.
    EXPECT_NEAR(last[0], 1.95, 0.035);
    EXPECT_EQ(animator->GetDuration(), 1.0f);
    for (GameObject* coin : coins) EXPECT_FALSE(coin->ActiveSelf()) << "every coin hides when it lands";
}

}  // namespace
}  // namespace uitest
