// BakeCache: data that is slow to build from content (synthesised sounds,
// rasterised sprites), kept on disk between launches so a later start only
// reads it back.
//
// Rules for users:
// - The key is a fingerprint of everything the data is built from (the
//   content's fields, see core/fields_fingerprint.h) and the version of the
//   code that builds it: bump that version whenever the code would build
//   different data from the same content. Changed content gets a new key, so a
//   stale entry is never read.
// - A cache is never trusted: an entry that is missing, short, damaged, of
//   another format or filed under another key is a miss (and is replaced),
//   never an error; the caller builds the data as if there were no cache.
// - The cache is off until a folder is set (the game sets the per-user cache
//   folder for a window; tests and headless runs leave it off). It holds no
//   player data: deleting the folder only costs the next start its speed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/engine.h"

namespace platform {

class BakeCache final : public EngineSystem {
public:
    // The engine's cache, created on first use (off until SetFolder).
    static BakeCache& Get();
    // The per-user folder for it: $XDG_CACHE_HOME/runner/baked or
    // ~/.cache/runner/baked; in the browser the page's folder over its storage
    // (platform/web/web_storage.h); empty where there is none (no home).
    static std::string DefaultFolder();

    // Where entries live; empty turns the cache off. Created on the first store.
    void SetFolder(std::string folder);
    const std::string& folder() const { return m_Folder; }
    // Keeps only entries of `kind` ("": every kind); the others are neither
    // looked for nor kept (the browser keeps pictures, not megabytes of sound).
    void KeepOnly(std::string kind) { m_OnlyKind = std::move(kind); }

    // The payload kept under (`kind`, `key`), in `payload`; false when there is
    // none that reads back intact (a damaged entry is removed).
    bool Find(std::string_view kind, std::uint64_t key, std::vector<std::uint8_t>& payload);
    // Keeps `payload` under (`kind`, `key`), replacing what was there. A failure
    // (a read-only disk) is logged once and otherwise ignored.
    void Keep(std::string_view kind, std::uint64_t key, const std::vector<std::uint8_t>& payload);

    // Figures for tests and the curious: entries read back, not found, refused as damaged.
    int hits() const { return m_Hits; }
    int misses() const { return m_Misses; }
    int rejected() const { return m_Rejected; }

    // The file an entry lives in (whether or not it exists).
    std::string PathOf(std::string_view kind, std::uint64_t key) const;

    // An entry file's bytes for `payload` under `key`.
    static std::vector<std::uint8_t> EncodeEntry(std::uint64_t key, const std::vector<std::uint8_t>& payload);
    // Turns an entry file's bytes into its payload, in place; false (bytes
    // left as they were) when they are short, damaged, of another format or
    // filed under another key.
    static bool DecodeEntry(std::uint64_t key, std::vector<std::uint8_t>& bytes);

    static constexpr std::uint64_t k_MaxPayload = 64ull << 20;  // bytes: larger entries are refused

private:
    bool Holds(std::string_view kind) const;

    std::string m_Folder;
    std::string m_OnlyKind;
    int m_Hits = 0, m_Misses = 0, m_Rejected = 0;
    bool m_WarnedAboutWriting = false;
};

}  // namespace platform
