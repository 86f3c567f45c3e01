// The crowd at scale: the real game scene (BuildGameScene on the shipped editor data,
// the first level loaded behind its crossfade, the services layer stood in for as
// initialized) held at a chosen load while the hero walks a slow circle:
//   N enemies chasing him (topped up through the pool on the spawner's ring),
//   all seven active skills at their maximum level,
//   M projectiles in flight (chef knives topped up beside the skills' own),
//   G experience pickups on the ground (topped up beside the drops of the kills).
// Per load it reports the mean and 99th percentile of
//   step:  one full fixed step of play, that is one frame of 0.02 s, which holds exactly
//          one fixed step (fixed-step hooks, physics, trigger callbacks, routines waiting
//          for it) and everything else the game does per step (frame hooks, routines,
//          late hooks, tweens, UI); "fixedMs" is the fixed-step part alone;
//   frame: one frame of 1/60 s without rendering, as the game runs (0 or 1 fixed steps);
// and the heap allocations made inside the measured frames (the harness's own top-ups
// happen between frames and are not counted).
//   ./bench/chef-bench --benchmark_filter=Stress
// The rows of one run also report how a load scales against the load half its size
// ("vsHalf": mean step over the mean step of the row before). CHEF_STRESS_FRAMES=N
// shortens the measured part for a quick look; CHEF_STRESS_TRACE_ALLOCS=1 prints the call
// stack of every allocation made inside the measured frames; CHEF_STRESS_ASSETS=DIR reads
// the game's data from DIR instead of the source tree (to compare two builds on the same data);
// CHEF_STRESS_CPU_TIME=1 times by the thread's CPU clock (see Now()).
//
// The harness keeps the load steady between frames (outside the timed part): the hero
// neither dies nor levels up (a level-up would pause the game for the upgrade popup),
// and the spawner's own routine is stopped so that the enemy count is the chosen one.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CoroutineController.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemySpawnerController.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerJoystick.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "game/run/GameBootstrap.h"
#include "game/run/LevelBehaviour.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillChefKnives.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillDataLoader.h"
#include "game/skills/SkillPrefabs.h"
#include "game/skills/SkillUpgradeButtonElement.h"
#include "gm/TavGmControllerBase.h"

using namespace engine;
using namespace chef;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds on the clock the harness times with: the wall clock, or with
// CHEF_STRESS_CPU_TIME=1 this thread's CPU clock, which leaves out the time it was not
// running (a busy shared host runs other work on the same core).
const bool kCpuTime = [] {
    const char* v = std::getenv("CHEF_STRESS_CPU_TIME");
    return v && *v == '1';
}();

double Now() {
    if (kCpuTime) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

const fs::path kAssets = [] {
    const char* dir = std::getenv("CHEF_STRESS_ASSETS");
    return dir && *dir ? fs::path(dir) : fs::path(__FILE__).parent_path() / "../assets";
}();
constexpr double kStep = 0.02;          // a frame holding exactly one fixed step
constexpr double kFrame = 1.0 / 60.0;   // a frame as the game runs
constexpr int kWarmupSteps = 1500;      // 30 s of play: the crowd gathers, pools and buffers reach their size
constexpr int kMeasuredSteps = 2000;    // 40 s of play
constexpr int kMeasuredFrames = 1200;   // 20 s more, all well before the first stage unlock (105 s)
constexpr float kHeroStick = 0.2f;      // share of the hero's speed: the built-in player's calm walk
constexpr float kHeroTurn = 0.3f;       // radians per second: a circle of about 12 units
constexpr float kPickupInner = 6.0f;    // pickups are laid this far from the hero and beyond
constexpr float kPickupOuter = 40.0f;

// Marks the start of the fixed step: the last system to begin the frame.
class StepStartProbe final : public WorldSystem {
public:
    int Order() const override { return INT_MAX; }
    void BeginFrame() override { Start = Now(); }
    void FixedStep(float) override { ++Steps; }
    double Start = 0;
    long long Steps = 0;
};

// Marks its end: created before the game scene, so its Update is the first frame hook.
class StepEndProbe final : public Component {
public:
    void Update() override { End = Now(); }
    double End = 0;
};

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Percentile99(std::vector<double> v) {
    if (v.empty()) return 0;
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

constexpr ObjectName kExperienceKinds[] = {ObjectName::LowExperienceLevel, ObjectName::IntermediateExperienceLevel,
                                           ObjectName::HighExperienceLevel};

struct Load {
    int enemies, projectiles, pickups;
};

class StressScene {
public:
    explicit StressScene(const Load& load) : _load(load) {
        LogSink::SetStderrEnabled(false);
        _dir = fs::temp_directory_path() / ("chef-stress-" + std::to_string(getpid()));
        fs::create_directories(_dir);
        tavlo::CoroutineController::ResetForTests();
        PlayerStats::ResetForTests();
        PlayerData::ResetForTests();
        tavlo::TavGmControllerBase::ResetStatics();
        Prefs::Open((_dir / "prefs.db").string());
        Screen::SetSize(1280, 720);
        Time::SetTimeScale(1);
        Random::InitState(1);
        world.AddSystem(&_input);
        world.AddSystem(&_ui);
        world.AddSystem(&_start);
        GameObject* probe = GameObject::Create("StepEndProbe");
        probe->DontDestroyOnLoad();
        _end = probe->AddComponent<StepEndProbe>();

        // As the program wires the game: skills first, then the persistent scene.
        RegisterSkillPrefabs();
        InstallSkillHooks(std::make_shared<const SkillSetData>(LoadSkillSet(kAssets)));
        GameSceneOptions options;
        options.assetsDir = kAssets;
        _scene = BuildGameScene(options);
        tavlo::TavGmControllerBase::SetIsInitialized(true);
        // Until the level runs and its starter offer has paused the game.
        for (int i = 0; i < 600 && !(Ready() && Time::TimeScale() == 0); ++i) world.StepFrame(1.0 / 60.0);
        if (!Ready()) return;
        // The level's objects were made this frame: let them start.
        world.StepFrames(2, 1.0 / 60.0);

        level = LevelBehaviour::Instance();
        hero = level->Player.Get();
        PlayerStatBehaviour* stats = hero->StatBehaviour();
        stats->Stats.MaxHealth = stats->Stats.CurrentHealth = 1 << 30;
        stats->Stats.CurrentExp = INT_MIN / 2;
        // The spawner's cycle would change the count; the harness spawns on its ring instead.
        spawner = level->EnemySpawner.Get();
        spawner->StopAllCoroutines();
        for (const Enemy& e : spawner->Data().Enemies) _kinds.push_back(e.EnemyName);

        auto* skills = dynamic_cast<SkillController*>(hero->SkillController());
        if (!skills) skills = hero->GetGameObject().GetComponentInChildren<SkillController>(true);
        if (skills)
            for (SkillBase* skill : skills->Skills()) {
                if (!skill->SkillData().IsActiveSkill()) continue;
                if (auto* k = dynamic_cast<SkillChefKnives*>(skill)) _knives = k;
                for (int l = skill->SkillLevel(); l < skill->MaxLevel(); ++l)
                    SkillUpgradeButtonElement::OnSkillSelected.Raise(skill->SkillData().SkillType());
                if (skill->SkillLevel() == skill->MaxLevel()) ++activeSkills;
            }
        if (PlayerJoystick* joystick = hero->Joystick()) joystick->Press();
        Time::SetTimeScale(1);
        PreSizePickupPools();
        FillField();
        _died = EnemyBehaviour::Died.Subscribe([this](EnemyBehaviour&) { ++_kills; });
        _ok = true;
    }

    ~StressScene() {
        EnemyBehaviour::Died.Unsubscribe(_died);
        _scene = {};
        // Everything goes while the systems and the preferences are still there.
        std::vector<Ref<GameObject>> roots;
        for (Transform* r : world.Roots()) roots.emplace_back(&r->GetGameObject());
        for (auto& r : roots)
            if (GameObject* o = r.Get()) world.DestroyImmediate(o);
        world.RemoveSystem(&_start);
        world.RemoveSystem(&_ui);
        world.RemoveSystem(&_input);
        Time::SetTimeScale(1);
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(_dir, ec);
        LogSink::SetStderrEnabled(true);
    }

    bool Ok() const { return _ok; }

    struct Sample {
        double seconds = 0;       // the whole frame
        double fixedSeconds = 0;  // its fixed step, when it had one
        std::uint64_t allocations = 0;
    };

    // One frame of play: the load topped up and the hero steered (not timed), then the
    // frame itself (timed).
    Sample Frame(double dt) {
        TopUp();
        Steer(dt);
        const long long stepsBefore = _start.Steps;
        const std::uint64_t before = AllocCounter::Count();
        AllocCounter::SetTracing(_traceAllocations);
        const double t0 = Now();
        world.StepFrame(dt);
        const double t1 = Now();
        AllocCounter::SetTracing(false);
        Sample s;
        s.allocations = AllocCounter::Count() - before;
        s.seconds = t1 - t0;
        if (_start.Steps != stepsBefore) s.fixedSeconds = _end->End - _start.Start;
        return s;
    }

    void TraceAllocations(bool on) { _traceAllocations = on; }
    int DamageTexts() const { return CountActive(ObjectName::DamageText); }
    long long Kills() const { return _kills; }
    int Projectiles() const { return CountActive(ObjectName::ChefKnife) + CountActive(ObjectName::KetchupBottle); }
    int Pickups() const {
        int n = 0;
        for (ObjectName kind : kExperienceKinds) n += CountActive(kind);
        return n;
    }
    long long Spawned() const { return _spawned; }

    World world;
    LevelBehaviour* level = nullptr;
    PlayerBehaviour* hero = nullptr;
    EnemySpawnerController* spawner = nullptr;
    int activeSkills = 0;

private:
    bool Ready() const {
        LevelBehaviour* l = LevelBehaviour::Instance();
        return l && l->Player.Get() && l->EnemySpawner.Get() && l->Player->SkillController();
    }

    int CountActive(ObjectName kind) const {
        ObjectPoolController* pool = ObjectPoolController::Instance();
        if (!pool) return 0;
        int n = 0;
        for (const ObjectPoolItem& item : pool->Items())
            if (item.ObjectName == kind)
                for (const auto& ref : item.PooledObjects)
                    if (const GameObject* o = ref.Get(); o && o->ActiveSelf()) ++n;
        return n;
    }

    Vector3 HeroPosition() const { return hero->GetTransform().Position(); }

    // The game sizes its pickup pools for a capped field; this load keeps more pickups on
    // the ground than the game ever leaves there, and the kills drop every kind on top.
    // The pools are grown once for it here, so that the measured frames don't build copies.
    void PreSizePickupPools() {
        ObjectPoolController* pool = ObjectPoolController::Instance();
        const auto wanted = static_cast<std::size_t>(_load.pickups + _load.pickups / 2);
        for (ObjectName kind : kExperienceKinds) pool->Reserve(kind, wanted);
    }

    // The first crowd: rings around the hero, as a long run leaves it.
    void FillField() {
        ObjectPoolController* pool = ObjectPoolController::Instance();
        const Vector3 c = HeroPosition();
        for (int i = 0; i < _load.enemies; ++i) {
            const float ring = 2.5f + 0.5f * static_cast<float>(i / 48);
            const float a = static_cast<float>(i % 48) / 48.0f * 6.2831853f + 0.37f * static_cast<float>(i / 48);
            const Vector3 at{c.x + ring * std::cos(a), 0, c.z + ring * std::sin(a)};
            pool->SpawnObject(NextKind(), at, math::LookRotation(c - at), &spawner->GetTransform(), false);
        }
    }

    ObjectName NextKind() {
        if (_kinds.empty()) return ObjectName::Tomato;
        return _kinds[static_cast<std::size_t>(_nextKind++) % _kinds.size()];
    }

    void TopUp() {
        ObjectPoolController* pool = ObjectPoolController::Instance();
        const Vector3 c = HeroPosition();
        // Enemies: on the spawner's ring, facing the hero, as the spawn cycle places them.
        for (int n = EnemyBehaviour::ActiveCount(); n < _load.enemies; ++n) {
            const Vector3 at = EnemySpawnerController::RandomCircle(c, spawner->Radius());
            pool->SpawnObject(NextKind(), at, math::LookRotation(c - at), &spawner->GetTransform(), false);
            ++_spawned;
        }
        // Projectiles: knives from the hero in every direction, as a volley throws them.
        if (_knives)
            for (int n = Projectiles(); n < _load.projectiles; ++n) {
                const float a = Random::Range(0.0f, 6.2831853f);
                const Vector3 aim{c.x + std::cos(a) * 10, c.y + 1, c.z + std::sin(a) * 10};
                GameObject* knife = pool->SpawnObject(ObjectName::ChefKnife, c + Vector3{0, 1, 0}, Quaternion{1, 0, 0, 0},
                                                      SkillBase::LevelRoot(), false);
                if (!knife) break;
                knife->GetTransform().LookAt(aim);
                if (auto* behaviour = knife->GetComponent<KnifeBehaviour>()) behaviour->Initialize(*_knives);
            }
        // Pickups: experience on the ground around the hero, beyond his reach; the drops
        // of the kills that he leaves behind are taken away beyond the chosen count.
        int pickups = Pickups();
        for (ObjectName kind : kExperienceKinds)
            for (const ObjectPoolItem& item : pool->Items())
                if (item.ObjectName == kind)
                    for (const auto& ref : item.PooledObjects) {
                        if (pickups <= _load.pickups) break;
                        GameObject* o = ref.Get();
                        auto* c = o && o->ActiveSelf() ? o->GetComponent<CollectibleBase>() : nullptr;
                        if (!c || c->IsMoveAnimationPlayed()) continue;
                        o->SetActive(false);
                        --pickups;
                    }
        for (int n = pickups; n < _load.pickups; ++n) {
            const float a = Random::Range(0.0f, 6.2831853f);
            const float r = Random::Range(kPickupInner, kPickupOuter);
            const Vector3 at{std::clamp(c.x + std::cos(a) * r, -45.0f, 45.0f), 0.5f,
                             std::clamp(c.z + std::sin(a) * r, -45.0f, 45.0f)};
            GameObject* drop = pool->SpawnObject(ObjectName::LowExperienceLevel, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0},
                                                 level->CollectibleExperienceParent(), true);
            if (!drop) break;
            if (auto* collectible = drop->GetComponent<CollectibleBase>()) collectible->StartMotion(at);
        }
    }

    void Steer(double dt) {
        _heading += kHeroTurn * static_cast<float>(dt);
        if (PlayerJoystick* joystick = hero->Joystick())
            joystick->SetOverride(Vector2{std::cos(_heading), std::sin(_heading)} * kHeroStick);
    }

    Load _load;
    fs::path _dir;
    InputSystem _input;
    UiSystem _ui;
    PhysicsWorld _physics{world};
    TweenSystem _tweens{world};
    StepStartProbe _start;
    StepEndProbe* _end = nullptr;
    GameScene _scene;
    SkillChefKnives* _knives = nullptr;
    std::vector<ObjectName> _kinds;
    int _nextKind = 0;
    float _heading = 0;
    long long _spawned = 0;
    long long _kills = 0;
    EventHandle _died;
    bool _ok = false;
    bool _traceAllocations = false;
};

// Mean step of the previous row, for the scaling ratio.
double gPreviousStepMean = 0;
int gPreviousEnemies = 0;

int MeasuredSteps() {
    const char* env = std::getenv("CHEF_STRESS_FRAMES");
    return env && std::atoi(env) > 0 ? std::atoi(env) : kMeasuredSteps;
}

void BM_StressField(benchmark::State& state) {
    const Load load{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
    auto scene = std::make_unique<StressScene>(load);
    if (!scene->Ok()) {
        state.SkipWithError("the game scene did not reach a running level");
        return;
    }
    for (int i = 0; i < kWarmupSteps; ++i) scene->Frame(kStep);

    // CHEF_STRESS_TRACE_ALLOCS=1: the call stack of every allocation inside the measured frames, to stderr.
    if (const char* trace = std::getenv("CHEF_STRESS_TRACE_ALLOCS")) scene->TraceAllocations(*trace == '1');
    const int stepsWanted = MeasuredSteps();
    const int framesWanted = std::max(1, stepsWanted * kMeasuredFrames / kMeasuredSteps);
    std::vector<double> steps, fixed, frames;
    steps.reserve(static_cast<std::size_t>(stepsWanted));
    fixed.reserve(static_cast<std::size_t>(stepsWanted + framesWanted));
    frames.reserve(static_cast<std::size_t>(framesWanted));
    std::uint64_t allocations = 0;
    double projectiles = 0, pickups = 0, enemies = 0, texts = 0, tweens = 0;
    const long long spawnedBefore = scene->Spawned();
    const long long killsBefore = scene->Kills();
    TweenSystem* tweenSystem = TweenSystem::Current();
    for (auto _ : state) {
        // The fixed steps, then the game's own frames (Iterations counts the steps).
        const StressScene::Sample s = scene->Frame(kStep);
        state.SetIterationTime(s.seconds);
        steps.push_back(s.seconds);
        fixed.push_back(s.fixedSeconds);
        allocations += s.allocations;
        enemies += EnemyBehaviour::ActiveCount();
        projectiles += scene->Projectiles();
        pickups += scene->Pickups();
        texts += scene->DamageTexts();
        tweens += tweenSystem ? tweenSystem->TweenCount() : 0;
    }
    const double n = static_cast<double>(steps.size());
    const double kills = static_cast<double>(scene->Kills() - killsBefore);
    const double respawns = static_cast<double>(scene->Spawned() - spawnedBefore);
    std::uint64_t frameAllocations = 0;
    for (int i = 0; i < framesWanted; ++i) {
        const StressScene::Sample s = scene->Frame(kFrame);
        frames.push_back(s.seconds);
        frameAllocations += s.allocations;
    }

    const double stepMean = Mean(steps);
    state.counters["stepMeanMs"] = stepMean * 1e3;
    state.counters["stepP99Ms"] = Percentile99(steps) * 1e3;
    state.counters["p99/mean"] = stepMean > 0 ? Percentile99(steps) / stepMean : 0;
    state.counters["fixedMeanMs"] = Mean(fixed) * 1e3;
    state.counters["frameMeanMs"] = Mean(frames) * 1e3;
    state.counters["frameP99Ms"] = Percentile99(frames) * 1e3;
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
    state.counters["allocs/frame"] = static_cast<double>(frameAllocations) / framesWanted;
    state.counters["enemies"] = enemies / n;
    state.counters["projectiles"] = projectiles / n;
    state.counters["pickups"] = pickups / n;
    state.counters["texts"] = texts / n;
    state.counters["tweens"] = tweens / n;
    state.counters["kills/step"] = kills / n;
    state.counters["respawns/step"] = respawns / n;
    state.counters["skillsAtMax"] = scene->activeSkills;
    if (gPreviousEnemies > 0 && gPreviousEnemies * 2 == load.enemies && gPreviousStepMean > 0)
        state.counters["vsHalf"] = stepMean / gPreviousStepMean;
    gPreviousStepMean = stepMean;
    gPreviousEnemies = load.enemies;
}

}  // namespace

BENCHMARK(BM_StressField)
    ->ArgNames({"enemies", "projectiles", "pickups"})
    ->Args({500, 500, 1000})
    ->Args({1000, 500, 1000})
    ->Args({2000, 500, 1000})
    ->Iterations(MeasuredSteps())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
