// The verifier of recorded weekly runs (`runner --verify-run FILE`): reads the
// file (bounded and checked, see flow/recorded_run.h), replays the run headless
// at its fixed step, alone (no bot, no window, no sound) in a throw-away data
// folder holding only the run's loadout (a fresh profile that owns the
// recorded character, theme and power-up, with the recorded upgrade levels)
// and the clock set to the run's week, and prints one JSON line: what the file
// claims, what the replay reached and whether they match, or why the file was
// refused. Nothing of the player's is read or written.
#pragma once

#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace app {

struct VerifyOutcome {
    int exitCode = 0;  // 0 replayed (matching or not), 2 refused, 1 could not replay
    std::string line;  // the JSON line printed (without its newline)
};

// Verifies the run in `file` with the content of `assetsDir` (never empty).
VerifyOutcome VerifyRunFile(const std::string& file, const std::string& assetsDir);
// Steps `engine` one RecordedRun::k_Rate step a frame until `finished` says so.
using ReplayLoop = std::function<void(platform::Engine& engine, const std::function<bool()>& finished)>;
// The same for a file's text already read (the size bound applies to it);
// `loop`, when given, steps the replay instead of the headless loop (the
// tests step it as the window does, to show that frame times change nothing).
VerifyOutcome VerifyRunText(const std::string& text, const std::string& assetsDir, const ReplayLoop& loop = {});

}  // namespace app
