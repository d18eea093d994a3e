// The runner's command line: what to run and how.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool botShops = true;         // --no-shopping: the bot plays but never spends
    bool botSaves = false;        // --bot-saves: the bot keeps its coins for the next unlock
    double botMisses = 0;         // --bot-misses F: share of obstacles the bot overlooks (0 to 1)
    bool help = false;
    bool version = false;         // print the version and exit
    std::string record;           // --record FILE: write the session's touches and keys there
    std::string replay;           // --replay FILE: play a recorded session back headless
    std::string verifyRun;        // --verify-run FILE: replay a recorded weekly run and say if it matches
    std::string weeklyRun;        // --weekly-run FILE: the bot plays one weekly run and records it there
    int dateYear = 0;             // --date YYYY-MM-DD: the simulated clock's first day (0: from the seed)
    int dateMonth = 0;
    int dateDay = 0;
    double seconds = -1;          // game seconds to run (finite); < 0: until quit
    std::uint32_t seed = 0;
    int fps = 0;                  // frames per second asked for (--fps); 0: the game's own rate
    bool hasSeed = false;
    std::string dataDir;          // persistent data folder override (never empty when given)
    bool hasDataDir = false;
    std::string assetsDir;        // content folder override
    std::string boardServer;      // --board-server URL: the online board for this session
    std::string report;           // "json" or empty
    std::string screenshot;       // PNG path
    double atSeconds = -1;        // when to take the screenshot
    std::string scene = "start";  // first scene
    int windowWidth = 0;          // --window WxH in pixels; 0: the default portrait size
    int windowHeight = 0;
    bool fullscreen = false;      // start on the whole desktop
    // --render-scale: the 3D scene's share of the window's pixels (0.5 to 1),
    // 0 ("auto") adapting to hold the frame rate; the browser adapts by default.
#ifdef __EMSCRIPTEN__
    float renderScale = 0;
#else
    float renderScale = 1;
#endif
    std::string command;          // sub-command ("profile"), empty for the game
    std::vector<std::string> rest;  // arguments of the sub-command
};

// Parses argv; on an error (an unknown flag, a value that is not valid for its
// flag, a missing --assets folder) returns nullopt and writes the reason to `error`.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);
// The game's version ("1.0.0"), printed by --version.
const char* VersionText();
// The usage text printed for --help and after errors.
const char* UsageText();

}  // namespace app
