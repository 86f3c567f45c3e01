#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(TrailRenderer, AddsPointsOnlyAfterTheMinimumDistance) {
    TrailRenderer trail({.minVertexDistance = 0.5f});
    trail.SetPosition({0, 0, 0});
    trail.SetPosition({0.2f, 0, 0});
    // One fixed point plus the live head.
    EXPECT_EQ(trail.PointCount(), 2);
    trail.SetPosition({0.6f, 0, 0});
    trail.SetPosition({1.2f, 0, 0});
    // Fixed points at 0 and 0.6, and the head on the point just added at 1.2.
    EXPECT_EQ(trail.PointCount(), 3);
}

TEST(TrailRenderer, RibbonNarrowsAndFadesTowardsTheTail) {
    TrailRenderer trail({.time = 1.0f, .startWidth = 2.0f, .endWidth = 0.0f, .startColor = Color(1, 1, 1, 1),
                         .endColor = Color(1, 1, 1, 0), .minVertexDistance = 0.1f});
    for (int i = 0; i <= 4; ++i) {
        trail.SetPosition({static_cast<float>(i), 0, 0});
        trail.Update(0.2f);
    }
    std::vector<EffectVertex> v(static_cast<std::size_t>(trail.MaxRibbonVertices()));
    int n = trail.BuildRibbon({2, 10, 0}, v.data(), static_cast<int>(v.size()));
    ASSERT_EQ(n, 2 * trail.PointCount());
    // Seen from above, the ribbon spreads along z; the head is the full width and opaque.
    const EffectVertex& headA = v[static_cast<std::size_t>(n - 2)];
    const EffectVertex& headB = v[static_cast<std::size_t>(n - 1)];
    EXPECT_NEAR(glm::distance(headA.position, headB.position), 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(headA.position.z - headB.position.z), 2.0f, 1e-4f);
    EXPECT_EQ(headA.color >> 24, 255u);
    // The oldest point is 0.8 s old: a fifth of the width and mostly faded.
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.4f, 1e-3f);
    EXPECT_LT(v[0].color >> 24, 60u);
    // Too small an output buffer writes nothing.
    EXPECT_EQ(trail.BuildRibbon({0, 10, 0}, v.data(), 3), 0);
}

TEST(TrailRenderer, PointsExpireAndAStoppedTrailFadesOut) {
    TrailRenderer trail({.time = 0.5f, .minVertexDistance = 0.1f, .maxPoints = 4});
    for (int i = 0; i < 10; ++i) trail.SetPosition({static_cast<float>(i), 0, 0});
    EXPECT_EQ(trail.PointCount(), 4);  // the newest four
    trail.SetEmitting(false);
    trail.SetPosition({20, 0, 0});  // ignored while not emitting
    trail.Update(0.3f);
    EXPECT_TRUE(trail.IsVisible());
    trail.Update(0.3f);
    EXPECT_EQ(trail.PointCount(), 0);
    EXPECT_FALSE(trail.IsVisible());
    trail.SetEmitting(true);
    trail.SetPosition({0, 0, 0});
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0);
}
