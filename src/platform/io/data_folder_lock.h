// DataFolderLock: one game at a time writes a data folder. The first game on
// a folder holds it for as long as it runs; a second game on the same folder
// (another window, a bot given the player's folder, another browser tab)
// reads what is there but writes nothing, so neither undoes the other's
// purchases, and it tells its player why.
//
// Rules for users:
// - Files refuses every write, move and removal inside the data folder while
//   writable() is false, with k_OpenElsewhere as the reason; nothing else
//   needs to check.
// - On the desktop the claim is a `flock` on "<data folder>/runner.lock",
//   taken when the folder is first resolved and released only when the
//   running engine goes (the process ends). The browser has no such file:
//   its storage claims the folder its own way and reports the outcome with
//   Settle().
#pragma once

#include <string>

namespace platform {

class DataFolderLock {
public:
    enum class State {
        Unclaimed,      // nothing has claimed the folder yet (no engine, or not resolved yet)
        Held,           // this game holds the folder and writes it
        HeldElsewhere,  // another game holds it: this one writes nothing
        Unavailable,    // no claim could be made (no lock file can exist there): writes
                        // are tried and fail, or not, on their own
    };

    // The running engine's claim on its data folder (Unclaimed without an engine).
    static State state();
    // False only while another game holds the folder.
    static bool writable();
    // Why nothing is written while another game holds the folder; the notice
    // that progress cannot be saved and the logs show it as it stands.
    static constexpr const char* k_OpenElsewhere = "the game is open elsewhere on this data folder";

    // Claims `folder` (the resolved data folder) for the running engine; the
    // file layer calls it when the folder is resolved and again when it has
    // made a deleted folder again. The outcome is state(); a second claim on
    // the folder this engine already holds changes nothing.
    static State Claim(const std::string& folder);
    // For a platform whose storage claims the folder by other means (the
    // browser's tabs): sets the outcome of that claim.
    static void Settle(State state);
};

}  // namespace platform
