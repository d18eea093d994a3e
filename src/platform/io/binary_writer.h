// BinaryWriter: little-endian values into a growing byte buffer (the save files).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Appends little-endian values to a growing byte buffer, in the encodings
// BinaryReader reads.
class BinaryWriter {
public:
    BinaryWriter() = default;
    // Writes into `buffer`, emptied first, keeping its capacity: a writer that
    // runs again and again (the profile, at every save) hands its buffer back
    // with bytes() and allocates nothing once the buffer is large enough.
    explicit BinaryWriter(std::vector<std::uint8_t> buffer) : m_Bytes(std::move(buffer)) { m_Bytes.clear(); }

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
