// Files: the persistent data folder, whole-file reads, atomic whole-file
// writes, and the little-endian binary reader and writer that save files use.
//
// Rules for users:
// - Everything the player owns lives under PersistentDataPath(); nothing is
//   written anywhere else.
// - BinaryReader never reads past its buffer. A read that cannot be satisfied
//   returns false, leaves a zero/empty value and sets the reader's sticky
//   failed() flag: check the flag (or each result) before trusting the data.
// - WriteFileAtomic either leaves the complete new file or the old one; a
//   crash half-way never leaves a damaged file.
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
    // Reads the whole file into `out`. False (out empty, warning logged) when it
    // cannot be opened or read, or is larger than `maxBytes`.
    static bool ReadAllBytes(std::string_view path, std::vector<std::uint8_t>& out,
                             std::size_t maxBytes = k_DefaultMaxRead);
    // Writes `bytes` to a file beside `path`, flushes it to the disk and renames
    // it over `path`. False (warning logged, old file untouched) on any failure.
    static bool WriteFileAtomic(std::string_view path, const std::vector<std::uint8_t>& bytes);
    // Renames a file, replacing `to` if it exists. False (warning logged) on failure.
    static bool Move(std::string_view from, std::string_view to);
    // Deletes a file. False when it did not exist or could not be deleted.
    static bool Remove(std::string_view path);

    static constexpr std::size_t k_DefaultMaxRead = 64u << 20;  // bytes; larger files are refused
};

// Reads little-endian values from a byte buffer it does not own (the buffer
// must outlive the reader).
class BinaryReader {
public:
    BinaryReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    explicit BinaryReader(const std::vector<std::uint8_t>& bytes) : BinaryReader(bytes.data(), bytes.size()) {}

    // 4 bytes, two's complement.
    bool ReadInt32(std::int32_t& out);
    // 4 bytes, IEEE 754 single precision.
    bool ReadFloat(float& out);
    // 1 byte; any non-zero byte reads as true.
    bool ReadBool(bool& out);
    // A 7-bit-encoded byte length (at most 5 bytes, at most INT32_MAX), then
    // that many bytes (UTF-8, kept as they are). Fails when the length is
    // malformed or runs past the end.
    bool ReadString(std::string& out);
    // An int32 element count that must be >= 0 and leave room for `count`
    // elements of at least `minElementBytes` each in the rest of the buffer;
    // fails otherwise, so a damaged count never leads to a huge allocation.
    bool ReadCount(std::int32_t& count, std::size_t minElementBytes);

    // True once any read has failed; later reads fail too.
    bool failed() const { return m_Failed; }
    std::size_t position() const { return m_Pos; }
    std::size_t remaining() const { return m_Failed ? 0 : m_Size - m_Pos; }

private:
    bool Take(std::size_t n, const std::uint8_t*& out);
    bool Fail();

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
    bool m_Failed = false;
};

// Appends little-endian values to a growing byte buffer, in the encodings
// BinaryReader reads.
class BinaryWriter {
public:
    void WriteInt32(std::int32_t value);
    void WriteFloat(float value);
    // 1 for true, 0 for false.
    void WriteBool(bool value);
    // 7-bit-encoded byte length, then the bytes as they are (UTF-8 expected).
    void WriteString(std::string_view value);

    const std::vector<std::uint8_t>& bytes() const { return m_Bytes; }
    std::vector<std::uint8_t>& bytes() { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace platform
