#include "platform/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/io/data_folder_lock.h"
#include "platform/runtime/engine.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_storage.h"
#endif

namespace platform {

namespace {

// Remembers the running engine's data folder once it has been worked out.
class DataFolder final : public EngineSystem {
public:
    const std::string& Path() {
        if (!m_Resolved) {
            m_Path = Resolve(Engine::Get().config().dataDir);
            m_Resolved = true;
            DataFolderLock::Claim(m_Path);
#ifdef __EMSCRIPTEN__
            // The page settled before main() whether another tab of the game holds the player's data.
            DataFolderLock::Settle(web::OpenElsewhere() ? DataFolderLock::State::HeldElsewhere
                                                        : DataFolderLock::State::Held);
#endif
        }
        return m_Path;
    }
    // The folder once resolved, else empty (nothing has asked for it yet).
    const std::string& resolved() const { return m_Path; }

private:
    static std::string Resolve(const std::string& configured) {
        std::string path = configured;
        if (path.empty()) {
            const char* xdg = std::getenv("XDG_DATA_HOME");
            const char* home = std::getenv("HOME");
            // A variable that is set but empty counts as missing; otherwise the folder would end
            // up as "/runner" at the root.
            if (xdg && *xdg)
                path = std::string(xdg) + "/runner";
            else if (home && *home)
                path = std::string(home) + "/.local/share/runner";
            else
                path = "./runner-data";  // no home at all (a bare container): stay beside the game
        }
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // The error_code overload reports failure without throwing, so a folder that cannot be
        // created costs a warning here and the path is still usable in later error messages.
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) Log::Warning("[files] Unable to create the data folder " + path + ": " + ec.message() + ".");
        return path;
    }

    std::string m_Path;
    bool m_Resolved = false;
};

std::string ErrnoText() { return std::strerror(errno); }

// The running engine's data folder when something has resolved it, else empty.
std::string ResolvedDataFolder() {
    if (!Engine::Exists()) return {};
    const DataFolder* folder = Engine::Get().FindSystem<DataFolder>();
    return folder ? folder->resolved() : std::string();
}

bool InFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// Another game holds the data folder and `path` is inside it: nothing may change there.
bool HeldElsewhere(const std::string& path) {
    const int saved = errno;  // callers report the system's reason after asking
    const bool held = !DataFolderLock::writable() && InFolder(path, ResolvedDataFolder());
    errno = saved;
    return held;
}

// Opens a new file beside `target` for an atomic write: a name of its own
// (two writers never share one), created only if nothing, not even a link,
// stands there, so a planted link or file at a temporary name changes nothing.
int OpenTemporaryBeside(const std::string& target, std::string& temp) {
    static std::atomic<std::uint64_t> s_Next{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s_Next++);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is EEXIST
}

// The completed atomic writes of each path, for the whole process; locked,
// since nothing keeps writes to the main thread.
class WriteCounts {
public:
    void Count(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Writes[path];
    }
    std::uint64_t Of(std::string_view path) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Writes.find(path);
        return it == m_Writes.end() ? 0 : it->second;
    }

private:
    std::mutex m_Mutex;
    std::map<std::string, std::uint64_t, std::less<>> m_Writes;
};

WriteCounts& Writes() {
    static WriteCounts s_Counts;
    return s_Counts;
}

// A file was written, moved or removed: the browser keeps files in memory
// until they are stored in IndexedDB.
void FilesChanged() {
#ifdef __EMSCRIPTEN__
    web::StoreDataFolder();
#endif
}

// write may accept fewer bytes than asked for, so the loop continues from where it stopped: of 100
// bytes with 60 taken, the next call gets the remaining 40. On failure errno is left for the
// caller to read.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; best effort (some file systems refuse).
void SyncFolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    // The folder of "save.bin" is ".", that of "/save.bin" is "/", and that of "/a/save.bin" is
    // "/a".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string Files::PersistentDataPath() { return Engine::Get().System<DataFolder>().Path(); }

bool Files::Exists(std::string_view path) {
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link does not.
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::ReadAllBytes(std::string_view path, std::vector<std::uint8_t>& out, std::size_t maxBytes,
                         std::string* why) {
    out.clear();
    const std::string p(path);
    auto refuse = [&](const std::string& reason) {
        out.clear();
        if (why)
            *why = reason;
        else
            Log::Warning("[files] Unable to read " + p + ": " + reason + ".");
        return false;
    };
    // Not blocking: opening a FIFO for reading would otherwise wait for a
    // writer that never comes. The flag changes nothing for a regular file.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(ErrnoText());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("it is not a regular file");
    }
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse(std::to_string(st.st_size) + " bytes is more than the " + std::to_string(maxBytes) +
                      " such a file may hold");
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    bool ok = true;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;  // the file shrank while we read it: keep what is there
        got += static_cast<std::size_t>(n);
    }
    const std::string reason = ok ? std::string() : ErrnoText();
    ::close(fd);
    if (!ok) return refuse(reason);
    out.resize(got);
    return true;
}

bool Files::WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes, std::string* why) {
    std::string target(path);
    const std::string folder = ResolvedDataFolder();
    if (InFolder(target, folder) && DataFolderLock::writable()) {
        // A data folder deleted while the game ran is made again, and claimed
        // again: a game started meanwhile may have made it and hold it now.
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(target).parent_path();
        bool made = false;
        if (!std::filesystem::is_directory(parent, ec)) made = std::filesystem::create_directories(parent, ec);
        if (made || DataFolderLock::state() == DataFolderLock::State::Held) DataFolderLock::Claim(folder);
    }
    if (HeldElsewhere(target)) {
        if (why)
            *why = DataFolderLock::k_OpenElsewhere;
        else
            Log::Warning("[files] Unable to write " + target + ": " + DataFolderLock::k_OpenElsewhere + ".");
        return false;
    }
    std::string temp;
    int fd = OpenTemporaryBeside(target, temp);
    if (fd < 0) {
        const std::string reason = ErrnoText();
        if (why)
            *why = reason;
        else
            Log::Warning("[files] Unable to write " + target + ": " + reason + ".");
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    std::string reason = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (why)
            *why = reason;
        else
            Log::Warning("[files] Unable to write " + target + ": " + reason + ".");
        return false;
    }
    SyncFolderOf(target);
    FilesChanged();
    Writes().Count(target);
    return true;
}

bool Files::Move(std::string_view from, std::string_view to) {
    std::string f(from), t(to);
    if (HeldElsewhere(f) || HeldElsewhere(t)) {
        Log::Warning("[files] Unable to move " + f + " to " + t + ": " + DataFolderLock::k_OpenElsewhere + ".");
        return false;
    }
    if (::rename(f.c_str(), t.c_str()) != 0) {
        Log::Warning("[files] Unable to move " + f + " to " + t + ": " + ErrnoText() + ".");
        return false;
    }
    FilesChanged();
    return true;
}

std::string Files::KeepAside(std::string_view path) {
    const std::string file(path);
    std::string kept = file + ".unreadable";
    // Starts at 2 because the plain name is the first copy. If "a.unreadable" and "a.unreadable.2"
    // exist, the loop stops at "a.unreadable.3".
    for (int n = 2; Exists(kept) && n < 1000; ++n) kept = file + ".unreadable." + std::to_string(n);
    // The name is tested again because the loop also ends when the numbers run out at 999; moving
    // then would replace an earlier kept file.
    if (Exists(kept) || !Move(file, kept)) return std::string();
    return kept;
}

std::string Files::StorageProblem() {
#ifdef __EMSCRIPTEN__
    if (!web::StoreProblem().empty()) return "the browser refused to store it (" + web::StoreProblem() + ")";
#endif
    return std::string();
}

std::uint64_t Files::WritesOf(std::string_view path) { return Writes().Of(path); }

bool Files::Remove(std::string_view path) {
    const std::string p(path);
    if (HeldElsewhere(p) || ::unlink(p.c_str()) != 0) return false;
    FilesChanged();
    return true;
}

}  // namespace platform

