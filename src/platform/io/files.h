// Files: the persistent data folder, whole-file reads and atomic whole-file
// writes (binary_reader.h and binary_writer.h encode what save files hold).
//
// Rules for users:
// - Everything the player owns lives under PersistentDataPath(); nothing is
//   written anywhere else.
// - WriteFileAtomic either leaves the complete new file or the old one; a
//   crash half-way never leaves a damaged file. Its temporary file has a
//   name of its own beside the target and is only ever a new file: a link or
//   file planted there is never followed or reused.
// - Nothing inside the data folder is written, moved or removed while
//   another game holds it (data_folder_lock.h); a data folder deleted while
//   the game runs is made again by the next write into it.
// - In the browser a completed write is kept only once the page has stored
//   it in IndexedDB: StorageProblem() says when the browser refused that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
public:
    // The folder for the player's data, without a trailing '/': the engine's
    // EngineConfig::dataDir when set (--data-dir), otherwise the per-user
    // folder ($XDG_DATA_HOME/runner or ~/.local/share/runner). Created when
    // missing (a warning is logged when that fails; the path is still returned).
    static std::string PersistentDataPath();
    // True when `path` names an existing regular file.
    static bool Exists(std::string_view path);
    // Reads the whole file into `out`. False (out empty) when it cannot be
    // opened or read, is not a regular file (a folder, a FIFO, a device: they
    // are refused without waiting on them) or is larger than `maxBytes`
    // (refused before anything is allocated); the reason goes into `why` when
    // given (the caller reports it), else it is logged as a warning.
    static bool ReadAllBytes(std::string_view path, std::vector<std::uint8_t>& out,
                             std::size_t maxBytes = k_DefaultMaxRead, std::string* why = nullptr);
    // Writes `bytes` to a new file beside `path`, flushes it to the disk and
    // renames it over `path`. False (old file untouched) on any failure, with
    // the system's reason (or DataFolderLock::k_OpenElsewhere) in `why` when
    // given (the caller reports it), else logged as a warning.
    static bool WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                std::string* why = nullptr);
    // Renames a file, replacing `to` if it exists. False (warning logged) on failure.
    static bool Move(std::string_view from, std::string_view to);
    // Moves a damaged file of the player's out of the way, to "<path>.unreadable"
    // or, when that is taken, ".unreadable.2", ".unreadable.3", ... (up to 999):
    // earlier kept files are never replaced. The new path, or empty (warning
    // logged) when the file could not be moved.
    static std::string KeepAside(std::string_view path);
    // Deletes a file. False when it did not exist or could not be deleted.
    static bool Remove(std::string_view path);
    // Why what the game wrote into the data folder is not kept, "" when it
    // is. On the desktop a write that succeeded is on the disk, so this is
    // always ""; in the browser it is the browser's refusal of the last
    // store into IndexedDB (a full quota, an aborted transaction), until a
    // later store succeeds.
    static std::string StorageProblem();
    // How many times WriteFileAtomic has completed a write of `path` (as
    // given) in this process, so a test can count what a moment of the game
    // writes and fsyncs.
    static std::uint64_t WritesOf(std::string_view path);

    static constexpr std::size_t k_DefaultMaxRead = 64u << 20;  // bytes; larger files are refused
};

}  // namespace platform

