#include "platform/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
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
        }
        return m_Path;
    }

private:
    static std::string Resolve(const std::string& configured) {
        std::string path = configured;
        if (path.empty()) {
            const char* xdg = std::getenv("XDG_DATA_HOME");
            const char* home = std::getenv("HOME");
            if (xdg && *xdg)
                path = std::string(xdg) + "/runner";
            else if (home && *home)
                path = std::string(home) + "/.local/share/runner";
            else
                path = "./runner-data";  // no home at all (a bare container): stay beside the game
        }
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) Log::Warning("[files] Unable to create the data folder " + path + ": " + ec.message() + ".");
        return path;
    }

    std::string m_Path;
    bool m_Resolved = false;
};

std::string ErrnoText() { return std::strerror(errno); }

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

// Why this game may not write the player's data at all, "" when it may: in
// the browser, another tab of the game holds it (both writing would
// overwrite each other's progress).
std::string WriteRefusal() {
#ifdef __EMSCRIPTEN__
    if (web::OpenElsewhere()) return Files::k_OpenElsewhere;
#endif
    return std::string();
}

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
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string Files::PersistentDataPath() { return Engine::Get().System<DataFolder>().Path(); }

bool Files::Exists(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::ReadAllBytes(std::string_view path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    std::string p(path);
    int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) {
        Log::Warning("[files] Unable to open " + p + ": " + ErrnoText() + ".");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Warning("[files] Unable to read " + p + ": not a regular file.");
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        Log::Warning("[files] Unable to read " + p + ": " + std::to_string(st.st_size) + " bytes is too large.");
        ::close(fd);
        return false;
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
    ::close(fd);
    if (!ok) {
        Log::Warning("[files] Unable to read " + p + ": " + ErrnoText() + ".");
        out.clear();
        return false;
    }
    out.resize(got);
    return true;
}

bool Files::WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes, std::string* why) {
    std::string target(path);
    if (std::string refusal = WriteRefusal(); !refusal.empty()) {
        if (why)
            *why = refusal;
        else
            Log::Warning("[files] Not writing " + target + ": " + refusal + ".");
        return false;
    }
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        if (why)
            *why = ErrnoText();
        else
            Log::Warning("[files] Unable to write " + target + ": " + ErrnoText() + ".");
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
    for (int n = 2; Exists(kept) && n < 1000; ++n) kept = file + ".unreadable." + std::to_string(n);
    if (Exists(kept) || !Move(file, kept)) return std::string();
    return kept;
}

std::string Files::StorageProblem() {
    if (std::string refusal = WriteRefusal(); !refusal.empty()) return refusal;
#ifdef __EMSCRIPTEN__
    if (!web::StoreProblem().empty()) return "the browser refused to store it (" + web::StoreProblem() + ")";
#endif
    return std::string();
}

std::uint64_t Files::WritesOf(std::string_view path) { return Writes().Of(path); }

bool Files::Remove(std::string_view path) {
    if (::unlink(std::string(path).c_str()) != 0) return false;
    FilesChanged();
    return true;
}

}  // namespace platform

