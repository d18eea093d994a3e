// Exact log lines: the game's fixed texts must stand alone on their line,
// with nothing in front of them or after them.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"

namespace testing_support {

// True when some line at `level` is exactly `text`.
inline bool LoggedExactly(const platform::LogCapture& log, platform::LogLevel level, std::string_view text) {
    const auto& lines = log.Messages();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const platform::LogMessage& m) { return m.level == level && m.text == text; });
}

}  // namespace testing_support
