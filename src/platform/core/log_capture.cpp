/*
 * Links captures into a stack through Log::s_Capture: each one saves its predecessor and puts it
 * back when destroyed, so captures must end in reverse order of creation.
 */
#include "platform/core/log_capture.h"

#include <string>

namespace platform {

LogCapture::LogCapture() : m_Previous(Log::s_Capture) { Log::s_Capture = this; }
LogCapture::~LogCapture() { Log::s_Capture = m_Previous; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return Count(level, fragment) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const auto& m : m_Messages)
        if (m.level == level && m.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
