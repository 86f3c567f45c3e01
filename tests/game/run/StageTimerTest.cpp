// The stage timer on the top bar: new-enemy calls at every quarter of the seven
// minutes, the stage's end on the frame after the bar fills, and no progress while
// the game is paused.
#include "RunScene.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/run/TopBarController.h"

namespace runtest {

class StageTimer : public RunScene {
protected:
    StageTimer() {
        GameObject* root = CreateUiObject("TopBar", static_cast<Transform*>(nullptr));
        stage = CreateImage("Stage", &root->GetTransform(), UiSprite::Rect, Color::White(), {100, 10});
        bar = root->AddComponent<TopBarController>(TopBarController::Parts{.StageImage = stage});
    }
    void Start() {
        bar->StartStageTimer([this] { completedAt.push_back(Time::GameTime()); },
                             [this] { newEnemyAt.push_back(Time::GameTime()); });
    }
    Image* stage = nullptr;
    TopBarController* bar = nullptr;
    std::vector<double> newEnemyAt;
    std::vector<double> completedAt;
};

TEST_F(StageTimer, UnlocksEveryQuarterAndEndsTheFrameAfterTheBarFills) {
    const double start = Time::GameTime();
    Start();
    Seconds(104.75);
    EXPECT_TRUE(newEnemyAt.empty());
    Seconds(0.5);
    ASSERT_EQ(newEnemyAt.size(), 1u);
    EXPECT_NEAR(newEnemyAt[0] - start, 105, 0.13);
    EXPECT_NEAR(bar->GetStageBarValue(), 0.25f, 0.002f);
    Seconds(315);
    ASSERT_EQ(newEnemyAt.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(newEnemyAt[i] - start, 105.0 * (i + 1), 0.13) << i;
    EXPECT_FLOAT_EQ(bar->GetStageBarValue(), 1.0f);
    ASSERT_EQ(completedAt.size(), 1u);
    // The fourth unlock comes in the frame the bar fills; the end comes one frame later.
    EXPECT_NEAR(completedAt[0] - newEnemyAt[3], kFrame, 1e-6);
    Seconds(200);
    EXPECT_EQ(newEnemyAt.size(), 4u);
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(StageTimer, StandsStillWhileTheGameIsPausedAndStopsWithTheBar) {
    Start();
    Seconds(50);
    const float before = bar->GetStageBarValue();
    Time::SetTimeScale(0);
    Seconds(300);
    EXPECT_FLOAT_EQ(bar->GetStageBarValue(), before);
    EXPECT_TRUE(newEnemyAt.empty());
    Time::SetTimeScale(1);
    Seconds(60);
    EXPECT_EQ(newEnemyAt.size(), 1u);
    bar->GetGameObject().SetActive(false);  // the in-game panel closed
    Seconds(400);
    EXPECT_EQ(newEnemyAt.size(), 1u);
    EXPECT_TRUE(completedAt.empty());
}

TEST_F(StageTimer, EnablingTheBarAnnouncesIt) {
    int activated = 0;
    bar->Activated.Subscribe([&] { ++activated; });
    bar->GetGameObject().SetActive(false);
    bar->GetGameObject().SetActive(true);
    bar->Initialize();
    EXPECT_EQ(activated, 2);
}

}  // namespace runtest
