// `runner profile [--data-dir DIR]`: loads the player's profile the way the
// game's start-up does (PlayerData::Create: read "save.bin", or make and save
// a new profile) and prints it as one JSON object, for support and tests.
#pragma once

#include <iosfwd>
#include <string>

namespace app {

// argv as main() receives it: argv[0] the program, then optionally the word
// "profile", then the options (--data-dir DIR or --data-dir=DIR). Prints the
// profile to `out` and what went wrong to `err`; returns 0, or 2 (with the
// usage) for a bad argument and 1 when the data folder cannot be used or the
// profile printed is not the player's saved one. A volume the profile has
// never taken is printed as the level the game then uses: the one the
// content's mixer (read from `assetsDir`; empty: the build's content) gives it.
int RunProfileCommand(int argc, char** argv, std::ostream& out, std::ostream& err, const std::string& assetsDir = {});
// Same, printing to stdout and stderr, with an installed game's content.
int RunProfileCommand(int argc, char** argv);

}  // namespace app
