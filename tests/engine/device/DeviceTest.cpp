/*
 * Checks the facts the engine reports about the machine and the application: a persistent id, the
 * user's language, the system description and the version. Device is used through static calls
 * that keep process-wide state, so tests that change the data directory or the version put it back
 * before they end. The id tests work in directories from FreshDirectory, and the locale test
 * changes the environment through ScopedEnv. Parsing is tested with fixed strings, while values
 * read from the live machine are checked only loosely.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/device/Device.h"

namespace fs = std::filesystem;
using engine::Device;

namespace {

// The process id and a random number keep parallel runs and repeated calls apart. The id test
// relies on that: a shared directory would hand its second installation the first one's id. The
// caller removes the directory.
fs::path FreshDirectory() {
    std::random_device rd;
    auto dir = fs::temp_directory_path() / ("chef-device-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string at once, because the pointer from getenv may not
        // outlive the next setenv. nullopt records that the variable was unset, which differs from
        // being empty.
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Walks backwards because one name can be saved several times. LC_ALL set to null, "" and
        // a locale leaves three entries, and the oldest, holding the original value, must be
        // restored last.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(Device, UniqueIdIsMadeOnceAndKeptInTheDataDirectory) {
    auto dir = FreshDirectory();
    Device::SetDataDirectory(dir.string());
    std::string id = Device::DeviceUniqueId();
    EXPECT_TRUE(Device::IsUuid(id)) << id;
    // The second call must return the id already made, not generate another.
    EXPECT_EQ(Device::DeviceUniqueId(), id);

    std::ifstream in(dir / "device-id");
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, id);

    // A later run (the cache forgotten) reads the same file.
    Device::SetDataDirectory("");
    Device::SetDataDirectory(dir.string());
    EXPECT_EQ(Device::DeviceUniqueId(), id);

    // Another data directory is another installation.
    auto other = FreshDirectory();
    Device::SetDataDirectory(other.string());
    EXPECT_NE(Device::DeviceUniqueId(), id);

    // A damaged file is replaced by a fresh id.
    std::ofstream(other / "device-id") << "not an id";
    // The temporary stream above closes at the end of its statement, so the bad text is on disk
    // before the id is read again.
    Device::SetDataDirectory("");
    Device::SetDataDirectory(other.string());
    EXPECT_TRUE(Device::IsUuid(Device::DeviceUniqueId()));

    // Leaves the static state without a directory before the folders are deleted, so later tests
    // don't inherit a path that is gone.
    Device::SetDataDirectory("");
    fs::remove_all(dir);
    fs::remove_all(other);
}

TEST(Device, UniqueIdWithoutDataDirectoryIsStableAndNotTheMachineId) {
    Device::SetDataDirectory("");
    std::string id = Device::DeviceUniqueId();
    EXPECT_TRUE(Device::IsUuid(id)) << id;
    // No id is requested while this path is set; it only makes the directory change and change
    // back.
    Device::SetDataDirectory("/nonexistent-then-back");
    Device::SetDataDirectory("");
    std::ifstream machine("/etc/machine-id");
    std::string machineId;
    // Where the machine id cannot be read, the comparison below has no basis and is skipped.
    if (machine >> machineId) {
        EXPECT_EQ(Device::DeviceUniqueId(), id) << "derived from the machine id, so stable";
        std::string bare = id;
        // The machine id is plain hex digits and a UUID has dashes. Without stripping them the two
        // would differ even if the digits were the same.
        std::erase(bare, '-');
        EXPECT_NE(bare, machineId);
    }
}

// Only the language code decides: territory, charset and modifier are ignored, '-' works like '_',
// and case doesn't matter. "de_DE.UTF-8@euro" comes down to "de", so German. Codes without a known
// language give "Unknown".
TEST(Device, LanguageNamesFromLocales) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"}, {"de_DE.UTF-8@euro", "German"}, {"tr_TR", "Turkish"},
        {"pt-BR", "Portuguese"},    {"FR", "French"},               {"zh_CN.GB18030", "Chinese"},
        {"nb_NO.UTF-8", "Norwegian"}, {"C", "Unknown"},             {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},       {"", "Unknown"},                {"xx_YY", "Unknown"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(Device::LanguageNameFromLocale(locale), name) << locale;
}

TEST(Device, MessageLocalePrecedenceIsLcAllThenLcMessagesThenLang) {
    ScopedEnv env;
    // All three variables are cleared first, otherwise the locale of the machine running the test
    // would show through.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", nullptr);
    EXPECT_EQ(Device::SystemLanguage(), "Unknown");
    env.Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "German");
    env.Set("LC_MESSAGES", "tr_TR.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "Turkish");
    env.Set("LC_ALL", "");  // empty counts as unset
    EXPECT_EQ(Device::SystemLanguage(), "Turkish");
    env.Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");
}

TEST(Device, OperatingSystemText) {
    const char* debian =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
        "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n";
    // The kernel release is cut at the first dash, and the name comes from NAME and VERSION_ID,
    // not PRETTY_NAME, so "bookworm" doesn't appear.
    EXPECT_EQ(Device::FormatOperatingSystem("Linux", "6.1.0-13-amd64", debian), "Linux 6.1.0 Debian GNU/Linux 12");
    // Without a VERSION_ID the name stands alone, with no trailing space.
    EXPECT_EQ(Device::FormatOperatingSystem("Linux", "6.5.7-arch1", "NAME=Arch\nBUILD_ID=rolling\n"), "Linux 6.5.7 Arch");
    EXPECT_EQ(Device::FormatOperatingSystem("Linux", "5.15.0", ""), "Linux 5.15.0");
    // The text parsed here is "a\"b" with its quotes; the outer quotes go and the escaped one is
    // kept.
    EXPECT_EQ(Device::OsReleaseValue("NAME='Single'\nVERSION_ID=\"a\\\"b\"", "VERSION_ID"), "a\"b");
    EXPECT_EQ(Device::OsReleaseValue("NAME='Single'", "NAME"), "Single");
    // The key must match up to the '=', so NAMEX doesn't answer for NAME.
    EXPECT_EQ(Device::OsReleaseValue("NAMEX=1", "NAME"), "");

    std::string live = Device::OperatingSystem();
    EXPECT_TRUE(live.starts_with("Linux ")) << live;
}

TEST(Device, ApplicationFactsAndPlatform) {
    EXPECT_EQ(Device::ApplicationVersion(), "0.1.0");
    EXPECT_EQ(Device::ApplicationIdentifier(), "com.tavlo.chefarena");
    Device::SetApplicationVersion("1.2.3");
    EXPECT_EQ(Device::ApplicationVersion(), "1.2.3");
    Device::SetApplicationVersion("0.1.0");
    EXPECT_EQ(Device::PlatformKind(), engine::Platform::Desktop);
    // ToString gives a C string, so the characters are compared rather than the pointers.
    EXPECT_STREQ(engine::ToString(Device::PlatformKind()), "Desktop");
    EXPECT_EQ(Device::AdvertisingId(), "");
    EXPECT_FALSE(Device::DeviceModel().empty());
}

}  // namespace
