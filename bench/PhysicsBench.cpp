// Cost of one physics step on the ground plane, with the crowd sizes the game
// reaches: moving colliders, static triggers (pickups) and overlap queries
// (skills) in one fixed step. Reports allocations per step (0 expected after warm-up).
//   ./bench/chef-bench --benchmark_filter=Physics
// Compare the 1000 and 2000 rows of one run to see how a step scales.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kHero = 8, kEnemy = 9, kPickup = 10;
constexpr float kFixed = 0.02f;

struct Scene {
    World world;
    PhysicsWorld physics{world};
    CharacterMover* hero = nullptr;
    std::vector<Transform*> movers;
    std::vector<Collider*> found;
    std::mt19937 rng{42};
    float heroAngle = 0;

    void AddPickups(int count, float extent) {
        std::uniform_real_distribution<float> coord(-extent, extent);
        for (int i = 0; i < count; ++i) {
            GameObject* o = GameObject::Create("pickup");
            o->SetLayer(kPickup);
            o->GetTransform().SetPosition({coord(rng), 0.5f, coord(rng)});
            auto* c = o->AddComponent<SphereCollider>();
            c->SetRadius(0.3f);
            c->SetIsTrigger(true);
            c->SetStatic(true);
        }
    }

    void AddHero() {
        GameObject* o = GameObject::Create("hero");
        o->SetLayer(kHero);
        hero = o->AddComponent<CharacterMover>();
    }

    // The hero walks a wide circle so that the crowd never settles.
    void MoveHero() {
        heroAngle += 0.01f;
        hero->Move({0.2f * std::cos(heroAngle), 0, 0.2f * std::sin(heroAngle)});
    }

    void Queries(int count) {
        std::uniform_real_distribution<float> coord(-20, 20);
        const int mask = LayerMask::MaskOf(kEnemy);
        const Vector3 center = hero->GetTransform().Position();
        std::size_t total = 0;
        for (int i = 0; i < count; ++i) {
            total += static_cast<std::size_t>(
                physics.OverlapSphere(center + Vector3{coord(rng), 0, coord(rng)}, 3.5f, mask, found));
        }
        benchmark::DoNotOptimize(total);
    }
};

void Measure(benchmark::State& state, Scene& scene, int queries, void (*beforeStep)(Scene&)) {
    for (int i = 0; i < 200; ++i) {  // warm-up: the crowd gathers, buffers reach their size
        beforeStep(scene);
        scene.world.StepFrame(kFixed);
        scene.Queries(queries);
    }
    const std::uint64_t allocationsBefore = AllocCounter::Count();
    for (auto _ : state) {
        beforeStep(scene);
        scene.world.StepFrame(kFixed);
        scene.Queries(queries);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = static_cast<double>(AllocCounter::Count() - allocationsBefore) / steps;
    state.counters["contacts"] = static_cast<double>(scene.physics.ContactCount());
    state.counters["colliders"] = static_cast<double>(scene.physics.ColliderCount());
}

// Enemies as the game builds them: a path agent chasing the hero plus a capsule
// collider, kept apart by separation; pickups lie around as static triggers.
void BM_PhysicsCrowdStep(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    auto scene = std::make_unique<Scene>();
    scene->physics.SetLayerSeparating(kEnemy, true);
    scene->physics.SetLayerSeparating(kHero, true);
    scene->AddHero();
    std::uniform_real_distribution<float> angle(0, 6.2831853f), ring(20, 45);
    for (int i = 0; i < moving; ++i) {
        GameObject* o = GameObject::Create("enemy");
        o->SetLayer(kEnemy);
        const float a = angle(scene->rng), r = ring(scene->rng);
        o->GetTransform().SetPosition({r * std::cos(a), 0, r * std::sin(a)});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        auto* agent = o->AddComponent<PathAgent>();
        agent->SetTarget(&scene->hero->GetTransform());
        agent->SetStoppingDistance(1.2f);
    }
    scene->AddPickups(static_cast<int>(state.range(1)), 45);
    Measure(state, *scene, static_cast<int>(state.range(2)), [](Scene& s) { s.MoveHero(); });
}

// Plain colliders moved by game code each step (projectiles, pickups in flight):
// the grid and contact pass alone, without agents.
void BM_PhysicsMovedColliders(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    auto scene = std::make_unique<Scene>();
    scene->AddHero();
    std::uniform_real_distribution<float> coord(-45, 45);
    for (int i = 0; i < moving; ++i) {
        GameObject* o = GameObject::Create("mover");
        o->SetLayer(kEnemy);
        o->GetTransform().SetPosition({coord(scene->rng), 0, coord(scene->rng)});
        auto* c = o->AddComponent<SphereCollider>();
        c->SetIsTrigger(i % 10 == 0);  // one in ten is a moving trigger (a skill projectile)
        scene->movers.push_back(&o->GetTransform());
    }
    scene->AddPickups(static_cast<int>(state.range(1)), 45);
    Measure(state, *scene, static_cast<int>(state.range(2)), [](Scene& s) {
        std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
        for (Transform* t : s.movers) {
            Vector3 p = t->Position() + Vector3{jitter(s.rng), 0, jitter(s.rng)};
            p.x = std::clamp(p.x, -45.0f, 45.0f);
            p.z = std::clamp(p.z, -45.0f, 45.0f);
            t->SetPosition(p);
        }
        s.MoveHero();
    });
}

}  // namespace

BENCHMARK(BM_PhysicsCrowdStep)->Args({1000, 1000, 1000})->Args({2000, 1000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsMovedColliders)
    ->Args({1000, 1000, 1000})
    ->Args({2000, 1000, 1000})
    ->Unit(benchmark::kMicrosecond);
