/*
 * Gathers the figures of one run at a time and turns the finished runs into JSON. The optional
 * _current acts as the switch: BeginRun fills it, the Record calls do nothing while it is empty,
 * and EndRun moves it into _runs. The recorder's event handlers and its Update make these calls.
 * When the game ends the order matters: MarkFinished and RecordResources must come before EndRun,
 * which empties _current. ToJson reads only _runs, so a run in progress is left out.
 */
#include "game/combat/RunReport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/ObjectPoolController.h"
#include "engine/core/Time.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/combat/PlayerSkillHost.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/data/PlayerData.h"
#include "game/run/InGameController.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;

void RunReport::BeginRun(std::string level, int playerLevel, double gameTime, int coinsAtStart) {
    // A run still open is overwritten here and never reaches Runs(), because only EndRun appends
    // to that list.
    _current = RunRecord{.Level = std::move(level), .PlayerLevel = playerLevel};
    _frames.clear();
    _startTime = gameTime;
    _coinsAtStart = coinsAtStart;
    // Left true from the previous run, this would make MarkFinished return early and keep Duration
    // at 0 and HeroLevel at 1.
    _finished = false;
}

void RunReport::RecordKill() {
    if (_current) ++_current->Kills;
}

void RunReport::RecordPickup() {
    if (_current) ++_current->Pickups;
}

void RunReport::RecordEnemies(int active) {
    if (_current) _current->PeakEnemies = std::max(_current->PeakEnemies, active);
}

void RunReport::RecordSkill(SkillType type) {
    if (!_current) return;
    // A linear search keeps the order of first choice: taking A, B, A gives (A, 2), (B, 1).
    for (auto& [skill, level] : _current->Skills)
        if (skill == type) {
            ++level;
            return;
        }
    _current->Skills.emplace_back(type, 1);
}

void RunReport::RecordFrame(double milliseconds) {
    // The samples are kept for the whole run because the percentile in EndRun needs the full set,
    // not a running total.
    if (_current) _frames.push_back(static_cast<float>(milliseconds));
}

void RunReport::MarkFinished(double gameTime, int heroLevel) {
    // The first call wins. Update repeats the call on each frame after the level finishes, and
    // OnGameEnded makes it again. With a start at 10 s, a finish at 100 s and results at 108 s,
    // Duration stays 90.
    if (!_current || _finished) return;
    _finished = true;
    _current->Duration = gameTime - _startTime;
    _current->HeroLevel = heroLevel;
}

void RunReport::RecordResources(long long rssKb, int objects, int pooled, int tweens) {
    if (!_current) return;
    _current->RssKb = rssKb;
    _current->Objects = objects;
    _current->Pooled = pooled;
    _current->Tweens = tweens;
}

long long RunReport::ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // The second field of statm counts pages, so it is scaled by the page size: with 4096-byte
    // pages, 1000 resident pages give 4000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void RunReport::EndRun(bool success, int coinsAtEnd) {
    if (!_current) return;
    RunRecord& r = *_current;
    r.Outcome = success ? "success" : "failure";
    // A balance below the starting one counts as nothing earned: going from 50 to 30 gives 0, not
    // -20.
    r.Coins = std::max(0, coinsAtEnd - _coinsAtStart);
    // Without samples the three figures keep their default of 0, which also avoids dividing by
    // zero and dereferencing the end iterator.
    if (!_frames.empty()) {
        // The 0.0 makes the sum a double; an integer 0 would cut the fraction off at every
        // addition.
        r.FrameMeanMs = std::accumulate(_frames.begin(), _frames.end(), 0.0) / static_cast<double>(_frames.size());
        r.FrameMaxMs = *std::max_element(_frames.begin(), _frames.end());
        r.FrameP99Ms = Percentile(_frames, 99);
    }
    // r refers to the record inside _current, so the move has to come before the reset.
    _runs.push_back(std::move(r));
    _current.reset();
    _frames.clear();
}

// Takes the samples by value, so sorting leaves the caller's vector in its original order.
double RunReport::Percentile(std::vector<float> samples, double percent) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Ranks count from 1. For 50 samples at 99 percent, 49.5 rounds up to rank 50, which is index
    // 49, the largest sample.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(samples.size()));
    // The lower limit of 1 matters for 0 percent: rank 0 minus 1 would wrap around in the unsigned
    // type.
    const auto index = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(samples.size()))) - 1;
    return samples[index];
}

std::string RunReport::SkillName(SkillType type) const {
    if (_namer) return _namer(type);
    return "SkillType" + std::to_string(static_cast<int>(type));
}

nlohmann::json RunReport::ToJson() const {
    nlohmann::json runs = nlohmann::json::array();
    for (const RunRecord& r : _runs) {
        nlohmann::json skills = nlohmann::json::array();
        // Each inner pair starts with a string, so the JSON library builds an object from the
        // list, not an array.
        for (const auto& [type, level] : r.Skills) skills.push_back({{"skill", SkillName(type)}, {"level", level}});
        runs.push_back({{"level", r.Level},
                        {"playerLevel", r.PlayerLevel},
                        {"outcome", r.Outcome},
                        {"duration", r.Duration},
                        {"heroLevel", r.HeroLevel},
                        {"kills", r.Kills},
                        {"pickups", r.Pickups},
                        {"coins", r.Coins},
                        {"peakEnemies", r.PeakEnemies},
                        {"skills", std::move(skills)},
                        {"frameMs", {{"mean", r.FrameMeanMs}, {"p99", r.FrameP99Ms}, {"max", r.FrameMaxMs}}},
                        {"rssKb", r.RssKb},
                        {"objects", r.Objects},
                        {"pooled", r.Pooled},
                        {"tweens", r.Tweens}});
    }
    return {{"runs", std::move(runs)}, {"startupMs", _startupMs}, {"seed", _seed}};
}

namespace {

// Any link in the chain from level to stats may be null; the fallback of 1 equals RunRecord's
// default.
int HeroLevel() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    PlayerStatBehaviour* stats = hero ? hero->StatBehaviour() : nullptr;
    return stats ? stats->Stats.Level : 1;
}

std::string LevelName() {
    if (LevelArena* arena = LevelArena::Current()) return arena->Name;
    LevelBehaviour* level = LevelBehaviour::Instance();
    if (!level) return {};
    std::string name = level->GetGameObject().Name();
    const std::string prefix = "Level_";
    // The search runs from the end, so only the text after the last prefix is kept:
    // "Level_Kitchen" becomes "Kitchen". A name without the prefix is used whole.
    const auto at = name.rfind(prefix);
    return at == std::string::npos ? name : name.substr(at + prefix.size());
}

}  // namespace

// The handlers capture this, so their handles are stored for OnDisable to remove them; one left
// behind would outlive the component and use a dangling pointer.
void RunReportRecorder::OnEnable() {
    _started = InGameController::GameStarted.Subscribe([this] { OnGameStarted(); });
    _ended = InGameController::GameEnded.Subscribe([this](bool success) { OnGameEnded(success); });
    _died = EnemyBehaviour::Died.Subscribe([this](EnemyBehaviour&) {
        if (_report) _report->RecordKill();
    });
    _picked = PlayerCollisionBehaviour::AnyCollected.Subscribe([this](Collectible) {
        if (_report) _report->RecordPickup();
    });
    _skill = PlayerSkillHost::SkillSelected.Subscribe([this](SkillType type) {
        if (_report) _report->RecordSkill(type);
    });
}

void RunReportRecorder::OnDisable() {
    InGameController::GameStarted.Unsubscribe(_started);
    InGameController::GameEnded.Unsubscribe(_ended);
    EnemyBehaviour::Died.Unsubscribe(_died);
    PlayerCollisionBehaviour::AnyCollected.Unsubscribe(_picked);
    PlayerSkillHost::SkillSelected.Unsubscribe(_skill);
    // Forgetting the timestamp keeps the time spent disabled from counting as one long frame after
    // the next enable.
    _lastFrame.reset();
}

void RunReportRecorder::OnGameStarted() {
    if (!_report) return;
    PlayerData& data = PlayerData::Instance();
    _report->BeginRun(LevelName(), data.PlayerLevel(), Time::GameTime(), data.CurrencyAmount());
    // Update does not touch the timestamp between runs, so an old one would turn the whole pause
    // into this run's first frame.
    _lastFrame.reset();
}

void RunReportRecorder::OnGameEnded(bool success) {
    // An end without an open run stops here, so the previous record is not raised a second time.
    if (!_report || !_report->InRun()) return;
    _report->MarkFinished(Time::GameTime(), HeroLevel());
    int pooled = 0;
    if (ObjectPoolController* pool = ObjectPoolController::Instance())
        for (const ObjectPoolItem& item : pool->Items()) pooled += static_cast<int>(item.PooledObjects.size());
    World* world = World::Current();
    TweenSystem* tweens = TweenSystem::Current();
    _report->RecordResources(RunReport::ResidentKb(), world ? static_cast<int>(world->ObjectCount()) : 0, pooled,
                             tweens ? tweens->TweenCount() + tweens->SequenceCount() : 0);
    _report->EndRun(success, PlayerData::Instance().CurrencyAmount());
    // The reference points into the report's vector, which can reallocate when a later run is
    // appended. A subscriber that keeps the record must copy it.
    RunCompleted.Raise(_report->Runs().back());
}

void RunReportRecorder::RecordFrame(double milliseconds) {
    // One call is enough: nothing in this class clears the flag, so it holds for later runs too.
    _externalFrames = true;
    if (_report) _report->RecordFrame(milliseconds);
}

void RunReportRecorder::Update() {
    if (!_report || !_report->InRun()) return;
    _report->RecordEnemies(EnemyBehaviour::ActiveCount());
    if (LevelBehaviour* level = LevelBehaviour::Instance(); level && level->Finished)
        _report->MarkFinished(Time::GameTime(), HeroLevel());
    if (_externalFrames) return;
    const auto now = std::chrono::steady_clock::now();
    // The first update of a run only sets the starting point, so n updates give n - 1 samples.
    if (_lastFrame)
        _report->RecordFrame(std::chrono::duration<double, std::milli>(now - *_lastFrame).count());
    _lastFrame = now;
}

}  // namespace chef
