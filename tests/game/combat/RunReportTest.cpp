// The per-run statistics: the collector's record and JSON, and the recorder fed by the
// game's own events on a real level.
#include <gtest/gtest.h>

#include "CombatScene.h"
#include "game/combat/RunReport.h"

namespace combattest {

TEST(RunReportJson, HoldsOneObjectPerCompletedRun) {
    RunReport report;
    report.SetStartupMs(120.5);
    report.SetSeed(42);
    report.SetSkillNamer([](SkillType t) { return t == SkillType::SkillChefKnivesActive ? "Knives" : "Other"; });
    // The last two arguments are the start time and the coins held then, and the results are
    // measured against them: 52.5 - 10 gives the duration 42.5, and 640 - 500 gives 140 coins.
    report.BeginRun("Kitchen", 3, 10.0, 500);
    report.RecordKill();
    report.RecordKill();
    report.RecordPickup();
    // Each call passes a current count and the record keeps the largest, so the later 4 leaves the
    // peak at 7.
    report.RecordEnemies(7);
    report.RecordEnemies(4);
    // Picking a skill again raises its level instead of adding an entry. Knives comes twice and
    // ends at level 2, ahead of the skill first picked after it.
    report.RecordSkill(SkillType::SkillChefKnivesActive);
    report.RecordSkill(SkillType::SkillDamageBoostPassive);
    report.RecordSkill(SkillType::SkillChefKnivesActive);
    // Frames of 1 to 100 ms give easy figures: the sum 5050 over 100 frames is a mean of 50.5, the
    // 99th of 100 sorted values is 99, and the largest is 100.
    for (int i = 1; i <= 100; ++i) report.RecordFrame(i);
    report.MarkFinished(52.5, 6);
    report.MarkFinished(99.0, 9);  // only the first end counts
    report.EndRun(true, 640);
    report.BeginRun("Garden", 4, 0, 0);  // not completed: not reported

    const nlohmann::json json = report.ToJson();
    EXPECT_EQ(json["startupMs"], 120.5);
    EXPECT_EQ(json["seed"], 42);
    ASSERT_EQ(json["runs"].size(), 1u);
    const nlohmann::json& run = json["runs"][0];
    EXPECT_EQ(run["level"], "Kitchen");
    EXPECT_EQ(run["playerLevel"], 3);
    EXPECT_EQ(run["outcome"], "success");
    EXPECT_DOUBLE_EQ(run["duration"].get<double>(), 42.5);
    EXPECT_EQ(run["heroLevel"], 6);
    EXPECT_EQ(run["kills"], 2);
    EXPECT_EQ(run["pickups"], 1);
    EXPECT_EQ(run["coins"], 140);
    EXPECT_EQ(run["peakEnemies"], 7);
    EXPECT_EQ(run["skills"], nlohmann::json::parse(R"([{"skill": "Knives", "level": 2}, {"skill": "Other", "level": 1}])"));
    EXPECT_DOUBLE_EQ(run["frameMs"]["mean"].get<double>(), 50.5);
    EXPECT_DOUBLE_EQ(run["frameMs"]["p99"].get<double>(), 99);
    EXPECT_DOUBLE_EQ(run["frameMs"]["max"].get<double>(), 100);
}

TEST(RunReportJson, ARunCarriesTheResourcesHeldAtItsEnd) {
    RunReport report;
    report.BeginRun("Kitchen", 1, 0, 0);
    // The memory figure is a live reading of this process, so it can only be checked against a
    // lower bound; the three fixed numbers must come back unchanged.
    report.RecordResources(RunReport::ResidentKb(), 5000, 1400, 12);
    report.EndRun(false, 0);
    const nlohmann::json json = report.ToJson();
    const nlohmann::json& run = json["runs"][0];
    EXPECT_GT(run["rssKb"].get<long long>(), 1000) << "this test process holds more than a megabyte";
    EXPECT_EQ(run["objects"], 5000);
    EXPECT_EQ(run["pooled"], 1400);
    EXPECT_EQ(run["tweens"], 12);
}

TEST(RunReportJson, PercentilesTakeTheNearestRank) {
    // The input is unsorted on purpose. Sorted it is 1, 2, 3, 4, and 99 percent of four values is
    // 3.96, rounded up to the 4th; 0 percent takes the first value.
    const std::pair<double, double> rows[] = {{0, 1}, {50, 2}, {75, 3}, {99, 4}, {100, 4}};
    for (auto [percent, value] : rows) EXPECT_EQ(RunReport::Percentile({4, 1, 3, 2}, percent), value) << percent;
    EXPECT_EQ(RunReport::Percentile({}, 99), 0);
}

class Recorder : public CombatScene {};

TEST_F(Recorder, FollowsARunFromItsStartToItsResults) {
    RunReport report;
    GameObject* host = GameObject::Create("Recorder");
    auto* recorder = host->AddComponent<RunReportRecorder>(&report);
    int completed = 0;
    recorder->RunCompleted.Subscribe([&](const RunRecord&) { ++completed; });
    PlayerData::Instance().SetPlayerLevel(2);
    // The 30 coins held at the start are subtracted at the end: 180 - 30 gives the 150 checked
    // below.
    PlayerData::Instance().SetCurrencyAmount(30);
    StartLevel("Garden");
    InGameController::GameStarted.Raise();
    PlayerData::Instance().SetIsFirstSkillSelected(true);  // scatters pickups around the hero
    PlayerSkillHost::SkillSelected.Raise(SkillType::SkillStoveActive);
    EnemyBehaviour* a = SpawnEnemy(ObjectName::Strawberry, {10, 0, 0});
    SpawnEnemy(ObjectName::Pear, {-10, 0, 0});
    Seconds(1);
    // Both enemies have been alive for a second, so the peak is at least two; only this one is
    // killed.
    a->GetDamage(a->MaxHealth(), false);
    Seconds(1);
    // The hero's death stops the run's clock after 1 + 1 seconds. The two seconds that follow must
    // not count, yet the coins set after them do, because the balance is taken when the game ends.
    Hero()->GetDamage(1000);
    Seconds(2);
    PlayerData::Instance().SetCurrencyAmount(180);
    InGameController::GameEnded.Raise(false);

    ASSERT_EQ(completed, 1);
    ASSERT_EQ(report.Runs().size(), 1u);
    const RunRecord& run = report.Runs()[0];
    EXPECT_EQ(run.Level, "Garden");
    EXPECT_EQ(run.PlayerLevel, 2);
    EXPECT_EQ(run.Outcome, "failure");
    EXPECT_NEAR(run.Duration, 2.0, 0.05) << "from the start to the death, in game time";
    EXPECT_EQ(run.HeroLevel, 1);
    EXPECT_EQ(run.Kills, 1);
    EXPECT_EQ(run.Coins, 150);
    EXPECT_GE(run.PeakEnemies, 2);
    EXPECT_EQ(run.Skills.size(), 1u);
    EXPECT_GT(run.FrameMaxMs, 0.0);
}

}  // namespace combattest
