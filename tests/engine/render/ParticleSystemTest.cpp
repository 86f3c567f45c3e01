/*
 * Drives particle systems through fixed time steps and checks how many particles live, how they
 * move and how they fade. A system is configured at construction, emits nothing until Play, and
 * then advances through Update. Playing and being alive are separate states: emission can end
 * while particles remain. Random values are tested through the limits they must respect, or by
 * comparing two systems with equal seeds.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ParticleSystem, BurstFillsUpToCapacityAndDiesAfterItsLifetime) {
    ParticleSystem ps({.maxParticles = 50, .burstCount = 80, .minLifetime = 0.5f, .maxLifetime = 1.0f});
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    EXPECT_EQ(ps.Count(), 50);
    EXPECT_FALSE(ps.IsPlaying());  // a burst alone does not keep emitting
    EXPECT_TRUE(ps.IsAlive());
    // Lifetimes are drawn between 0.5 and 1.0 s, so at 0.49 s no particle may have died. The next
    // step reaches 1.01 s, past the longest possible life.
    ps.Update(0.49f);
    EXPECT_EQ(ps.Count(), 50);
    ps.Update(0.52f);
    EXPECT_EQ(ps.Count(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, ParticlesFallAndChangeOverTheirLife) {
    ParticleSystem ps({.burstCount = 10, .startColor = Color(1, 0, 0, 1), .endColor = Color(0, 0, 1, 0), .startSize = 1,
                       .endSize = 0, .minLifetime = 2, .maxLifetime = 2, .minSpeed = 0, .maxSpeed = 0,
                       .gravity = {0, -10, 0}});
    ps.SetPosition({1, 5, 2});
    ps.Play();
    // Ten steps of 0.1 s take each particle to half of its 2 s life. Size and colour are therefore
    // halfway between start and end, and gravity has built up a speed of 10 downwards.
    for (int i = 0; i < 10; ++i) ps.Update(0.1f);
    ASSERT_EQ(ps.Count(), 10);
    for (int i = 0; i < ps.Count(); ++i) {
        const Particle& p = ps.Particles()[i];
        EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
        EXPECT_LT(p.position.y, 5.0f);
        EXPECT_FLOAT_EQ(p.position.x, 1.0f);
        EXPECT_NEAR(p.size, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    }
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateUntilStopped) {
    ParticleSystem ps({.maxParticles = 1000, .looping = true, .emissionRate = 30, .burstCount = 0, .minLifetime = 100,
                       .maxLifetime = 100});
    ps.Play();
    for (int i = 0; i < 40; ++i) ps.Update(0.025f);  // one second
    // One particle of slack allows for the fraction of an emission that rounding may push across
    // the last step.
    EXPECT_NEAR(ps.Count(), 30, 1);
    ps.Stop();
    // Stop ends emission but leaves live particles alone; their 100 s lifetime keeps the count
    // still. Clear is what removes them.
    ps.Update(1.0f);
    EXPECT_NEAR(ps.Count(), 30, 1);
    EXPECT_TRUE(ps.IsAlive());
    ps.Clear();
    EXPECT_EQ(ps.Count(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, NonLoopingEmissionEndsAfterItsDuration) {
    ParticleSystem ps({.maxParticles = 1000, .emissionRate = 100, .burstCount = 0, .duration = 0.5f, .minLifetime = 100,
                       .maxLifetime = 100});
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    // This runs for 1 s, twice the duration, so emission must have stopped at 100 * 0.5 = 50
    // particles.
    for (int i = 0; i < 20; ++i) ps.Update(0.05f);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_NEAR(ps.Count(), 50, 1);
}

TEST(ParticleSystem, DirectionsStayInsideTheirShape) {
    // Speed is fixed at 1 and the axis is +x, so velocity.x is the cosine of the angle from the
    // axis. The limit is cos 20°, about 0.94, for the cone and 0 for the hemisphere.
    struct Case {
        ParticleShape shape;
        float minCos;
    } cases[] = {{ParticleShape::Cone, std::cos(20.0f * math::kDeg2Rad) - 1e-4f}, {ParticleShape::Hemisphere, -1e-4f}};
    for (const Case& c : cases) {
        ParticleSystem ps({.maxParticles = 500, .burstCount = 500, .minSpeed = 1, .maxSpeed = 1, .gravity = {0, 0, 0},
                           .shape = c.shape, .direction = {1, 0, 0}, .coneAngle = 20});
        ps.Play();
        float lowest = 1;
        for (int i = 0; i < ps.Count(); ++i) {
            const Particle& p = ps.Particles()[i];
            EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
            lowest = std::min(lowest, p.velocity.x);
        }
        EXPECT_GE(lowest, c.minCos);
        EXPECT_LT(lowest, c.minCos + 0.2f);  // and they do spread out to the edge
    }
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
    ParticleSettings s{.burstCount = 20, .seed = 7};
    ParticleSystem a(s), b(s);
    a.Play();
    // Playing b after a would give different particles if both drew from one shared random stream.
    b.Play();
    a.Update(0.1f);
    b.Update(0.1f);
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
}
