/*
 * Appends each value byte by byte in an order fixed by shifts, so the output is the same on any
 * machine; floats go out as the integer with the same bits.
 */
#include "platform/io/binary_writer.h"

#include <cstring>

namespace platform {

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
        // The high bit says more bytes follow. A length of 300 becomes AC 02: its low seven bits
        // with the flag, then 300 >> 7 = 2.
        m_Bytes.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    m_Bytes.push_back(static_cast<std::uint8_t>(length));
    m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
}

}  // namespace platform
