#include "platform/assets/bake_cache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/io/files.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_storage.h"
#endif

namespace platform {

namespace {

// An entry: magic, format, key, payload size, payload checksum, then the payload.
constexpr char k_Magic[4] = {'R', 'B', 'K', '1'};
constexpr std::uint32_t k_Format = 1;
constexpr std::size_t k_HeaderBytes = 4 + 4 + 8 + 8 + 8;

// A checksum of the payload eight bytes at a time (entries are megabytes of
// samples, read at every start): each word multiplied into the state and mixed.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ size;
    auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < size; ++k) tail |= static_cast<std::uint64_t>(data[i + k]) << (8 * k);
    mix(tail);
    return h;
}

void Put(std::uint8_t* out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t Take(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

BakeCache& BakeCache::Get() { return Engine::Get().System<BakeCache>(); }

std::string BakeCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return web::BakedFolder();
#else
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/runner/baked";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/runner/baked";
    return {};
#endif
}

void BakeCache::SetFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    m_Folder = std::move(folder);
}

bool BakeCache::Holds(std::string_view kind) const { return m_OnlyKind.empty() || kind == m_OnlyKind; }

std::string BakeCache::PathOf(std::string_view kind, std::uint64_t key) const {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return m_Folder + "/" + std::string(kind) + "-" + hex + ".bin";
}

std::vector<std::uint8_t> BakeCache::EncodeEntry(std::uint64_t key, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> bytes(k_HeaderBytes + payload.size());
    std::memcpy(bytes.data(), k_Magic, 4);
    Put(bytes.data() + 4, k_Format, 4);
    Put(bytes.data() + 8, key, 8);
    Put(bytes.data() + 16, payload.size(), 8);
    Put(bytes.data() + 24, Checksum(payload.data(), payload.size()), 8);
    if (!payload.empty()) std::memcpy(bytes.data() + k_HeaderBytes, payload.data(), payload.size());
    return bytes;
}

bool BakeCache::DecodeEntry(std::uint64_t key, std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < k_HeaderBytes) return false;
    const std::uint8_t* header = bytes.data();
    if (std::memcmp(header, k_Magic, 4) != 0 || Take(header + 4, 4) != k_Format || Take(header + 8, 8) != key)
        return false;
    // Exactly as long as it says: a short entry is cut, a longer one damaged.
    const std::uint64_t size = Take(header + 16, 8);
    if (size > k_MaxPayload || size != bytes.size() - k_HeaderBytes) return false;
    if (Checksum(header + k_HeaderBytes, static_cast<std::size_t>(size)) != Take(header + 24, 8)) return false;
    bytes.erase(bytes.begin(), bytes.begin() + k_HeaderBytes);
    return true;
}

bool BakeCache::Find(std::string_view kind, std::uint64_t key, std::vector<std::uint8_t>& payload) {
    payload.clear();
    if (m_Folder.empty() || !Holds(kind)) return false;
    const std::string path = PathOf(kind, key);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        ++m_Misses;
        return false;
    }
    // Read whole and bounded, without waiting on what is not a file (a FIFO
    // planted in the folder once held the window's start forever).
    std::string unread;
    if (!Files::ReadAllBytes(path, payload, k_HeaderBytes + k_MaxPayload, &unread) || !DecodeEntry(key, payload)) {
        std::filesystem::remove(path, ec);
        payload.clear();
        ++m_Rejected;
        ++m_Misses;
        return false;
    }
    ++m_Hits;
    return true;
}

void BakeCache::Keep(std::string_view kind, std::uint64_t key, const std::vector<std::uint8_t>& payload) {
    if (m_Folder.empty() || !Holds(kind) || payload.size() > k_MaxPayload) return;
    const std::vector<std::uint8_t> entry = EncodeEntry(key, payload);
    // Written beside the entry and renamed over it, so a reader never sees half
    // an entry from this writer (and the checksum catches anything else). Not
    // flushed to the disk: a lost entry is only built again.
    const std::string path = PathOf(kind, key);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(m_Folder, ec);
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
            ok = static_cast<bool>(out.flush());
        }
    }
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        ok = !ec;
    }
#ifdef __EMSCRIPTEN__
    if (ok) web::StoreBakedFolder();
#endif
    if (!ok) {
        std::filesystem::remove(temporary, ec);
        if (!m_WarnedAboutWriting)
            Log::Warning("[assets] Unable to keep built content in " + m_Folder + "; it is built again at every start.");
        m_WarnedAboutWriting = true;
    }
}

}  // namespace platform
