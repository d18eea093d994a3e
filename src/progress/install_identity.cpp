/*
 * Reads the stored id and secret, or draws a new pair from the system's random source and writes
 * it. The two are handled together: one malformed half discards both, and new values are taken
 * over only when both were drawn.
 */
#include "progress/install_identity.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/secure_random.h"

namespace game {

bool InstallIdentity::IsHex(const std::string& text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool InstallIdentity::LoadOrMake(const std::string& path) {
    nlohmann::json j;
    if (m_File.Read(path, j) && !j.empty()) {
        const auto id = j.find("install");
        const auto secret = j.find("secret");
        // The order matters: the iterators are checked before use, and the types before get, which
        // throws on a value that is not a string.
        if (id != j.end() && secret != j.end() && id->is_string() && secret->is_string() &&
            IsHex(id->get<std::string>(), k_IdDigits) && IsHex(secret->get<std::string>(), k_SecretDigits)) {
            m_Id = id->get<std::string>();
            m_Secret = secret->get<std::string>();
            m_Kept = true;
            return true;
        }
        m_File.Reject("it holds no identity");
    }
    // Missing, or kept aside just now: a new identity.
    std::string newId = platform::SecureRandom::Hex(k_IdDigits / 2);
    // The size is passed in bytes, each giving two digits: 64 / 2 = 32 bytes.
    std::string newSecret = platform::SecureRandom::Hex(k_SecretDigits / 2);
    if (newId.empty() || newSecret.empty()) {
        platform::Log::Error("[progress] Unable to make an install identity: the system gave no random bytes.");
        return false;
    }
    m_Id = std::move(newId);
    m_Secret = std::move(newSecret);
    // A failed write only clears m_Kept; the identity is still usable, so the result stays true.
    m_Kept = m_File.Write(nlohmann::json{{"version", k_Version}, {"install", m_Id}, {"secret", m_Secret}});
    return true;
}

}  // namespace game
