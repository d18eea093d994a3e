/*
 * Sends each log line either to the innermost capture or to stderr with its level in front.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/log_capture.h"

namespace platform {

LogCapture* Log::s_Capture = nullptr;

namespace {
bool s_Quiet = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Checked before the quiet flag, so captures receive information lines even when stderr hides
    // them.
    if (s_Capture) {
        s_Capture->m_Messages.push_back({level, std::string(text)});
        return;
    }
    if (level == LogLevel::Info && s_Quiet) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "%s: %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void Log::SetQuiet(bool quiet) { s_Quiet = quiet; }

}  // namespace platform
