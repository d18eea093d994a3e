// BinaryReader: little-endian values out of a byte buffer (the save files).
//
// It never reads past its buffer. A read that cannot be satisfied returns
// false, leaves a zero/empty value and sets the reader's sticky failed()
// flag: check the flag (or each result) before trusting the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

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

}  // namespace platform
