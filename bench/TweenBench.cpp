// Per-frame cost of the tween engine at the game's pool size (2000 tweens, 200
// sequences), against an empty frame of the same World, and the allocations of
// a steady frame (expected: none).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// `tweens` running tweens, as a game mixes them: Transform moves and scales,
// value tweens with an update callback, and two-tween sequences.
struct TweenScene {
    explicit TweenScene(int tweens) {
        Tweens::SetCapacity(2000, 200);
        const int sequences = tweens / 10;
        const int inSequences = sequences * 2;
        const int values = (tweens - inSequences) * 3 / 10;
        const int transforms = tweens - inSequences - values;
        values_.resize(static_cast<std::size_t>(values));
        for (int i = 0; i < transforms; ++i) {
            Transform& t = GameObject::Create("mover")->GetTransform();
            const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
            if (i % 2 == 0)
                DOMove(t, {static_cast<float>(i % 50), 1, 0}, d).SetLoops(-1, LoopType::Yoyo);
            else
                DOScale(t, 1.5f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < values; ++i) {
            float* v = &values_[static_cast<std::size_t>(i)];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.8f)
                .SetLoops(-1, LoopType::Restart)
                .SetUpdate(i % 2 ? UpdateType::Unscaled : UpdateType::Normal)
                .OnUpdate([this] { ++updates_; });
        }
        for (int i = 0; i < sequences; ++i) {
            Transform& t = GameObject::Create("pulse")->GetTransform();
            Tweens::CreateSequence()
                .Append(DOScale(t, 0.9f, 0.4f).SetEase(Ease::Linear))
                .AppendInterval(0.1f)
                .Append(DOScale(t, 1.0f, 0.4f).SetEase(Ease::Linear))
                .SetLoops(-1);
        }
        // Every tween has started and every pool buffer has its size.
        world.StepFrames(120, kFrame);
    }

    World world;
    TweenSystem system{world};
    std::vector<float> values_;
    long long updates_ = 0;
};

void FrameBenchmark(benchmark::State& state) {
    TweenScene scene(static_cast<int>(state.range(0)));
    const std::uint64_t before = AllocCounter::Count();
    long long frames = 0;
    for (auto _ : state) {
        scene.world.StepFrame(kFrame);
        ++frames;
    }
    const std::uint64_t allocations = AllocCounter::Count() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["tweens"] = Tweens::TweenCount();
    state.SetItemsProcessed(frames * state.range(0));
}

// Arg 0 is the baseline: the same World's frame without tweens.
void BM_TweenFrame(benchmark::State& state) { FrameBenchmark(state); }
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(2000);

// The tween update alone (the World's LateFrame call), for the per-tween cost.
void BM_TweenUpdateOnly(benchmark::State& state) {
    TweenScene scene(static_cast<int>(state.range(0)));
    const std::uint64_t before = AllocCounter::Count();
    long long frames = 0;
    for (auto _ : state) {
        scene.system.LateFrame();
        ++frames;
    }
    const std::uint64_t allocations = AllocCounter::Count() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.SetItemsProcessed(frames * state.range(0));
}
BENCHMARK(BM_TweenUpdateOnly)->Arg(2000);

// Creating and finishing a pooled tween with small callbacks: the slot, the
// getter/setter and the callback are reused, so creation allocates nothing either.
void BM_TweenCreateAndKill(benchmark::State& state) {
    World world;
    TweenSystem system{world};
    float value = 0;
    float* v = &value;
    int completed = 0;
    const std::uint64_t before = AllocCounter::Count();
    long long created = 0;
    for (auto _ : state) {
        Tween t = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
                      .SetEase(Ease::OutBack)
                      .OnComplete([&completed] { ++completed; });
        t.Kill(true);
        ++created;
    }
    const std::uint64_t allocations = AllocCounter::Count() - before;
    state.counters["allocs_per_tween"] = created ? static_cast<double>(allocations) / static_cast<double>(created) : 0;
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenCreateAndKill);

}  // namespace
