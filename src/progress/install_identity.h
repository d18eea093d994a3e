// InstallIdentity: who this copy of the game is to the online board: a
// random 128-bit id and a 256-bit secret (lowercase hex), made on first start
// and kept in a file of their own, "install.json" in the persistent data
// folder, never in the save. The board registers the id with the first run it
// accepts and afterwards takes runs of that id only with the same secret.
//
// Rules for users:
// - LoadOrMake() once; the identity then never changes in this process.
// - The secret is never logged, shown or sent anywhere but the board's
//   submissions; the file is written atomically. A damaged file is kept aside
//   ("install.json.unreadable", ...) and a new identity is made: the old one's
//   board entries stay where they are, this copy starts a new one.
#pragma once

#include <string>

#include "progress/side_file.h"

namespace game {

class InstallIdentity {
public:
    static constexpr const char* k_FileName = "install.json";
    static constexpr int k_Version = 1;
    static constexpr std::size_t k_IdDigits = 32;      // 128 bits
    static constexpr std::size_t k_SecretDigits = 64;  // 256 bits

    // Reads `path` (the data folder's file when empty) or, when it is missing
    // or damaged, makes a new identity and writes it. False only when the
    // system gave no random bytes: there is then no identity to use.
    bool LoadOrMake(const std::string& path = {});

    bool valid() const { return !m_Id.empty(); }
    const std::string& id() const { return m_Id; }
    const std::string& secret() const { return m_Secret; }
    // Whether the file holds the identity (false after a failed write: this
    // process still uses the one it made, and the next start tries again).
    bool kept() const { return m_Kept; }

    // True when `text` is exactly `digits` lowercase hex digits.
    static bool IsHex(const std::string& text, std::size_t digits);

private:
    SideFile m_File{k_FileName, "the install identity"};
    std::string m_Id;
    std::string m_Secret;
    bool m_Kept = false;
};

}  // namespace game
