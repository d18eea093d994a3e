/*
 * Turns argv into an Options value, or into nullopt with a reason in `error`. Small parsers at the
 * top each judge one value as a whole string and refuse it rather than cut it down.
 * ParseCommandLine walks the arguments once from left to right, fetches values through a local
 * helper and stops at the first mistake. Rules that involve several options are checked after the
 * walk, so the options may come in any order. Whether an option was given at all is told by a
 * marker such as an empty string, a negative number or a has-flag, which main relies on.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/net/http.h"

namespace app {

namespace {

// "WxH" with both sides whole numbers from 1 to 16384.
bool ParseWindowSize(const std::string& s, int& w, int& h) {
    // This finds the first 'x'; a second one, as in "5x4x3", is then refused by the digit check
    // because only position x is exempt.
    const std::size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i != x && (s[i] < '0' || s[i] > '9')) return false;
    // Five digits are enough for 16384 and keep atoi well inside int. The limit counts characters,
    // so "000540x960" is refused although its value would fit.
    if (x > 5 || s.size() - x - 1 > 5) return false;
    w = std::atoi(s.substr(0, x).c_str());
    h = std::atoi(s.substr(x + 1).c_str());
    // Both outputs are already written when this fails, so callers must not use them after false.
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

// A finite decimal number >= 0 ("nan", "inf" and trailing text refused).
bool ParseSeconds(const std::string& s, double& out) {
    // strtod itself would skip leading spaces and take a sign, so those are refused first; this
    // also turns away "-0" and "+5".
    if (s.empty() || s[0] == '-' || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would refuse a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end pointer must reach the terminator: "1.5s" stops at the 's', and "abc" never leaves
    // the start. "1e999" overflows and is caught by ERANGE.
    return end && *end == '\0' && errno != ERANGE && std::isfinite(out) && out >= 0;
}

// A whole decimal number that fits the generator's 32-bit seed: digits only,
// so "3.7", "1e20", "-1" and "nan" are refused instead of being cut down.
bool ParseSeed(const std::string& s, std::uint32_t& out) {
    // Ten digits is the length of 4294967295. The limit also keeps v below 10^10, so the 64-bit
    // sum cannot overflow.
    if (s.empty() || s.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // 4294967296 has ten digits and gets this far, but is one too large. `out` is written only on
    // success.
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

// "YYYY-MM-DD", a real day of the years 1 to 9999.
bool ParseDate(const std::string& s, int& y, int& m, int& d) {
    // The length is checked first, so the fixed positions read here and in the substr calls below
    // exist.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i != 4 && i != 7 && (s[i] < '0' || s[i] > '9')) return false;
    y = std::atoi(s.substr(0, 4).c_str());
    m = std::atoi(s.substr(5, 2).c_str());
    d = std::atoi(s.substr(8, 2).c_str());
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    constexpr int k_Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month's range is tested before it indexes k_Days. For 2028-02-29 the limit is 28 + 1, so
    // the day passes; 2027-02-29 is refused.
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= k_Days[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

// Recordings carry this text, and main refuses to replay one whose version differs from it.
const char* VersionText() { return RUNNER_VERSION; }

// Ranges and defaults are typed out by hand here, so a change to Options or to a check in
// ParseCommandLine needs the same change in this text.
const char* UsageText() {
    return "usage: runner [options]\n"
           "       runner profile --data-dir DIR\n"
           "\n"
           "  --headless            run without a window (fixed time step)\n"
           "  --seconds N           stop after N game seconds\n"
           "  --autoplay            let the bot play (it agrees to the licence and to\n"
           "                        advertising consent as a player would; both stay in its\n"
           "                        data folder)\n"
           "  --no-shopping         the bot never spends its coins in the shop\n"
           "  --bot-saves           the bot keeps its coins for the next character, theme or\n"
           "                        accessory, spending only the rest on power-ups and upgrades\n"
           "  --bot-misses F        share of obstacles (0 to 1) the bot overlooks, as a less\n"
           "                        skilled player does; drawn from the seed\n"
           "  --seed S              seed of the game's random generator\n"
           "  --fps N               frames per second instead of the game's own rate (30)\n"
           "  --data-dir DIR        folder of the save file and preferences (without it, headless\n"
           "                        and --autoplay runs use a throw-away folder, the game the\n"
           "                        player's own data folder: $XDG_DATA_HOME/runner or\n"
           "                        ~/.local/share/runner; one game at a time writes it)\n"
           "  --assets DIR          content folder (default: the one installed beside the game,\n"
           "                        or the source tree's assets/ for a build)\n"
           "  --board-server URL    the online weekly board's address (http or https) for this\n"
           "                        session, instead of the BoardServer setting in board.json\n"
           "  --scene NAME          first scene (default: start)\n"
           "  --report json         print a summary of the run as JSON\n"
           "  --window WxH          window size in pixels (default 540x960, portrait like a phone)\n"
           "  --fullscreen          start on the whole screen (F11 or Alt+Enter toggles it)\n"
           "  --render-scale S      draw the 3D scene at S (0.5 to 1) of the window's pixels, the\n"
           "                        interface at full size; 'auto' lowers it to hold the frame rate\n"
           "  --screenshot FILE     save the frame shown at --at-seconds T as PNG, then exit\n"
           "  --at-seconds T        when to take the screenshot (game seconds)\n"
           "  --help                this text\n"
           "  --version             print the game's version\n"
           "  --record FILE         write the session's touches and keys, with their frames, the\n"
           "                        seed and the version, to FILE (the game steps at a fixed rate\n"
           "                        and the clock is simulated, so the session can be replayed)\n"
           "  --replay FILE         play a recorded session back headless: the same runs again,\n"
           "                        up to its last recorded frame unless --seconds says otherwise\n"
           "                        (exit 2 when FILE is not a session of this game)\n"
           "  --verify-run FILE     replay a recorded weekly run alone and headless, and print one\n"
           "                        JSON line: what it claims, what the replay reached, whether\n"
           "                        they match (exit 0), or why the file is refused (exit 2)\n"
           "  --weekly-run FILE     with --headless --autoplay: the bot plays one run of this week's\n"
           "                        track and writes its recording to FILE, then the game exits\n"
           "  --date YYYY-MM-DD     the day the simulated clock of --autoplay starts on\n"
           "\n"
           "A headless run or replay exits 1 when any content file failed to load during it.\n";
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
    Options o;
    int i = 1;
    // Only the first argument can be a sub-command. A bare word further on falls through to
    // "unknown option".
    if (argc > 1 && argv[1][0] != '-') {
        o.command = argv[1];
        if (o.command != "profile") {
            error = "unknown command '" + o.command + "'";
            return std::nullopt;
        }
        // The sub-command's arguments are kept as they are, and the option loop below is skipped.
        for (int k = 2; k < argc; ++k) o.rest.push_back(argv[k]);
        return o;
    }
    // Takes the argument after the flag and moves `i` onto it, so the loop's own ++i then steps
    // past it. The value may start with a dash: "--seed -1" reaches ParseSeed and gets that
    // option's message.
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
        else if (a == "--no-shopping") o.botShops = false;
        else if (a == "--bot-saves") o.botSaves = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fps") {
            if (!value(a, v)) return std::nullopt;
            // ParseSeconds does the number check, so "30.0" is accepted as 30, while "29.97" fails
            // the comparison with its floor. The cast to int below is therefore exact.
            if (!ParseSeconds(v, n) || n < 1 || n > 1000 || n != std::floor(n)) {
                error = "--fps needs a whole number of frames per second from 1 to 1000, not '" + v + "'";
                return std::nullopt;
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--bot-misses") {
            if (!value(a, v)) return std::nullopt;
            // ParseSeconds has already refused negative numbers, so only the upper end is left to
            // check.
            if (!ParseSeconds(v, n) || n > 1) {
                error = "--bot-misses needs a share from 0 to 1, not '" + v + "'";
                return std::nullopt;
            }
            o.botMisses = n;
        } else if (a == "--seconds" || a == "--at-seconds") {
            if (!value(a, v)) return std::nullopt;
            if (!ParseSeconds(v, n)) {
                error = a + " needs a finite number of seconds >= 0, not '" + v + "'";
                return std::nullopt;
            }
            (a == "--seconds" ? o.seconds : o.atSeconds) = n;
        } else if (a == "--seed") {
            if (!value(a, v)) return std::nullopt;
            if (!ParseSeed(v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            // 0 is a valid seed, so a separate flag records that one was given; without it main
            // draws a random seed for --record.
            o.hasSeed = true;
        } else if (a == "--data-dir") {
            if (!value(a, o.dataDir)) return std::nullopt;
            if (o.dataDir.empty()) {
                // An empty folder would silently mean the player's own data folder.
                error = "--data-dir needs a folder, not an empty name";
                return std::nullopt;
            }
            // Tells main to use this folder instead of making a throw-away one for headless and
            // bot runs.
            o.hasDataDir = true;
        } else if (a == "--assets") {
            if (!value(a, o.assetsDir)) return std::nullopt;
            std::error_code ec;
            // With the error_code overload, a failing lookup counts as a missing folder instead of
            // throwing.
            if (o.assetsDir.empty() || !std::filesystem::is_directory(o.assetsDir, ec)) {
                error = "the assets folder '" + o.assetsDir + "' does not exist";
                return std::nullopt;
            }
        } else if (a == "--record" || a == "--replay") {
            if (!value(a, a == "--record" ? o.record : o.replay)) return std::nullopt;
            // main reads an empty name as "option not given", so an empty value would otherwise be
            // ignored without a word.
            if ((a == "--record" ? o.record : o.replay).empty()) {
                error = a + " needs a file, not an empty name";
                return std::nullopt;
            }
        } else if (a == "--verify-run" || a == "--weekly-run") {
            std::string& file = a == "--verify-run" ? o.verifyRun : o.weeklyRun;
            if (!value(a, file)) return std::nullopt;
            if (file.empty()) {
                error = a + " needs a file, not an empty name";
                return std::nullopt;
            }
        } else if (a == "--date") {
            if (!value(a, v)) return std::nullopt;
            // A parsed year is at least 1, which leaves dateYear 0 free to mean that no day was
            // given.
            if (!ParseDate(v, o.dateYear, o.dateMonth, o.dateDay)) {
                error = "--date needs a day like 2027-01-15, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--board-server") {
            if (!value(a, o.boardServer)) return std::nullopt;
            if (!platform::Http::IsWebAddress(o.boardServer)) {
                error = "--board-server needs an http:// or https:// address, not '" + o.boardServer + "'";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            // Any name passes here; main exits with 1 when the scene cannot be loaded.
            if (!value(a, o.scene)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(a, v)) return std::nullopt;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window needs a size like 540x960, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--render-scale") {
            if (!value(a, v)) return std::nullopt;
            if (v == "auto") {
                // 0 stands for adapting and can only be reached by the word: a typed "0" fails the
                // 0.5 minimum below.
                o.renderScale = 0;
            } else if (!ParseSeconds(v, n) || n < 0.5 || n > 1) {
                error = "--render-scale needs 'auto' or a number from 0.5 to 1, not '" + v + "'";
                return std::nullopt;
            } else {
                o.renderScale = static_cast<float>(n);
            }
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
    // Checked after the loop because --headless and --autoplay may follow --weekly-run on the
    // line.
    if (!o.weeklyRun.empty() && !(o.headless && o.autoplay)) {
        error = "--weekly-run is the bot's headless run: give it with --headless --autoplay";
        return std::nullopt;
    }
    // A --seed, --fps or --scene given with --replay is not an error, but main overwrites it with
    // the recording's own.
    if (!o.replay.empty() && (!o.record.empty() || o.autoplay)) {
        error = "--replay plays the recorded touches and keys; it cannot be combined with --record or --autoplay";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
