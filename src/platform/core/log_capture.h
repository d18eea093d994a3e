// LogCapture: collects the log's lines instead of printing them (tests).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace platform {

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
