// Where an installed game finds its content: beside its executable, in
// "<prefix>/share/runner/assets" for "<prefix>/bin/runner" (what
// `cmake --install` lays out), so it runs from any folder and from any prefix.
// A game run from its build folder has no such folder and keeps the content
// folder it was built with.
#pragma once

#include <string>

namespace app {

// The installed content folder for the executable at `executable` (its
// "../share/runner/assets" holding "scenes/"), or "" when there is none.
std::string InstalledAssetsDir(const std::string& executable);
// The running executable's own path (from /proc/self/exe; argv0 as a fallback), or "".
std::string ExecutablePath(const char* argv0);

}  // namespace app
