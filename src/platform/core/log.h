// The engine's log: information, warnings and errors, written to stderr.
// Lines are tagged by the caller ("[assets] Unable to load segment Road_A.").
// Tests install a LogCapture to collect the lines instead of printing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Writes one line at the given level. Never throws; safe from any engine stage.
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // Hides information lines on stderr (warnings and errors still show); used by headless runs.
    static void SetQuiet(bool quiet);
};

// While alive, collects every log line instead of printing it (innermost capture wins).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& Messages() const { return m_Messages; }
    // True when some line at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    // Number of lines at `level` that contain `fragment` (all lines at that level when empty).
    int Count(LogLevel level, std::string_view fragment = {}) const;
    void Clear() { m_Messages.clear(); }

private:
    friend class Log;
    std::vector<LogMessage> m_Messages;
    LogCapture* m_Previous = nullptr;
};

}  // namespace platform
