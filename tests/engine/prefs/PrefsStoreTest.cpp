/*
 * Writes preferences through one PrefsStore, opens the same file with another and compares what
 * comes back. A store answers from memory at once and reaches its file on Save or Close, so the
 * tests let one store end or close before the next one opens. Other cases kill the writing
 * process, damage the file or open none, and check which values remain, what is moved aside and
 * what is logged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "engine/core/LogSink.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogChannel;
using engine::PrefsStore;
using engine::PrefsType;

namespace {

// Gives each test a directory of its own, so files left by one test, moved copies included, are
// not seen by another.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and random number keep simultaneous runs apart. The database file is not
        // created here, so a first Open starts without one.
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("chef-prefs-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(_dir);
        _path = (_dir / "prefs.sqlite3").string();
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs `body` in a child process that ends the way `body` chooses; returns its wait status.
    template <class F>
    int InChild(F body) {
        // The child has to end inside this branch. Without _exit it would return from here and run
        // the remaining tests a second time.
        pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        // Waits for the child's end, so the caller opens the file after the child's last write.
        waitpid(pid, &status, 0);
        return status;
    }

    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(_dir))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) found.push_back(entry.path());
        return found;
    }

    fs::path _dir;
    std::string _path;
};

// Must be kept in step with ExpectOneOfEach, which repeats these keys and values.
void SetOneOfEach(PrefsStore& s) {
    s.SetInt("int", -123456);
    s.SetFloat("float", 3.14159f);
    // The length is given because the text holds a zero byte, where a plain C string would stop: 1
    // + 2 + 3 + 1 + 5 = 12 bytes, with two for the accented letter in UTF-8.
    s.SetString("string", std::string("h\xC3\xA9llo\0world", 12));
    s.SetString("empty", "");
    s.SetBool("bool", true);
    s.SetInt64("int64", std::numeric_limits<std::int64_t>::min());
    s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
}

// Floats are compared exactly, so storage may not round them; the smallest denormal would show a
// flush to zero.
void ExpectOneOfEach(const PrefsStore& s) {
    EXPECT_EQ(s.GetInt("int"), -123456);
    EXPECT_EQ(s.GetFloat("float"), 3.14159f);
    EXPECT_EQ(s.GetString("string"), std::string("h\xC3\xA9llo\0world", 12));
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_TRUE(s.GetBool("bool"));
    EXPECT_EQ(s.GetInt64("int64"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
}

TEST_F(PrefsStoreTest, EveryTypeRoundTripsInMemoryAndThroughTheFile) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(_path));
        SetOneOfEach(s);
        ExpectOneOfEach(s);
        EXPECT_TRUE(s.HasUnsavedChanges());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
    }
    // The first store is gone by now, so the values and their types have to come from the file.
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(_path));
    ExpectOneOfEach(reopened);
    EXPECT_EQ(reopened.TypeOf("int64"), PrefsType::Int64);
    EXPECT_EQ(reopened.TypeOf("bool"), PrefsType::Bool);
    EXPECT_EQ(reopened.TypeOf("missing"), std::nullopt);
}

// No conversion takes place even where the value would fit: the int 7 cannot be read as an int64
// or a float, nor the text 7 as an int.
TEST_F(PrefsStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(_path));
    s.SetInt("n", 7);
    s.SetString("text", "7");
    EXPECT_EQ(s.GetString("n", "dflt"), "dflt");
    EXPECT_EQ(s.GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(s.GetInt64("n", 9), 9);
    EXPECT_FALSE(s.GetBool("n"));
    EXPECT_EQ(s.GetInt("text", -1), -1);
    EXPECT_EQ(s.GetInt("missing", 42), 42);
    // A set with another type replaces the stored type.
    s.SetFloat("n", 0.5f);
    EXPECT_EQ(s.GetInt("n", -1), -1);
    EXPECT_EQ(s.GetFloat("n"), 0.5f);
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(_path));
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetInt("c", 3);
        ASSERT_TRUE(s.Save());
        s.DeleteKey("a");
        // Deleting a key that was never set must not make the following Save fail.
        s.DeleteKey("never-there");
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_TRUE(s.HasKey("b"));
        EXPECT_EQ(s.GetInt("a", -1), -1);
        ASSERT_TRUE(s.Save());
    }
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(_path));
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_EQ(s.GetInt("b"), 2);
        // The deletion has to reach the file before the later set, or the new key would be lost.
        // It also covers c, which this store never touched by name.
        s.DeleteAll();
        s.SetInt("after", 5);  // a key set after DeleteAll survives it
        EXPECT_FALSE(s.HasKey("b"));
        ASSERT_TRUE(s.Save());
    }
    PrefsStore s;
    ASSERT_TRUE(s.Open(_path));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_EQ(s.GetInt("after"), 5);
}

TEST_F(PrefsStoreTest, CloseSavesPendingChanges) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(_path));
        s.SetString("k", "v");
        s.Close();
        EXPECT_FALSE(s.IsOpen());
        // Closing keeps the values in memory, so reads still work without a file.
        EXPECT_EQ(s.GetString("k"), "v");
    }
    PrefsStore s;
    ASSERT_TRUE(s.Open(_path));
    EXPECT_EQ(s.GetString("k"), "v");
}

TEST_F(PrefsStoreTest, SavedValuesSurviveTheProcessDying) {
    struct Case {
        const char* name;
        bool save;
        bool kill;
        bool expectKept;
    };
    const Case cases[] = {
        {"saved-then-_exit", true, false, true},
        {"saved-then-SIGKILL", true, true, true},
        {"unsaved-then-SIGKILL", false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file, so each takes a new key; otherwise an earlier saved value
        // could answer for the unsaved case.
        std::string key = "key" + std::to_string(n++);
        int status = InChild([&] {
            PrefsStore s;
            // Codes 3 and 4 tell a failed Open from a failed Save. In the kill cases such an exit
            // also fails the WIFSIGNALED check.
            if (!s.Open(_path)) _exit(3);
            // Needs more than 32 bits, so a value cut to an int would show.
            s.SetInt64(key, 0x1234'5678'9ABCLL);
            if (c.save && !s.Save()) _exit(4);
            if (c.kill) raise(SIGKILL);
            _exit(0);  // no destructor, no Close()
        });
        if (c.kill) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // Ends with each round, so no open store is carried across the next fork.
        PrefsStore s;
        ASSERT_TRUE(s.Open(_path));
        EXPECT_EQ(s.HasKey(key), c.expectKept);
        EXPECT_EQ(s.GetInt64(key, -1), c.expectKept ? 0x1234'5678'9ABCLL : -1);
    }
}

TEST_F(PrefsStoreTest, AGarbageFileIsMovedAsideAndAFreshStoreUsed) {
    std::string garbage(4096, '\0');
    std::mt19937 rng(7);
    for (char& ch : garbage) ch = static_cast<char>(rng());
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // Open reads the file.
    std::ofstream(_path, std::ios::binary) << garbage;

    // Has to exist before Open, whose messages it collects.
    LogCapture log;
    PrefsStore s;
    ASSERT_TRUE(s.Open(_path));
    EXPECT_FALSE(s.HasKey("anything"));

    auto moved = CorruptFiles();
    ASSERT_EQ(moved.size(), 1u);
    std::ifstream in(moved[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage) << "the unreadable file must be kept as it was";
    EXPECT_TRUE(log.Contains(LogChannel::Error, _path));
    EXPECT_TRUE(log.Contains(LogChannel::Error, moved[0].string()));

    s.SetInt("fresh", 1);
    ASSERT_TRUE(s.Save());
    s.Close();
    PrefsStore again;
    // The replacement has to open normally: the new value is found and the count of moved files
    // stays at one.
    ASSERT_TRUE(again.Open(_path));
    EXPECT_EQ(again.GetInt("fresh"), 1);
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

TEST_F(PrefsStoreTest, ADamagedDatabaseIsMovedAside) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(_path));
        // 500 values of 200 bytes make 100,000 bytes, so the file reaches well past the 4096 +
        // 8192 = 12288 bytes touched below.
        for (int i = 0; i < 500; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(s.Save());
    }
    // Keep the valid header, overwrite the pages behind it.
    {
        // Opening for both in and out keeps the existing contents, where out alone would empty the
        // file. The block closes the stream before Open.
        std::fstream f(_path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096);
        std::string junk(8192, '\x5A');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    LogCapture log;
    PrefsStore s;
    ASSERT_TRUE(s.Open(_path));
    EXPECT_FALSE(s.HasKey("key1"));
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "moved it to"));
}

TEST_F(PrefsStoreTest, WorksInMemoryWhenNothingIsOpen) {
    LogCapture log;
    PrefsStore s;
    s.SetInt("k", 1);
    EXPECT_EQ(s.GetInt("k"), 1);
    // Without an open file Save reports failure and logs an error, while the value stays readable
    // in memory.
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains(LogChannel::Error, "could not be saved"));
}

TEST_F(PrefsStoreTest, TheStaticFacadeUsesOneStore) {
    ASSERT_TRUE(engine::Prefs::Open(_path));
    engine::Prefs::SetBool("flag", true);
    EXPECT_TRUE(engine::Prefs::Save());
    // The static store outlives this test, so it is closed before another store reads the file and
    // TearDown deletes it.
    engine::Prefs::Close();
    PrefsStore s;
    ASSERT_TRUE(s.Open(_path));
    EXPECT_TRUE(s.GetBool("flag"));
}

}  // namespace
