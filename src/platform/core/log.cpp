#include "platform/core/log.h"

#include <cstdio>

namespace platform {

namespace {
LogCapture* s_Capture = nullptr;
bool s_Quiet = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (s_Capture) {
        s_Capture->m_Messages.push_back({level, std::string(text)});
        return;
    }
    if (level == LogLevel::Info && s_Quiet) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "%s: %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void Log::SetQuiet(bool quiet) { s_Quiet = quiet; }

LogCapture::LogCapture() : m_Previous(s_Capture) { s_Capture = this; }
LogCapture::~LogCapture() { s_Capture = m_Previous; }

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
