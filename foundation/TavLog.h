#pragma once
// Foundation: the logger, keyed routines, connectivity, the lenient JSON reader and
// small utilities that the game and the services layer share. Depends only on engine/.
//
// TavLog: one per component, filtering by level and writing
// "[Component] [Tag]: text" lines to the engine's log sink.

#include <exception>
#include <string>
#include <string_view>

namespace tavlo {

enum class DebugLevels : int {
    None = 0,
    Debug = 5,
    Info = 10,
    Warning = 20,
    Exception = 30,
    Error = 40,
    Special = 50,
};

class TavLog {
public:
    // Master switch; false at start. The application turns it on (--debug-log).
    static inline bool IsDebugModeOn = false;

    TavLog(std::string componentName, DebugLevels debugLevel)
        : DebugLevel(debugLevel), _componentName(std::move(componentName)) {}

    DebugLevels DebugLevel;

    // "[name] " or the empty string when the name is empty.
    std::string ComponentName() const;
    void SetComponentName(std::string name) { _componentName = std::move(name); }

    void Debug(std::string_view log, std::string_view prefix = {}) const;
    void Info(std::string_view log, std::string_view prefix = {}) const;
    void Warning(std::string_view log, std::string_view prefix = {}) const;
    void Error(std::string_view log, std::string_view prefix = {}) const;

    // The formatted line, without the level head; exposed for the sink and tests.
    std::string FormatLine(std::string_view log, std::string_view prefix) const;

private:
    void ShowLog(std::string_view log, DebugLevels level, std::string_view prefix) const;
    std::string _componentName;
};

// The exception object written to the exception channel.
class TavLogException : public std::exception {
public:
    explicit TavLogException(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

}  // namespace tavlo
