// SideFile: a small JSON file of the player's kept beside the save (the daily
// reward's calendar, the power-up upgrades), so the save file itself stays
// exactly as other builds and tools read it.
//
// Rules for users:
// - Read() once when the owner loads; Write() replaces the file atomically.
// - A file that cannot be read, is not a JSON object or that the owner finds
//   damaged (Reject()) is kept aside ("NAME.unreadable", then
//   ".unreadable.2", ...) with a warning and the owner starts over; when it
//   cannot be moved aside, nothing is ever written over it in this process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class SideFile {
public:
    // Larger files are refused unread (kept aside): these files hold a few numbers.
    static constexpr std::size_t k_MaxFileBytes = 64u << 10;

    // `fileName` beside the save, in the persistent data folder; `what` names
    // the content in log lines ("the daily reward").
    SideFile(const char* fileName, const char* what) : m_FileName(fileName), m_What(what) {}

    // The file's full path in the persistent data folder.
    std::string DefaultPath() const;
    // Reads `path` (DefaultPath() when empty) into `out`: true with an empty
    // object when the file is missing; false (kept aside) when it is damaged.
    bool Read(const std::string& path, nlohmann::json& out);
    // The owner found the content damaged: keeps the file aside as unreadable.
    void Reject(const std::string& why);
    // Writes `content` atomically; false (warning logged, old file intact) on failure or after a failed Reject.
    bool Write(const nlohmann::json& content) const;

    const std::string& path() const { return m_Path; }

    // `v` as a whole number that fits 64 signed bits; false (out untouched) for anything else.
    static bool WholeNumber(const nlohmann::json& v, std::int64_t& out);
    // The whole number under `key` of object `j`; false when absent or not one (never throws).
    static bool WholeNumberAt(const nlohmann::json& j, const char* key, std::int64_t& out);

private:
    const char* m_FileName;
    const char* m_What;
    std::string m_Path;
};

}  // namespace game
