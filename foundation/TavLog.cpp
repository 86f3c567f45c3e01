/*
 * Builds log lines for one component and hands them to the engine's sink. The public methods first
 * drop messages below the component's own level; ShowLog then tests the switch shared by all
 * loggers before it spends time formatting, and picks a channel by level. Both tests must pass for
 * a line to be written.
 */
#include "foundation/TavLog.h"

#include "engine/core/LogSink.h"

namespace tavlo {

std::string TavLog::ComponentName() const {
    if (_componentName.empty()) return {};
    return "[" + _componentName + "] ";
}

// With component "Shop", prefix "Net" and text "ok" this gives "[Shop] [Net]: ok"; without a
// prefix the component's trailing space stays, giving "[Shop] : ok".
std::string TavLog::FormatLine(std::string_view log, std::string_view prefix) const {
    std::string line = ComponentName();
    if (!prefix.empty()) {
        line += '[';
        line += prefix;
        line += ']';
    }
    line += ": ";
    line += log;
    return line;
}

void TavLog::Debug(std::string_view log, std::string_view prefix) const {
    // A logger set to Info (10) drops Debug (5) and keeps the rest; None (0) drops nothing.
    if (DebugLevel > DebugLevels::Debug) return;
    ShowLog(log, DebugLevels::Debug, prefix);
}
void TavLog::Info(std::string_view log, std::string_view prefix) const {
    if (DebugLevel > DebugLevels::Info) return;
    ShowLog(log, DebugLevels::Info, prefix);
}
void TavLog::Warning(std::string_view log, std::string_view prefix) const {
    if (DebugLevel > DebugLevels::Warning) return;
    ShowLog(log, DebugLevels::Warning, prefix);
}
void TavLog::Error(std::string_view log, std::string_view prefix) const {
    if (DebugLevel > DebugLevels::Error) return;
    ShowLog(log, DebugLevels::Error, prefix);
}

void TavLog::ShowLog(std::string_view log, DebugLevels level, std::string_view prefix) const {
    if (!IsDebugModeOn) return;
    std::string line = FormatLine(log, prefix);
    switch (level) {
        // The head tells these lines apart from real warnings on the same channel.
        case DebugLevels::Debug: engine::LogSink::Write(engine::LogChannel::Warning, "[DEBUG] " + line); break;
        case DebugLevels::Info: engine::LogSink::Write(engine::LogChannel::Info, line); break;
        case DebugLevels::Warning: engine::LogSink::Write(engine::LogChannel::Warning, line); break;
        case DebugLevels::Exception:
            // The console's exception channel receives an exception whose message is the line.
            engine::LogSink::Write(engine::LogChannel::Exception, TavLogException(line).what());
            break;
        case DebugLevels::Error:
        case DebugLevels::Special: engine::LogSink::Write(engine::LogChannel::Error, line); break;
        default: break;
    }
}

}  // namespace tavlo
