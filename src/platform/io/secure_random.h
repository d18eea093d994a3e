// SecureRandom: bytes from the system's unpredictable source (getrandom on
// Linux, the browser's crypto.getRandomValues on the page), for what must not
// be guessed, such as an install's secret. Never the game's seeded generator.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class SecureRandom {
public:
    // Fills `out` with `count` unpredictable bytes; false (out partly
    // written, to be thrown away) when the system has none to give.
    static bool Fill(unsigned char* out, std::size_t count);
    // `bytes` unpredictable bytes as lowercase hex (2 * bytes digits); empty when none.
    static std::string Hex(std::size_t bytes);
};

}  // namespace platform
