#include "app/command_line.h"

#include <cstdlib>

namespace app {

namespace {
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
}  // namespace

const char* UsageText() {
    return "usage: runner [options]\n"
           "       runner profile --data-dir DIR\n"
           "\n"
           "  --headless            run without a window (fixed time step)\n"
           "  --seconds N           stop after N game seconds\n"
           "  --autoplay            let the bot play\n"
           "  --seed S              seed of the game's random generator\n"
           "  --data-dir DIR        folder of the save file and preferences\n"
           "  --assets DIR          content folder (default: the built-in assets/)\n"
           "  --scene NAME          first scene (default: start)\n"
           "  --report json         print a summary of the run as JSON\n"
           "  --screenshot FILE     save the frame shown at --at-seconds T as PNG, then exit\n"
           "  --at-seconds T        when to take the screenshot (game seconds)\n"
           "  --help                this text\n";
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
    Options o;
    int i = 1;
    if (argc > 1 && argv[1][0] != '-') {
        o.command = argv[1];
        if (o.command != "profile") {
            error = "unknown command '" + o.command + "'";
            return std::nullopt;
        }
        for (int k = 2; k < argc; ++k) o.rest.push_back(argv[k]);
        return o;
    }
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        double n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--seconds" || a == "--seed" || a == "--at-seconds") {
            if (!value(a, v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0) {
                error = a + " needs a number >= 0, not '" + v + "'";
                return std::nullopt;
            }
            if (a == "--seconds") o.seconds = n;
            else if (a == "--at-seconds") o.atSeconds = n;
            else {
                o.seed = static_cast<unsigned>(n);
                o.hasSeed = true;
            }
        } else if (a == "--data-dir") {
            if (!value(a, o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(a, o.assetsDir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(a, o.scene)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(a, o.screenshot)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(a, o.report)) return std::nullopt;
            if (o.report != "json") {
                error = "--report only knows 'json'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
