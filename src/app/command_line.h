// The runner's command line: what to run and how.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    double seconds = -1;          // game seconds to run; < 0: until quit
    unsigned seed = 0;
    bool hasSeed = false;
    std::string dataDir;          // persistent data folder override
    std::string assetsDir;        // content folder override
    std::string report;           // "json" or empty
    std::string screenshot;       // PNG path
    double atSeconds = -1;        // when to take the screenshot
    std::string scene = "start";  // first scene
    std::string command;          // sub-command ("profile"), empty for the game
    std::vector<std::string> rest;  // arguments of the sub-command
};

// Parses argv; on an error returns nullopt and writes the reason to `error`.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);
// The usage text printed for --help and after errors.
const char* UsageText();

}  // namespace app
