/*
 * Sends each line to stderr, the log file and the listeners, all held in one process-wide state. A
 * mutex guards the outputs and settings, while the per-channel counters are atomic and need no
 * lock. LogCapture is built on the same listener list: it adds itself on construction and removes
 * itself on destruction.
 */
#include "engine/core/LogSink.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct SinkState {
    std::mutex mutex;
    std::ofstream file;
    bool stderrEnabled = true;
    LogChannel stderrMinimum = LogChannel::Info;
    std::map<int, LogSink::Listener> listeners;
    int nextId = 1;
    std::array<std::atomic<long long>, 4> counts{};
};
// Built on first use, so even code running during static initialization can log.
SinkState& State() {
    static SinkState s;
    return s;
}
// Error and Exception share rank 2, so a minimum of either prints both; with a minimum of Warning
// (1), Info (0) is dropped.
int Rank(LogChannel c) {
    switch (c) {
        case LogChannel::Info: return 0;
        case LogChannel::Warning: return 1;
        default: return 2;
    }
}
}  // namespace

const char* ToString(LogChannel channel) {
    switch (channel) {
        case LogChannel::Info: return "Info";
        case LogChannel::Warning: return "Warning";
        case LogChannel::Error: return "Error";
        case LogChannel::Exception: return "Exception";
    }
    return "?";
}

void LogSink::Write(LogChannel channel, std::string_view line) {
    auto& s = State();
    // Counted before any filter, so muted lines are included. The enum value is the index, so
    // counts needs one element per channel.
    s.counts[static_cast<int>(channel)]++;
    std::string text(line);
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled && Rank(channel) >= Rank(s.stderrMinimum)) {
            std::fprintf(stderr, "%s: %s\n", ToString(channel), text.c_str());
        }
        if (s.file.is_open()) {
            s.file << ToString(channel) << ": " << text << '\n';
            s.file.flush();
        }
        // Listeners run from a copy after the lock is released: one that logs or changes the
        // listener list would otherwise lock this non-recursive mutex twice. Changes made
        // meanwhile apply from the next line.
        listeners = s.listeners;
    }
    for (auto& [id, l] : listeners) l(channel, text);
}

bool LogSink::SetLogFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so if the new path fails to open, file logging stays off.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void LogSink::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

void LogSink::SetStderrMinimum(LogChannel channel) {
    std::lock_guard lock(State().mutex);
    State().stderrMinimum = channel;
}

int LogSink::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused; the map orders by id, so listeners run in the order
    // they were added.
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void LogSink::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

long long LogSink::Count(LogChannel channel) { return State().counts[static_cast<int>(channel)].load(); }

LogCapture::LogCapture() {
    _id = LogSink::AddListener([this](LogChannel c, const std::string& t) { _lines.push_back({c, t}); });
}
LogCapture::~LogCapture() { LogSink::RemoveListener(_id); }

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}
bool LogCapture::Contains(LogChannel channel, std::string_view text) const {
    for (auto& l : _lines)
        if (l.channel == channel && l.text.find(text) != std::string::npos) return true;
    return false;
}
std::size_t LogCapture::CountOf(std::string_view text) const {
    std::size_t n = 0;
    // Counts matching lines, not occurrences: a line holding the text twice adds 1.
    for (auto& l : _lines) n += l.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace engine
