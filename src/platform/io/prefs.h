// The preference store: integer values under string keys, kept in a small
// file ("prefs.json") in the persistent data folder (files.h).
//
// Rules for users: the file is loaded at the first call of the running
// engine; changes are written by Save() and, if unsaved, when the engine shuts
// down. An unreadable file is kept aside ("prefs.json.unreadable", as the
// save is) and the entries that still read whole are kept; an entry whose
// value is not a 32-bit integer is skipped alone.
#pragma once

#include <string_view>

namespace platform {

class Prefs {
public:
    // The value under `key`, or `defaultValue` when there is none.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Stores `value` under `key` (in memory until Save or shutdown).
    static void SetInt(std::string_view key, int value);
    // True when a value is stored under `key`.
    static bool HasKey(std::string_view key);
    // Removes the value under `key`; nothing happens when there is none.
    static void DeleteKey(std::string_view key);
    // Removes every value.
    static void DeleteAll();
    // Writes the store to its file now; false (warning logged) when that fails.
    static bool Save();
};

}  // namespace platform
