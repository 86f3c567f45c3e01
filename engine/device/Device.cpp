/*
 * Answers questions about the machine and the application: a lasting unique id, model, operating
 * system, language, version and identifier. Settings and computed answers share one process-wide
 * state behind a mutex; the id, model and system description are worked out on first request and
 * then kept, while the language is read from the environment at each call. The id comes from a
 * file in the data directory, else from the machine id, else from random bytes, so the data
 * directory should be set before the id is first asked for. The parsing helpers take plain text
 * and touch no shared state.
 */
#include "engine/device/Device.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/LogSink.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The mutex guards every other field. An empty optional means the answer has not been worked out
// yet; resetting uniqueId makes the next request derive it again.
struct DeviceState {
    std::mutex mutex;
    std::string dataDirectory;
    std::string version = "0.1.0";
    std::string identifier = "com.tavlo.chefarena";
    std::optional<std::string> uniqueId;
    std::optional<std::string> model;
    std::optional<std::string> operatingSystem;
};

// A function-local static is built on first use, and that construction is thread-safe, so Device
// can be called even while other static objects are being initialised.
DeviceState& State() {
    static DeviceState state;
    return state;
}

constexpr const char* kDeviceIdFile = "device-id";

// ISO 639-1 codes of the languages a phone offers, with their English names.
struct LanguageEntry {
    const char* code;
    const char* name;
};
// Codes must be lower case, because the lookup lowers its input before comparing. Several codes
// may share a name, as nb, nn and no do; order does not matter to the linear search.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},  {"am", "Amharic"},    {"ar", "Arabic"},      {"az", "Azerbaijani"},
    {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"bn", "Bengali"},     {"bs", "Bosnian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"cy", "Welsh"},       {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},      {"en", "English"},     {"eo", "Esperanto"},
    {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},      {"fa", "Persian"},
    {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},      {"ga", "Irish"},
    {"gl", "Galician"},   {"gu", "Gujarati"},   {"he", "Hebrew"},      {"hi", "Hindi"},
    {"hr", "Croatian"},   {"hu", "Hungarian"},  {"hy", "Armenian"},    {"id", "Indonesian"},
    {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},    {"ka", "Georgian"},
    {"kk", "Kazakh"},     {"km", "Khmer"},      {"kn", "Kannada"},     {"ko", "Korean"},
    {"ky", "Kyrgyz"},     {"lo", "Lao"},        {"lt", "Lithuanian"},  {"lv", "Latvian"},
    {"mk", "Macedonian"}, {"ml", "Malayalam"},  {"mn", "Mongolian"},   {"mr", "Marathi"},
    {"ms", "Malay"},      {"my", "Burmese"},    {"nb", "Norwegian"},   {"ne", "Nepali"},
    {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},   {"pa", "Punjabi"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},    {"ru", "Russian"},
    {"si", "Sinhala"},    {"sk", "Slovak"},     {"sl", "Slovenian"},   {"sq", "Albanian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},    {"sw", "Swahili"},     {"ta", "Tamil"},
    {"te", "Telugu"},     {"th", "Thai"},       {"tl", "Filipino"},    {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"ur", "Urdu"},       {"uz", "Uzbek"},       {"vi", "Vietnamese"},
    {"zh", "Chinese"},    {"zu", "Zulu"},
};

// Returns a copy, so the result outlives the text passed in. The casts to unsigned char are needed
// because isspace is undefined for negative char values. Text of nothing but whitespace gives an
// empty string.
std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Tells a file that cannot be opened (nullopt) from one that is empty (an empty string).
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // With an empty file this insertion sets failbit on the string stream, but str() still returns
    // an empty string.
    text << in.rdbuf();
    return text.str();
}

// Overwrites the high four bits of byte 6 with the version and the top two bits of byte 8 with the
// variant, leaving 122 bits of the input. With version 4, a byte 6 of 0xAB becomes 0x4B; a byte 8
// of 0xFF becomes 0xBF.
std::string FormatUuid(std::array<std::uint8_t, 16> bytes, int version) {
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | (version << 4));
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, giving groups of 8-4-4-4-12 digits: 32 digits and
        // 4 dashes, the 36 characters that IsUuid expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

std::string RandomUuid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    // Each draw yields 32 bits, so four draws fill the 16 bytes, the low byte of each word first.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = device();
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    return FormatUuid(bytes, 4);
}

// Gives the same id on each run for the same machine and identifier, without storing anything.
// Returns nullopt when neither file holds text or the hash fails.
std::optional<std::string> UuidFromMachineId(const std::string& appIdentifier) {
    std::string machineId;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto text = ReadFile(path)) machineId = Trim(*text);
        if (!machineId.empty()) break;
    }
    if (machineId.empty()) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The identifier is the key and the machine id the message, so applications with different
    // identifiers get different ids on one machine and the raw machine id is not exposed. SHA-256
    // gives 32 bytes, of which the first 16 are used.
    if (!HMAC(EVP_sha256(), appIdentifier.data(), static_cast<int>(appIdentifier.size()),
              reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest, &length) ||
        length < 16) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = digest[i];
    return FormatUuid(bytes, 8);  // version 8: a custom, name-derived id
}

// Reads the stored id, or stores a new one. Two processes starting together agree:
// the id is written to a private file and linked into place, and link() fails for
// the one that comes second, which then reads the winner's id.
std::optional<std::string> UuidFromDataDirectory(const std::string& directory) {
    fs::path file = fs::path(directory) / kDeviceIdFile;
    if (auto text = ReadFile(file)) {
        std::string id = Trim(*text);
        if (Device::IsUuid(id)) return id;
        LogSink::Warning("Device id file " + file.string() + " does not hold an id; making a new one");
        std::error_code ec;
        // The bad file has to go, since link() below does not replace an existing name.
        fs::remove(file, ec);
    }
    std::error_code ec;
    // An error here is not checked: if the directory is missing, the write below fails and reports
    // it.
    fs::create_directories(directory, ec);
    std::string id = RandomUuid();
    // The temporary file sits beside the final one because link() cannot cross file systems; the
    // process id keeps processes sharing the directory from writing to the same one.
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Writes are buffered, so a failed open or a full disk is tested for here, before the file
        // can be linked under its final name.
        if (!out.flush()) {
            LogSink::Warning("Device id could not be written to " + file.string());
            fs::remove(temporary, ec);
            return std::nullopt;
        }
    }
    bool linked = link(temporary.c_str(), file.c_str()) == 0;
    // After a successful link both names refer to the same file, so removing the temporary name
    // leaves the stored id in place.
    fs::remove(temporary, ec);
    if (linked) return id;
    // The link also fails where hard links are unsupported; then there is no valid id to read, and
    // the caller falls back to the machine id.
    if (auto text = ReadFile(file)) {
        std::string stored = Trim(*text);
        if (Device::IsUuid(stored)) return stored;
    }
    LogSink::Warning("Device id could not be stored in " + file.string());
    return std::nullopt;
}

}  // namespace

const char* ToString(Platform platform) {
    switch (platform) {
        case Platform::Desktop: return "Desktop";
        case Platform::Android: return "Android";
        case Platform::IOS: return "IOS";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void Device::SetDataDirectory(const std::string& directory) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Another directory may hold another id, so the cached one is dropped; setting the same
    // directory again keeps it.
    if (s.dataDirectory != directory) s.uniqueId.reset();
    s.dataDirectory = directory;
}

std::string Device::DataDirectory() {
    std::lock_guard lock(State().mutex);
    return State().dataDirectory;
}

// The lock is held through the file work, so threads asking at once get one id. The mutex is not
// recursive: nothing called from here may enter a Device method that locks it, and IsUuid, used on
// the way, does not.
std::string Device::DeviceUniqueId() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.uniqueId) return *s.uniqueId;
    std::optional<std::string> id;
    if (!s.dataDirectory.empty()) id = UuidFromDataDirectory(s.dataDirectory);
    if (!id) id = UuidFromMachineId(s.identifier);
    if (!id) {
        LogSink::Warning("No data directory and no machine id: the device id lasts only for this run");
        id = RandomUuid();
    }
    s.uniqueId = id;
    return *id;
}

std::string Device::DeviceModel() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.model) {
        auto text = ReadFile("/sys/devices/virtual/dmi/id/product_name");
        std::string model = text ? Trim(*text) : "";
        // A missing file and a blank one both end as "PC", which is cached too, so the file is
        // tried once per run.
        s.model = model.empty() ? "PC" : model;
    }
    return *s.model;
}

std::string Device::OperatingSystem() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.operatingSystem) {
        utsname names{};
        // These values stand if uname fails; the empty release is then skipped when the text is
        // put together.
        std::string kernel = "Linux", release;
        if (uname(&names) == 0) {
            kernel = names.sysname;
            release = names.release;
        }
        std::string osRelease;
        // The first file that opens wins, even if it is empty.
        for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
            if (auto text = ReadFile(path)) {
                osRelease = std::move(*text);
                break;
            }
        }
        s.operatingSystem = FormatOperatingSystem(kernel, release, osRelease);
    }
    return *s.operatingSystem;
}

std::string Device::SystemLanguage() { return LanguageNameFromLocale(MessageLocaleFromEnvironment()); }

void Device::SetApplicationVersion(std::string version) {
    std::lock_guard lock(State().mutex);
    State().version = std::move(version);
}
std::string Device::ApplicationVersion() {
    std::lock_guard lock(State().mutex);
    return State().version;
}
void Device::SetApplicationIdentifier(std::string identifier) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The machine-derived id is keyed with the identifier.
    if (s.identifier != identifier && s.dataDirectory.empty()) s.uniqueId.reset();
    s.identifier = std::move(identifier);
}
std::string Device::ApplicationIdentifier() {
    std::lock_guard lock(State().mutex);
    return State().identifier;
}

Platform Device::PlatformKind() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && defined(CHEF_PLATFORM_IOS)
    return Platform::IOS;
#else
    // Apple builds without CHEF_PLATFORM_IOS also end here.
    return Platform::Desktop;
#endif
}

std::string Device::AdvertisingId() { return {}; }

std::string Device::LanguageNameFromLocale(std::string_view locale) {
    // Keeps what precedes the territory, encoding or modifier: "pt_BR.UTF-8" gives "pt", hence
    // "Portuguese". Without a separator, find_first_of returns npos and substr takes the whole
    // text. The "C" locale becomes "c", which is not in the table, so it gives "Unknown".
    std::size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& entry : kLanguages)
        if (code == entry.code) return entry.name;
    return "Unknown";
}

std::string Device::MessageLocaleFromEnvironment() {
    // The order follows the POSIX precedence for messages: LC_ALL overrides LC_MESSAGES, which
    // overrides LANG. A variable set to nothing counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

std::string Device::OsReleaseValue(std::string_view text, std::string_view key) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // The '=' must follow the key directly: key "VERSION" does not match a VERSION_ID line,
        // whose character at index 7 is '_'. The size test comes first so that the index is in
        // range.
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=')
            continue;
        std::string_view value = std::string_view(line).substr(key.size() + 1);
        // Two characters are required so that a lone quote mark is not taken for both ends of a
        // pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            char quote = value.front();
            value = value.substr(1, value.size() - 2);
            std::string out;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Inside double quotes a backslash escapes the next character (shell rules).
                if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
                out += value[i];
            }
            return out;
        }
        return std::string(value);
    }
    return {};
}

std::string Device::FormatOperatingSystem(std::string_view kernelName, std::string_view kernelRelease,
                                          std::string_view osReleaseText) {
    // Keeps only the leading digits and dots of the release: "6.8.0-45-generic" becomes "6.8.0".
    std::size_t cut = 0;
    while (cut < kernelRelease.size() &&
           (std::isdigit(static_cast<unsigned char>(kernelRelease[cut])) || kernelRelease[cut] == '.'))
        ++cut;
    std::string result(kernelName);
    // Kernel, release, NAME and VERSION_ID are joined with single spaces, and empty parts are
    // skipped without leaving a gap. "Linux", "6.8.0-45-generic", NAME=Example and VERSION_ID="12"
    // give "Linux 6.8.0 Example 12".
    for (std::string part : {std::string(kernelRelease.substr(0, cut)), OsReleaseValue(osReleaseText, "NAME"),
                             OsReleaseValue(osReleaseText, "VERSION_ID")}) {
        if (part.empty()) continue;
        if (!result.empty()) result += ' ';
        result += part;
    }
    return result;
}

// Checks the shape only: dashes at 8, 13, 18 and 23, and hex digits of either case elsewhere. The
// version and variant bits are not examined, so ids of versions 4 and 8 both pass.
bool Device::IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace engine
