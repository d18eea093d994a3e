#include "platform/io/secure_random.h"

#include <sys/random.h>

#include <vector>

namespace platform {

bool SecureRandom::Fill(unsigned char* out, std::size_t count) {
    // getentropy hands out at most 256 bytes a call, and blocks only until the
    // system's pool is first seeded; emscripten serves it from crypto.getRandomValues.
    while (count > 0) {
        const std::size_t part = count < 256 ? count : 256;
        if (getentropy(out, part) != 0) return false;
        out += part;
        count -= part;
    }
    return true;
}

std::string SecureRandom::Hex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (!Fill(raw.data(), raw.size())) return {};
    static const char k_Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (unsigned char b : raw) {
        hex += k_Digits[b >> 4];
        hex += k_Digits[b & 15];
    }
    return hex;
}

}  // namespace platform
