#pragma once
// Facts about the device and the application for the services layer: a stable
// installation id, model, operating system, language, version and platform.
// Depends on nothing of the engine but the log.
//
// The unique id on desktop is a random UUID made on first use and kept in the file
// "device-id" in the data directory (SetDataDirectory), so it is stable across runs
// and changes only when that directory is wiped, like an app reinstall on a phone.
// The raw /etc/machine-id is never handed out: it identifies the machine to every
// program on it. Without a data directory the id is derived from the machine id
// (SHA-256 of it keyed with the application identifier), which is still stable; a
// machine without one gets a random id for the process, with a warning.
//
// Values are cached after the first read; all functions are safe from any thread.

#include <string>
#include <string_view>

namespace engine {

enum class Platform { Desktop, Android, IOS };

const char* ToString(Platform platform);

class Device {
public:
    // Where the device-id file lives. Changing it forgets the cached id.
    static void SetDataDirectory(const std::string& directory);
    static std::string DataDirectory();

    // Lower-case canonical UUID text, e.g. "1b4e28ba-2fa1-41d2-883f-0016d3cca427".
    static std::string DeviceUniqueId();
    // The DMI product name, or "PC" when the machine does not report one.
    static std::string DeviceModel();
    // Kernel name and version, then the distribution: "Linux 6.1.0 Debian GNU/Linux 12".
    static std::string OperatingSystem();
    // The English name of the language of the message locale ("German"), "Unknown" when
    // none is set or the code is not known.
    static std::string SystemLanguage();

    static void SetApplicationVersion(std::string version);
    static std::string ApplicationVersion();
    static void SetApplicationIdentifier(std::string identifier);
    static std::string ApplicationIdentifier();

    // Fixed when the program is built.
    static Platform PlatformKind();
    // The advertising identifier; desktop systems have none, so this is empty there.
    static std::string AdvertisingId();

    // Pure helpers behind the functions above.
    // "de_DE.UTF-8", "pt-BR", "tr" -> "German", "Portuguese", "Turkish"; "C", "" -> "Unknown".
    static std::string LanguageNameFromLocale(std::string_view locale);
    // The locale that decides the message language: LC_ALL, else LC_MESSAGES, else LANG
    // (empty variables count as unset); empty when none is set.
    static std::string MessageLocaleFromEnvironment();
    // Joins uname's kernel name and release (cut at the first character that is not a
    // digit or a dot) with NAME and VERSION_ID from an os-release text.
    static std::string FormatOperatingSystem(std::string_view kernelName, std::string_view kernelRelease,
                                             std::string_view osReleaseText);
    // The value of `key` in an os-release text, unquoted; empty when missing.
    static std::string OsReleaseValue(std::string_view osReleaseText, std::string_view key);
    static bool IsUuid(std::string_view text);
};

}  // namespace engine
