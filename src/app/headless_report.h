// The summary a headless run prints with --report json.
#pragma once

#include <string>

#include "platform/headless/headless_loop.h"

namespace app {

// One JSON object: frames, gameSeconds, wallSeconds and frameMicros {median, p99, max}.
std::string HeadlessReportJson(const platform::HeadlessRunStats& stats);

}  // namespace app
