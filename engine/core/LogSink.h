#pragma once
// The platform log sink: the engine console with an info, a warning, an error and an
// exception channel. Lines go to stderr (unless muted) and to an optional log file;
// listeners (tests, the debug page) see every line. Safe to call from any thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogChannel { Info, Warning, Error, Exception };

const char* ToString(LogChannel channel);

class LogSink {
public:
    using Listener = std::function<void(LogChannel, const std::string&)>;

    static void Write(LogChannel channel, std::string_view line);
    static void Info(std::string_view line) { Write(LogChannel::Info, line); }
    static void Warning(std::string_view line) { Write(LogChannel::Warning, line); }
    static void Error(std::string_view line) { Write(LogChannel::Error, line); }

    // Opens (appends to) a log file; an empty path closes it. Returns false when it cannot be opened.
    static bool SetLogFile(const std::string& path);
    // When muted, nothing is printed to stderr; files and listeners still get the lines.
    static void SetStderrEnabled(bool enabled);
    // Lines below this channel are not printed to stderr (Info < Warning < Error/Exception).
    static void SetStderrMinimum(LogChannel channel);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Counts since start, per channel, for reports.
    static long long Count(LogChannel channel);
};

// Collects the lines written while it lives. For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogChannel channel;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    bool Contains(LogChannel channel, std::string_view text) const;
    std::size_t CountOf(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<Line> _lines;
};

}  // namespace engine
