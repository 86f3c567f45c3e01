// The crossfade cover and the confetti of a won run.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/run/ConfettiBehaviour.h"
#include "game/run/CrossfadeBehaviour.h"

namespace {

using namespace engine;
using namespace chef;

class RunVisuals : public ::testing::Test {
protected:
    // An eighth of a second is exact in binary, so adding up frames brings no rounding error into
    // the time checks.
    static constexpr double kFrame = 0.125;
    // Adding 0.5 before the cast rounds to the nearest whole frame; 0.375 seconds is 3 frames.
    void Seconds(double s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
    // The time scale is global. Resetting it here also covers a test that stops early while the
    // game is paused.
    ~RunVisuals() override { Time::SetTimeScale(1); }

    CrossfadeBehaviour* MakeCover(const char* name = "Cover") {
        Image* image = CreateImage(name, nullptr, UiSprite::Rect, Color(0.1f, 0.1f, 0.2f, 1), {100, 100});
        auto* cover = image->GetGameObject().AddComponent<CrossfadeBehaviour>();
        cover->CrossfadeIn = 0.5f;
        cover->CrossfadeOut = 1.0f;
        return cover;
    }

    World world;
    // Declared after the world it is built on, so it is also destroyed before it.
    TweenSystem tweens{world};
    LogCapture log;
};

TEST_F(RunVisuals, TheCoverStartsHiddenAndASecondOneDestroysItself) {
    CrossfadeBehaviour* cover = MakeCover();
    EXPECT_EQ(CrossfadeBehaviour::Instance(), cover);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
    MakeCover("Second");
    // The surplus cover is gone after one more frame, and the first one stays the instance.
    world.StepFrame(kFrame);
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_EQ(CrossfadeBehaviour::Instance(), cover);
}

TEST_F(RunVisuals, BeginFadesInOnRealTimeThenEndFadesOutAndHides) {
    CrossfadeBehaviour* cover = MakeCover();
    Image* image = cover->Image();
    // The cover remembers its opaque colour as the target of the fade-in, although it is hidden at
    // the start.
    EXPECT_EQ(cover->OpenColor().a, 1.0f);
    bool shown = false, hidden = false;
    Time::SetTimeScale(0);  // fades run while the game is paused
    cover->BeginTransition([&] { shown = true; });
    EXPECT_TRUE(log.Contains("Begin TRANSITION"));
    EXPECT_TRUE(cover->GetGameObject().ActiveSelf());
    EXPECT_EQ(image->Alpha(), 0.0f);
    Seconds(0.25);
    EXPECT_FALSE(shown);
    // Half of the 0.5 second fade has passed. One frame moves the alpha by about 0.25, so the
    // tolerance allows roughly half a frame's step.
    EXPECT_NEAR(image->Alpha(), 0.5f, 0.13f);
    // Brings the total to 0.625 seconds, past the end of the fade, so the alpha must be exactly 1.
    Seconds(0.375);
    EXPECT_TRUE(shown);
    EXPECT_EQ(image->Alpha(), 1.0f);

    cover->EndTransition([&] { hidden = true; });
    EXPECT_TRUE(log.Contains("End TRANSITION"));
    // Still short of the one second fade-out; the next 0.25 makes 1.125 and crosses it.
    Seconds(0.875);
    EXPECT_FALSE(hidden);
    Seconds(0.25);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
    EXPECT_EQ(image->Alpha(), 0.0f);
}

TEST_F(RunVisuals, EndTransitionCompletesARunningFadeAndScalesWithAlpha) {
    CrossfadeBehaviour* cover = MakeCover();
    bool shown = false, hidden = false;
    cover->BeginTransition([&] { shown = true; });
    Seconds(0.25);
    // The fade-in is completed first (its callback runs), then the full cover fades out.
    cover->EndTransition([&] { hidden = true; });
    EXPECT_TRUE(shown);
    // The fade-out time follows the alpha it starts from. Because the fade-in was completed to 1,
    // it takes the full second; from the half-faded 0.5 it would already be over here.
    Seconds(0.875);
    EXPECT_FALSE(hidden);
    Seconds(0.25);
    EXPECT_TRUE(hidden);
}

TEST_F(RunVisuals, EndTransitionOnATransparentCoverIsImmediate) {
    CrossfadeBehaviour* cover = MakeCover();
    cover->Image()->SetAlpha(0);
    cover->GetGameObject().SetActive(true);
    bool hidden = false;
    // At alpha 0 there is nothing to fade, so the callback runs inside the call, before any frame
    // is stepped.
    cover->EndTransition([&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
}

class Confetti : public RunVisuals {
protected:
    ConfettiBehaviour* MakeConfetti(std::vector<float> delays, float after, std::vector<ParticleEmitter*>& emitters) {
        GameObject* root = GameObject::Create("Confetti");
        // The root stays inactive until its emitters and the confetti component are attached, so
        // they all become active together.
        root->SetActive(false);
        std::vector<ConfettiBatch> batches;
        for (float delay : delays) {
            auto* emitter = GameObject::Create("Burst", &root->GetTransform())->AddComponent<ParticleEmitter>();
            // The emitters are also handed back to the test, which tells from their particle
            // counts whether a batch has played.
            emitters.push_back(emitter);
            batches.push_back(ConfettiBatch{.Confettis = {emitter}, .Delay = delay});
        }
        auto* confetti = root->AddComponent<ConfettiBehaviour>(std::move(batches), after);
        root->SetActive(true);
        return confetti;
    }
    // LaunchEnd is static and its handlers refer to locals of the test, so they must not outlive
    // it.
    void TearDown() override {
        ConfettiBehaviour::LaunchEnd.Clear();
    }
};

TEST_F(Confetti, LaunchWithoutConfettiDoesNothing) {
    EXPECT_FALSE(ConfettiBehaviour::SceneHasConfetti());
    int ends = 0;
    ConfettiBehaviour::LaunchEnd.Subscribe([&] { ++ends; });
    // Without confetti the end event is never raised, so a caller that waits for it has to ask
    // SceneHasConfetti first.
    ConfettiBehaviour::Launch();
    Seconds(2);
    EXPECT_EQ(ends, 0);
}

TEST_F(Confetti, BatchesPlayInOrderAfterTheirDelays) {
    std::vector<ParticleEmitter*> e;
    ConfettiBehaviour* confetti = MakeConfetti({0.01f, 0.5f}, 0.25f, e);
    EXPECT_TRUE(ConfettiBehaviour::SceneHasConfetti());
    int ends = 0;
    ConfettiBehaviour::LaunchEnd.Subscribe([&] { ++ends; });
    ConfettiBehaviour::Launch();
    // A delay of 0.01 or less plays at once.
    EXPECT_TRUE(e[0]->System.Count() > 0);
    EXPECT_FALSE(e[1]->System.Count() > 0);
    // The second batch plays at 0.5 seconds, and the end follows the closing wait of 0.25, at
    // 0.75.
    Seconds(0.5);
    EXPECT_TRUE(e[1]->System.Count() > 0);
    EXPECT_EQ(ends, 0);
    Seconds(0.25);
    EXPECT_EQ(ends, 1);

    // Deactivating the object is enough to take it out of the scene's confetti; it need not be
    // destroyed.
    confetti->GetGameObject().SetActive(false);
    EXPECT_FALSE(ConfettiBehaviour::SceneHasConfetti());
}

TEST_F(Confetti, TheSequenceWaitsOnGameTimeAndASecondLaunchRestartsIt) {
    std::vector<ParticleEmitter*> e;
    MakeConfetti({0.0f, 1.0f}, 0.0f, e);
    int ends = 0;
    ConfettiBehaviour::LaunchEnd.Subscribe([&] { ++ends; });
    ConfettiBehaviour::Launch();
    Time::SetTimeScale(0);
    // Two seconds pass on the real clock, but at time scale 0 the wait for the second batch
    // doesn't move.
    Seconds(2);
    EXPECT_FALSE(e[1]->System.Count() > 0);
    Time::SetTimeScale(1);
    Seconds(0.5);
    ConfettiBehaviour::Launch();  // from the first batch again: the second waits a full second more
    Seconds(0.75);
    // The first launch would have ended by now, after 0.5 + 0.75 seconds of game time, so no end
    // here shows that the restart stopped it.
    EXPECT_EQ(ends, 0);
    // Now 1.125 seconds after the second launch: its wait is over, and two launches have given a
    // single end.
    Seconds(0.375);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(e[1]->System.Count() > 0);
}

}  // namespace
