// A throw-away persistent data folder for runs that are not the player's own
// games (headless runs, the bot's games): their scores and coins must never
// reach the player's real save. Made empty in the temporary folder and
// deleted with everything in it when this object goes.
#pragma once

#include <string>

namespace app {

class ScratchDataFolder {
public:
    // Makes "$TMPDIR/runner-data-XXXXXX" (TMPDIR defaults to /tmp); path() is
    // empty when that fails.
    ScratchDataFolder();
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
};

}  // namespace app
