/*
 * Decodes values from the buffer through a single gate: every read gets its bytes from Take, which
 * checks the bounds and moves the position. Each read clears its output first, and a failure goes
 * through Fail, which blocks all later reads.
 */
#include "platform/io/binary_reader.h"

#include <cstring>

namespace platform {

bool BinaryReader::Fail() {
    m_Failed = true;
    return false;
}

bool BinaryReader::Take(std::size_t n, const std::uint8_t*& out) {
    // m_Pos never passes m_Size, so the subtraction cannot wrap, whereas m_Pos + n could for a
    // huge `n`.
    if (m_Failed || n > m_Size - m_Pos) return Fail();
    out = m_Data + m_Pos;
    m_Pos += n;
    return true;
}

bool BinaryReader::ReadInt32(std::int32_t& out) {
    out = 0;
    const std::uint8_t* p = nullptr;
    if (!Take(4, p)) return false;
    // Built by shifts, so the result does not depend on the machine's byte order: 2C 01 00 00
    // gives 300.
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
        // The mask also covers the continuation bit, so a fifth byte always ends the loop and the
        // shift never exceeds 28.
        if (i == 4 && (*p & 0xF0) != 0) return Fail();
        // Bytes AC 02 give 0x2C + (2 << 7) = 300.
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
    // Dividing the room left avoids an overflowing product: with 100 bytes left and 8 per element,
    // 12 passes and 13 fails. A minimum of 0 skips the room check.
    if (count < 0 || (minElementBytes > 0 && static_cast<std::size_t>(count) > (m_Size - m_Pos) / minElementBytes)) {
        count = 0;
        return Fail();
    }
    return true;
}

}  // namespace platform
