/*
 * Reads and writes one small JSON file, with m_Path as the state that links the calls. Read sets
 * it, Write needs it, and Reject clears it when the damaged file could not be moved aside. An
 * empty path therefore means that nothing may be written, until another Read sets it.
 */
#include "progress/side_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace game {

using platform::Files;
using platform::Log;

std::string SideFile::DefaultPath() const { return Files::PersistentDataPath() + "/" + m_FileName; }

bool SideFile::Read(const std::string& path, nlohmann::json& out) {
    // Set before anything can fail, because Reject works on m_Path.
    m_Path = path.empty() ? DefaultPath() : path;
    out = nlohmann::json::object();
    if (!Files::Exists(m_Path)) return true;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!Files::ReadAllBytes(m_Path, bytes, k_MaxFileBytes, &why)) {
        Reject(why.empty() ? std::string("it cannot be read") : why);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Reject("it is not a JSON object");
        return false;
    }
    out = std::move(j);
    return true;
}

bool SideFile::WholeNumber(const nlohmann::json& v, std::int64_t& out) {
    if (!v.is_number_integer()) return false;
    // Without this test 9223372036854775808, one past INT64_MAX, would turn into a negative
    // number. A value written as 2.0 was already refused above, being a float.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = v.get<std::int64_t>();
    return true;
}

bool SideFile::WholeNumberAt(const nlohmann::json& j, const char* key, std::int64_t& out) {
    if (!j.is_object()) return false;
    const auto it = j.find(key);
    return it != j.end() && WholeNumber(*it, out);
}

void SideFile::Reject(const std::string& why) {
    if (m_Path.empty()) return;
    const std::string kept = Files::KeepAside(m_Path);
    if (!kept.empty()) {
        Log::Warning(std::string("[progress] Unable to load ") + m_What + " " + m_Path + ": " + why +
                     ". It is kept as " + kept + " and starts over.");
        return;
    }
    // Not moved aside: saving would write over the player's file, so this process keeps it in memory only.
    Log::Error(std::string("[progress] Unable to load ") + m_What + " " + m_Path + ": " + why +
               ", and unable to keep it aside; it starts over without saving.");
    // From here Write returns false, which owners see as a failed save; Buy in PowerupUpgrades
    // then takes its level back and charges nothing.
    m_Path.clear();
}

bool SideFile::Write(const nlohmann::json& content) const {
    if (m_Path.empty()) return false;
    const std::string text = content.dump(1) + "\n";
    if (!Files::WriteFileAtomic(m_Path, std::vector<std::uint8_t>(text.begin(), text.end()))) {
        Log::Warning(std::string("[progress] Unable to save ") + m_What + " to " + m_Path + ".");
        return false;
    }
    return true;
}

}  // namespace game
