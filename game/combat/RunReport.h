#pragma once
// Per-run statistics for headless runs and demos (--report FILE). RunReport is the plain
// collector; RunReportRecorder is the component that feeds it from the game's events and
// samples every frame. A run is recorded from the run's start to the moment the results
// are settled (InGameController::GameEnded).
//
//   {"runs": [{"level": "Kitchen", "playerLevel": 1, "outcome": "success",
//              "duration": 431.2, "heroLevel": 14, "kills": 812, "pickups": 930,
//              "coins": 152, "peakEnemies": 96,
//              "skills": [{"skill": "SkillChefKnivesActive", "level": 3}, ...],
//              "frameMs": {"mean": 0.41, "p99": 1.2, "max": 3.4},
//              "rssKb": 61240, "objects": 5120, "pooled": 1480, "tweens": 12}, ...],
//    "startupMs": 120.5, "seed": 42}
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/skills/SkillTypes.h"

namespace chef {

struct RunRecord {
    std::string Level;
    int PlayerLevel = 1;
    std::string Outcome;  // "success" or "failure"
    double Duration = 0;  // seconds of game time from the start to the level's end
    int HeroLevel = 1;
    int Kills = 0;
    int Pickups = 0;
    int Coins = 0;
    int PeakEnemies = 0;
    // Skills in the order first taken, with the level reached.
    std::vector<std::pair<SkillType, int>> Skills;
    double FrameMeanMs = 0;
    double FrameP99Ms = 0;
    double FrameMaxMs = 0;
    // What the program holds when the results are settled, for endurance runs: resident
    // memory, scene objects, pooled copies and live tweens.
    long long RssKb = 0;
    int Objects = 0;
    int Pooled = 0;
    int Tweens = 0;
};

class RunReport {
public:
    // Names of skill kinds in the report; the skills library's names when wired, else
    // "SkillType<n>".
    using SkillNamer = std::function<std::string(SkillType)>;

    void BeginRun(std::string level, int playerLevel, double gameTime, int coinsAtStart);
    bool InRun() const { return _current.has_value(); }
    void RecordKill();
    void RecordPickup();
    void RecordEnemies(int active);
    void RecordSkill(SkillType type);
    void RecordFrame(double milliseconds);
    // The level has ended (death or boss): fixes the duration and the hero's level.
    void MarkFinished(double gameTime, int heroLevel);
    // The program's resources at the end of the run (see RunRecord).
    void RecordResources(long long rssKb, int objects, int pooled, int tweens);
    // This process's resident memory in KiB (from /proc/self/statm), or 0 when unknown.
    static long long ResidentKb();
    // The results are settled; moves the run to Runs().
    void EndRun(bool success, int coinsAtEnd);

    const std::vector<RunRecord>& Runs() const { return _runs; }
    const RunRecord* Current() const { return _current ? &*_current : nullptr; }

    void SetStartupMs(double ms) { _startupMs = ms; }
    void SetSeed(std::uint64_t seed) { _seed = seed; }
    void SetSkillNamer(SkillNamer namer) { _namer = std::move(namer); }

    nlohmann::json ToJson() const;

    // Nearest-rank percentile of samples (0..100); 0 for no samples.
    static double Percentile(std::vector<float> samples, double percent);

private:
    std::string SkillName(SkillType type) const;

    std::vector<RunRecord> _runs;
    std::optional<RunRecord> _current;
    std::vector<float> _frames;
    double _startTime = 0;
    int _coinsAtStart = 0;
    bool _finished = false;
    double _startupMs = 0;
    std::uint64_t _seed = 0;
    SkillNamer _namer;
};

// Lives for the whole program (it survives level changes) and feeds a RunReport from the
// run cycle's, the enemies', the pickups' and the skill choice's events. Frame cost is
// the wall time between two frames unless the program reports its own measure through
// RecordFrame.
class RunReportRecorder : public engine::Component {
public:
    explicit RunReportRecorder(RunReport* report) : _report(report) {}

    RunReport* Report() const { return _report; }
    int CompletedRuns() const { return _report ? static_cast<int>(_report->Runs().size()) : 0; }
    // Raised when a run's record is complete (after the results).
    engine::Event<const RunRecord&> RunCompleted;

    // The program's own frame cost, in milliseconds; from then on the recorder does not
    // measure frames itself.
    void RecordFrame(double milliseconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGameStarted();
    void OnGameEnded(bool success);

    RunReport* _report;
    bool _externalFrames = false;
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
    engine::EventHandle _started, _ended, _died, _picked, _skill;
};

}  // namespace chef
