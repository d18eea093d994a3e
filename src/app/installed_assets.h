// Where an installed game finds its content: beside its executable, in
// "<prefix>/share/runner/assets" for "<prefix>/bin/runner" (what
// `cmake --install` lays out), so it runs from any folder and from any prefix.
// Only a game run from its own build folder reads the content folder it was
// built with: an installed game never looks in the build tree, even when its
// own content is incomplete (it then fails loudly, as a broken install).
#pragma once

#include <string>

namespace app {

// The content folder for the executable at `executable`: "" (the build's
// content) when it lies inside `buildDir`, the build folder it was compiled
// in; otherwise its "../share/runner/assets", whether or not that is there.
// "" for an unknown executable ("").
std::string InstalledAssetsDir(const std::string& executable, const std::string& buildDir = RUNNER_BUILD_DIR);
// The running executable's own path (from /proc/self/exe; argv0 as a fallback), or "".
std::string ExecutablePath(const char* argv0);

}  // namespace app
