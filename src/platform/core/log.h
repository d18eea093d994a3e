// The engine's log: information, warnings and errors, written to stderr.
// Lines are tagged by the caller ("[assets] Unable to load segment Road_A.").
// Tests install a LogCapture (log_capture.h) to collect the lines instead of
// printing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LogCapture;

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

private:
    friend class LogCapture;
    static LogCapture* s_Capture;  // the innermost live capture, or null
};

}  // namespace platform
