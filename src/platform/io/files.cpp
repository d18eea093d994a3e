#include "platform/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"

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

bool Files::WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    std::string target(path);
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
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
        Log::Warning("[files] Unable to write " + target + ": " + reason + ".");
        return false;
    }
    SyncFolderOf(target);
    return true;
}

bool Files::Move(std::string_view from, std::string_view to) {
    std::string f(from), t(to);
    if (::rename(f.c_str(), t.c_str()) != 0) {
        Log::Warning("[files] Unable to move " + f + " to " + t + ": " + ErrnoText() + ".");
        return false;
    }
    return true;
}

bool Files::Remove(std::string_view path) { return ::unlink(std::string(path).c_str()) == 0; }

// ---------------------------------------------------------------------------

bool BinaryReader::Fail() {
    m_Failed = true;
    return false;
}

bool BinaryReader::Take(std::size_t n, const std::uint8_t*& out) {
    if (m_Failed || n > m_Size - m_Pos) return Fail();
    out = m_Data + m_Pos;
    m_Pos += n;
    return true;
}

bool BinaryReader::ReadInt32(std::int32_t& out) {
    out = 0;
    const std::uint8_t* p = nullptr;
    if (!Take(4, p)) return false;
    std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24;
    std::memcpy(&out, &v, 4);
    return true;
}

bool BinaryReader::ReadFloat(float& out) {
    out = 0;
    std::int32_t bits = 0;
    if (!ReadInt32(bits)) return false;
    std::memcpy(&out, &bits, 4);
    return true;
}

bool BinaryReader::ReadBool(bool& out) {
    out = false;
    const std::uint8_t* p = nullptr;
    if (!Take(1, p)) return false;
    out = *p != 0;
    return true;
}

bool BinaryReader::ReadString(std::string& out) {
    out.clear();
    // 7 bits per byte, least significant group first; a length needs at most
    // 5 bytes, and the fifth may only carry the top 4 bits of 32.
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t* p = nullptr;
        if (!Take(1, p)) return false;
        if (i == 4 && (*p & 0xF0) != 0) return Fail();
        length |= std::uint32_t(*p & 0x7F) << (7 * i);
        if ((*p & 0x80) == 0) break;
    }
    if (length > 0x7FFFFFFFu) return Fail();  // a negative length
    const std::uint8_t* p = nullptr;
    if (!Take(length, p)) return false;
    out.assign(reinterpret_cast<const char*>(p), length);
    return true;
}

bool BinaryReader::ReadCount(std::int32_t& count, std::size_t minElementBytes) {
    if (!ReadInt32(count)) return false;
    if (count < 0 || (minElementBytes > 0 && static_cast<std::size_t>(count) > (m_Size - m_Pos) / minElementBytes)) {
        count = 0;
        return Fail();
    }
    return true;
}

void BinaryWriter::WriteInt32(std::int32_t value) {
    std::uint32_t v;
    std::memcpy(&v, &value, 4);
    for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BinaryWriter::WriteFloat(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteInt32(bits);
}

void BinaryWriter::WriteBool(bool value) { m_Bytes.push_back(value ? 1 : 0); }

void BinaryWriter::WriteString(std::string_view value) {
    std::uint32_t length = static_cast<std::uint32_t>(value.size());
    while (length >= 0x80) {
        m_Bytes.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    m_Bytes.push_back(static_cast<std::uint8_t>(length));
    m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
}

}  // namespace platform
