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

TEST(TrailRenderer, PointsLiveTheirTimeAcrossTheRing) {
    // A point a frame along x; the tail's width tells its age (full width at the head,
    // none at the end of its time).
    struct Case {
        int maxPoints;
        int added;
        float time;
        int pointCount;    // fixed points drawn (the newest is under the head) and the head
        float tailWidth;
    } cases[] = {
        {4, 10, 1.0f, 4, 0.6f},            // the ring keeps the newest four: the tail is 0.4 s old
        {32, 10, 0.35f, 3, 1 - 0.3f / 0.35f},  // points older than 0.35 s are gone
        {4, 3, 1.0f, 3, 0.7f},             // nothing dropped yet
        {2, 40, 0.05f, 1, 0.0f},           // every fixed point outlived: the head alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxPoints " << c.maxPoints << ", added " << c.added << ", time " << c.time);
        TrailRenderer trail({.time = c.time, .startWidth = 1.0f, .endWidth = 0.0f, .minVertexDistance = 0.5f,
                             .maxPoints = c.maxPoints});
        for (int k = 0; k < c.added; ++k) {
            trail.SetPosition({static_cast<float>(k), 0, 0});
            trail.Update(0.1f);
        }
        EXPECT_EQ(trail.PointCount(), c.pointCount);
        std::vector<EffectVertex> v(static_cast<std::size_t>(trail.MaxRibbonVertices()));
        const int n = trail.BuildRibbon({0, 10, 0}, v.data(), static_cast<int>(v.size()));
        if (c.pointCount < 2) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_EQ(n, 2 * c.pointCount);
        // Tail first: the oldest live point, then the newer ones in order.
        EXPECT_NEAR(v[0].position.x, static_cast<float>(c.added - c.pointCount), 1e-4f);
        EXPECT_NEAR(glm::distance(v[0].position, v[1].position), c.tailWidth, 1e-4f);
        EXPECT_NEAR(v[static_cast<std::size_t>(n - 2)].position.x, static_cast<float>(c.added - 1), 1e-4f);
    }
}

TEST(TrailRenderer, AfterItsPointsDiedATrailStartsAfreshFromWhereItIs) {
    TrailRenderer trail({.time = 0.5f, .minVertexDistance = 0.5f, .maxPoints = 4});
    for (int k = 0; k < 4; ++k) trail.SetPosition({static_cast<float>(k), 0, 0});
    trail.Update(0.3f);
    trail.Update(0.3f);
    // All four points are past their time: only the head is left.
    EXPECT_EQ(trail.PointCount(), 1);
    EXPECT_FALSE(trail.IsVisible());
    // Closer to the last point than the minimum distance, yet the first point of a new ribbon.
    trail.SetPosition({3.2f, 0, 0});
    EXPECT_EQ(trail.PointCount(), 1);  // the head sits on it
    trail.SetPosition({3.4f, 0, 0});
    ASSERT_EQ(trail.PointCount(), 2);
    std::vector<EffectVertex> v(static_cast<std::size_t>(trail.MaxRibbonVertices()));
    ASSERT_EQ(trail.BuildRibbon({3, 10, 0}, v.data(), static_cast<int>(v.size())), 4);
    // The dead points are not drawn: the ribbon runs from the new point to the head.
    EXPECT_NEAR(v[0].position.x, 3.2f, 1e-4f);
    EXPECT_NEAR(v[2].position.x, 3.4f, 1e-4f);
    // The old points still fill the ring: new ones take their places.
    for (int k = 0; k < 6; ++k) trail.SetPosition({4.0f + static_cast<float>(k), 0, 0});
    EXPECT_EQ(trail.PointCount(), 4);
}
