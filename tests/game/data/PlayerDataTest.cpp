/*
 * Runs the persistent player stats against a real preferences file: what a first start writes,
 * what a later start loads, and when changed values reach the file. A setter changes the value in
 * memory and marks it dirty; a save, whether asked for directly or set off by the timer, a pause
 * or the quit, writes the dirty ones. Stored data is checked through a second connection, so the
 * tests see the file and not the memory. Restart resets the statics without saving, so a test has
 * to save before it and call Initialize again after it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/data/StatStoreFixture.h"

using namespace chef;
using chef_test::StatStoreTest;
using engine::LogChannel;
using engine::PrefsType;

namespace {

PlayerData& Data() { return PlayerData::Instance(); }

// An empty prefix drops its brackets but keeps the colon, so "x" alone becomes "[DEBUG]
// [PlayerStats] : x".
std::string DebugLine(const std::string& prefix, const std::string& text) {
    return "[DEBUG] [PlayerStats] " + (prefix.empty() ? "" : "[" + prefix + "]") + ": " + text;
}

struct Stored {
    const char* key;
    PrefsType type;
    int value;  // ints and bools (0/1)
};

// The default table as it lands in the preferences file, in declaration order.
const std::vector<Stored> kDefaults = {
    {"CurrencyAmount", PrefsType::Int, 0},      {"PlayerLevel", PrefsType::Int, 1},
    {"FirstLevelCompleted", PrefsType::Bool, 0}, {"Vibration", PrefsType::Bool, 1},
    {"SoundEnabled", PrefsType::Bool, 1},       {"LeaderboardLeagueTypeIndex", PrefsType::Int, -1},
    {"LeaderboardPosition", PrefsType::Int, 1}, {"Stage", PrefsType::Int, 1},
    {"CharacterLevel", PrefsType::Int, 1},      {"IsFirstSkillSelected", PrefsType::Bool, 0},
};

// The file is typed, so each kind needs its own getter; bools are folded to 0 or 1 to compare with
// the table.
int StoredValue(engine::PrefsStore& store, const Stored& s) {
    return s.type == PrefsType::Bool ? (store.GetBool(s.key) ? 1 : 0) : store.GetInt(s.key);
}

}  // namespace

TEST_F(StatStoreTest, AFreshInstallWritesEveryDefaultAndReadsThem) {
    // Reads before initialisation are the table's defaults.
    EXPECT_EQ(Data().PlayerLevel(), 1);
    // A stat counts as present only once Initialize has run, even though its default can already
    // be read.
    EXPECT_FALSE(PlayerStats::HasStat("LeaderboardLeagueTypeIndex"));
    PlayerStats::Initialize(PlayerData::Stats());
    EXPECT_TRUE(PlayerStats::HasStat("LeaderboardLeagueTypeIndex"));
    // The stored key differs from the accessor's name, LeaderboardLeagueIndex. Changing the key to
    // match would leave values already in players' files unread.
    EXPECT_FALSE(PlayerStats::HasStat("LeaderboardLeagueIndex"));

    engine::PrefsStore& file = File();
    std::vector<std::string> savedLines;
    for (const Stored& s : kDefaults) {
        // The type is asserted first because StoredValue chooses its getter by it.
        ASSERT_EQ(file.TypeOf(s.key), s.type) << s.key;
        EXPECT_EQ(StoredValue(file, s), s.value) << s.key;
        std::string value = s.type == PrefsType::Bool ? (s.value ? "True" : "False") : std::to_string(s.value);
        savedLines.push_back(DebugLine("SaveStat", "Value " + value + " with Key " + s.key + " Saved"));
    }
    std::vector<std::string> lines;
    // The store's debug lines arrive on the Warning channel among others, so the tag picks out the
    // writes and keeps their order.
    for (const auto& line : log.Lines())
        if (line.channel == LogChannel::Warning && line.text.find("[SaveStat]") != std::string::npos)
            lines.push_back(line.text);
    EXPECT_EQ(lines, savedLines);  // in declaration order

    EXPECT_EQ(Data().PlayerLevel(), 1);
    EXPECT_EQ(Data().CurrencyAmount(), 0);
    EXPECT_TRUE(Data().Vibration());
    EXPECT_TRUE(Data().SoundEnabled());
    EXPECT_FALSE(Data().FirstLevelCompleted());
    EXPECT_EQ(Data().LeaderboardLeagueIndex(), -1);

    // The first periodic save, one frame later, finds nothing to write.
    log.Clear();
    world->StepFrame();
    EXPECT_EQ(log.CountOf("stat saved as"), 0u);
    EXPECT_EQ(log.CountOf("Saved"), 0u);
}

TEST_F(StatStoreTest, SavedValuesSurviveARestart) {
    PlayerStats::Initialize(PlayerData::Stats());
    Data().SetCurrencyAmount(250);
    Data().SetPlayerLevel(3);
    Data().SetSoundEnabled(false);
    Data().SetLeaderboardLeagueIndex(2);
    PlayerStats::SaveDirtyStats();
    EXPECT_TRUE(log.Contains(LogChannel::Warning, DebugLine("SaveTimer", " CurrencyAmount stat saved as int")));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, DebugLine("SaveTimer", " SoundEnabled stat saved as bool")));
    // One line for each of the four changed values; the stats left at their defaults are clean and
    // are not written.
    EXPECT_EQ(log.CountOf("stat saved as"), 4u);

    Restart();
    log.Clear();
    PlayerStats::Initialize(PlayerData::Stats());
    EXPECT_EQ(Data().CurrencyAmount(), 250);
    EXPECT_EQ(Data().PlayerLevel(), 3);
    EXPECT_FALSE(Data().SoundEnabled());
    EXPECT_EQ(Data().LeaderboardLeagueIndex(), 2);
    EXPECT_TRUE(Data().Vibration());
    EXPECT_TRUE(log.Contains(LogChannel::Warning, DebugLine("", "Populating CurrencyAmount")));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, DebugLine("LoadStat", "Value 250 with Key CurrencyAmount Loaded")));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, DebugLine("LoadStat", "Value False with Key SoundEnabled Loaded")));
    // All ten keys of the default table are found in the file, so each is loaded and none is
    // written back.
    EXPECT_EQ(log.CountOf("Populating"), 10u);
    EXPECT_EQ(log.CountOf("Saved"), 0u);
    // Loading must leave a stat clean, or the next save would rewrite values the file already
    // holds.
    for (const auto& [key, stat] : PlayerData::Stats()) EXPECT_FALSE(stat->IsDirty()) << key;
}

TEST_F(StatStoreTest, LimitsClampOnSetButNotOnLoad) {
    // Values stored under older, wider limits.
    engine::Prefs::SetInt("CurrencyAmount", -5);
    engine::Prefs::SetInt("PlayerLevel", 0);
    // The minimums are 0 and 1, but Initialize takes the stored -5 and 0 as they are.
    PlayerStats::Initialize(PlayerData::Stats());
    EXPECT_EQ(Data().CurrencyAmount(), -5);
    EXPECT_EQ(Data().PlayerLevel(), 0);

    // Set clamps first and compares afterwards: -3 becomes 0, which differs from the held -5, so
    // the stat turns dirty and the corrected value is saved.
    Data().SetCurrencyAmount(-3);
    Data().SetPlayerLevel(0);
    EXPECT_EQ(Data().CurrencyAmount(), 0);
    EXPECT_EQ(Data().PlayerLevel(), 1);
    EXPECT_EQ(PlayerStats::GetMin<int>("PlayerLevel"), 1);
    EXPECT_EQ(PlayerStats::GetMax<int>("PlayerLevel"), 2147483647);
    PlayerStats::SaveDirtyStats();
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 0);
    EXPECT_EQ(File().GetInt("PlayerLevel"), 1);
}

TEST_F(StatStoreTest, SettingTheHeldValueRaisesNothing) {
    PlayerStats::Initialize(PlayerData::Stats());
    int changes = 0;
    // Fetched after Initialize, which can put a new object into the table in place of the old one.
    auto stat = PlayerData::Stats().At(StatKeys::CurrencyAmount);
    auto handle = stat->Changed.Subscribe([&] { ++changes; });
    Data().SetCurrencyAmount(0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(stat->IsDirty());
    Data().SetCurrencyAmount(7);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(stat->IsDirty());
    PlayerStats::SaveDirtyStats();
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(changes, 1);  // becoming clean raises nothing
    // The handler refers to a local counter, so it is removed before the counter goes out of
    // scope.
    stat->Changed.Unsubscribe(handle);
}

TEST_F(StatStoreTest, ASubscriptionMadeBeforeInitializeStaysOnTheReplacedStat) {
    engine::Prefs::SetInt("CurrencyAmount", 10);
    int early = 0;
    auto before = PlayerData::Stats().At(StatKeys::CurrencyAmount);
    before->Changed.Subscribe([&] { ++early; });
    PlayerStats::Initialize(PlayerData::Stats());
    // Loading the stored 10 replaced the stat in the table. The handler stays on the old object
    // and misses the change to 20, so code that wants updates has to subscribe after Initialize.
    EXPECT_NE(PlayerData::Stats().At(StatKeys::CurrencyAmount), before);
    Data().SetCurrencyAmount(20);
    EXPECT_EQ(early, 0);
}

TEST_F(StatStoreTest, ThePeriodicSaveRunsEveryFifteenRealSecondsAndOnPause) {
    PlayerStats::Initialize(PlayerData::Stats());
    world->StepFrame();  // the first save
    engine::Time::SetTimeScale(0.0f);  // real time: the save goes on while the game is paused
    Data().SetCurrencyAmount(40);
    // The interval is 15 seconds: 14.5 leaves the file at the default 0, and one second more
    // crosses the limit.
    world->AdvanceRealtime(14.5);
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 0);
    world->AdvanceRealtime(1.0);
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 40);
    engine::Time::SetTimeScale(1.0f);

    Data().SetCurrencyAmount(41);
    // False means the app resumes, which saves nothing; only going into pause writes the 41.
    PlayerStats::OnPauseStateChanged(false);
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 40);
    PlayerStats::OnPauseStateChanged(true);
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 41);
    Data().SetCurrencyAmount(42);
    PlayerStats::OnAppQuit();
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 42);
}

// The child process plays, is saved by the timer, sets one more value and is killed.
TEST(PlayerStatsCrash, AKillAfterTheTimedSaveLosesNothingItSaved) {
    namespace fs = std::filesystem;
    fs::path dir = chef_test::MakeTempDir("chef-stats-kill");
    const std::string path = (dir / "prefs.sqlite3").string();
    engine::Prefs::Close();  // no connection may cross the fork
    // The pipe carries one status byte, which tells the parent that the child has reached the
    // point where it may be killed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        // The fork copies the parent's statics, including what earlier tests left in them.
        chef_test::ResetStatics();
        // Stays 'e' if the preferences cannot be opened and becomes 'r' once the child is ready to
        // be killed.
        char status = 'e';
        if (engine::Prefs::Open(path)) {
            engine::World world;
            PlayerStats::Initialize(PlayerData::Stats());
            world.StepFrame();
            Data().SetCurrencyAmount(70);
            Data().SetFirstLevelCompleted(true);
            world.AdvanceRealtime(15.5);  // the timed save
            Data().SetCurrencyAmount(90);  // after the last save: lost with the process
            status = 'r';
            if (write(ready[1], &status, 1) != 1) _exit(2);
            while (true) pause();
        }
        if (write(ready[1], &status, 1) != 1) _exit(2);
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // runner.
        _exit(1);
    }
    // With the parent's write end closed, a child that dies without reporting makes the read
    // return 0 instead of blocking forever.
    close(ready[1]);
    char status = 0;
    ASSERT_EQ(read(ready[0], &status, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no quit handler gets a chance to save the 90.
    kill(pid, SIGKILL);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // Checked after waitpid, so a bad status leaves no unreaped child behind.
    ASSERT_EQ(status, 'r');
    ASSERT_TRUE(WIFSIGNALED(wstatus));

    {
        engine::PrefsStore file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_EQ(file.GetInt("CurrencyAmount"), 70);
        EXPECT_TRUE(file.GetBool("FirstLevelCompleted"));
        for (const Stored& s : kDefaults) EXPECT_TRUE(file.HasKey(s.key)) << s.key;
    }
    fs::remove_all(dir);
}
